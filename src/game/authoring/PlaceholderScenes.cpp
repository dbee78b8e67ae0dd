/*
 * Builds a plain hub scene showing the title, the saved level, the next rug's picture and a start
 * button. The builder loads the player data once and passes the level to the label and the
 * picture, so neither follows later changes to the data. The small helpers create the objects,
 * with UiObject placing everything under the canvas. Control leaves through the start button's
 * listener, which empties the message bus and loads the level scene.
 */
#include "game/authoring/PlaceholderScenes.h"

#include <fmt/format.h>

#include "engine/bus/MessageBus.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;

SceneObject* UiObject(Engine::SceneManager& s, SceneObject* parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size) {
    SceneObject* o = s.CreateObject(name, parent);
    o->AddComponent<Engine::LayoutRect>()->Place(anchor, {0.5f, 0.5f}, position, size);
    return o;
}

Engine::TextLabel* Label(Engine::SceneManager& s, SceneObject* parent, const std::string& name, const std::string& text,
                         glm::vec2 position, float size, glm::vec4 color) {
    // The box is 1.6 times the font size high, so size 80 gets a height of 128.
    SceneObject* o = UiObject(s, parent, name, {0.5f, 0.5f}, position, {1000.f, size * 1.6f});
    auto* label = o->AddComponent<Engine::TextLabel>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetBold(true);
    label->SetColor(color);
    return label;
}

Engine::UiButton* Button(Engine::SceneManager& s, SceneObject* parent, const std::string& text, glm::vec2 position) {
    // The caption also forms the object's name: "Start" becomes "StartButton", so changing the
    // text renames the object.
    SceneObject* o = UiObject(s, parent, text + "Button", {0.5f, 0.5f}, position, {560.f, 170.f});
    auto* image = o->AddComponent<Engine::UiImage>();
    // Drawn white at half the button's size and tinted by the image's colour, so buttons of other
    // colours can share the same kept picture.
    image->SetTexture(Pictures::RoundedRect(280, 85, 40.f, {255, 255, 255, 255}));
    image->SetColor(Rgb(255, 140, 90));
    auto* button = o->AddComponent<Engine::UiButton>();
    Label(s, o, "Text", text, {0.f, 0.f}, 78.f, Rgb(255, 255, 255));
    return button;
}

SceneObject* Canvas(Engine::SceneManager& s) {
    SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Engine::LayoutRect>();
    canvas->AddComponent<Engine::UiCanvas>();
    return canvas;
}

// Returns null without a director or levels. A level outside the range falls back to the first
// rug: with 30 levels, index 30 shows level 0. TotalLevels() must not exceed the size of
// LevelDetails(), as it is the bound for the index.
Engine::TexturePtr NextRugPicture(int level) {
    GameDirector* director = GameDirector::Instance();
    if (!director || director->LevelDetails().empty()) return nullptr;
    if (level < 0 || level >= director->TotalLevels()) level = 0;
    return director->LevelDetails()[static_cast<size_t>(level)].AlbedoTexture();
}

void Picture(Engine::SceneManager& s, SceneObject* parent, Engine::TexturePtr texture, glm::vec2 position) {
    SceneObject* frame = UiObject(s, parent, "PictureFrame", {0.5f, 0.5f}, position, {700.f, 700.f});
    auto* back = frame->AddComponent<Engine::UiImage>();
    back->SetTexture(Pictures::RoundedRect(175, 175, 26.f, {255, 255, 255, 255}));
    back->SetColor(Rgb(255, 250, 242));
    back->SetRaycastTarget(false);
    // 600 inside a 700 frame leaves a border of 50 on each side.
    SceneObject* image = UiObject(s, frame, "Picture", {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 600.f});
    auto* img = image->AddComponent<Engine::UiImage>();
    img->SetTexture(std::move(texture));
    img->SetRaycastTarget(false);
}

}  // namespace

void BuildPlaceholderOrderScene(Engine::SceneManager& s) {
    auto build = s.Build();
    s.GetRuntime().Service<Engine::RenderRegistry>().clearColor = Rgb(250, 228, 196);
    PlayerData data = PlayerData::Load();
    SceneObject* canvas = Canvas(s);
    Label(s, canvas, "Title", "Kesto", {0.f, 700.f}, 150.f, Rgb(120, 70, 60));
    // The stored level counts from 0, so a new index of 0 is shown as "Lv - 1".
    Label(s, canvas, "Level", fmt::format("Lv - {0}", data.Level + 1), {0.f, 520.f}, 80.f, Rgb(150, 96, 80));
    Picture(s, canvas, NextRugPicture(data.Level), {0.f, 40.f});
    Engine::UiButton* start = Button(s, canvas, "Start", {0.f, -560.f});
    // The listener runs after this function has returned, so it captures the runtime pointer by
    // value and none of the locals by reference.
    Engine::Runtime* rt = &s.GetRuntime();
    start->OnClick().AddListener([rt] {
        SoundAndHapticManager::OnButtonTapped();
        auto& bus = Engine::MessageBus::Of(*rt);
        // Cleared before the load is requested, so that the hub's listeners and queued messages do
        // not carry over into the level.
        bus.ClearListeners();
        bus.ClearPending();
        rt->Scenes().Load("MainGame");
    });
    Engine::Log::Debug("OrderScene: the hub is a placeholder");
}

}  // namespace Kesto
