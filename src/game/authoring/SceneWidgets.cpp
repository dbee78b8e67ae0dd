/*
 * Builds canvas widgets by layering: UiObject makes a placed rectangle with its pivot in the
 * middle, Label and Image put one component on such an object, and Button joins a picture, an
 * optional caption and a touch area. Label, Image and Button return the component rather than the
 * object, so a caller can go on to style or wire it.
 */
#include "game/authoring/SceneWidgets.h"

#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"

namespace Kesto::Widgets {

using Engine::SceneObject;

SceneObject* Canvas(Engine::SceneManager& s, const std::string& name, int order) {
    SceneObject* canvas = s.CreateObject(name);
    canvas->AddComponent<Engine::LayoutRect>();
    canvas->AddComponent<Engine::UiCanvas>()->SetOrder(order);
    return canvas;
}

SceneObject* UiObject(Engine::SceneManager& s, SceneObject* parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size) {
    SceneObject* o = s.CreateObject(name, parent);
    o->AddComponent<Engine::LayoutRect>()->Place(anchor, {0.5f, 0.5f}, position, size);
    return o;
}

Engine::TextLabel* Label(Engine::SceneManager& s, SceneObject* parent, const std::string& name, const std::string& text,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color) {
    auto* label = UiObject(s, parent, name, anchor, position, size)->AddComponent<Engine::TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColor(color);
    // The outline scales with the font but stops at 2: size 70 gives 4.2, while size 20 gives 2
    // instead of 1.2.
    label->SetOutline(kTextOutline, std::max(2.f, fontSize * 0.06f), {0.f, -fontSize * 0.03f});
    return label;
}

Engine::UiImage* Image(Engine::SceneManager& s, SceneObject* parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    auto* image = UiObject(s, parent, name, anchor, position, size)->AddComponent<Engine::UiImage>();
    image->SetColor(color);
    // A decorative picture must not take taps meant for a control beneath it.
    image->SetRaycastTarget(false);
    return image;
}

Engine::UiButton* Button(Engine::SceneManager& s, SceneObject* parent, const std::string& name,
                         const std::string& caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, float fontSize) {
    SceneObject* o = UiObject(s, parent, name, anchor, position, size);
    auto* image = o->AddComponent<Engine::UiImage>();
    // Drawn at half the button's size, 380 by 65 for a 760 by 130 button, and in white so that the
    // color set below decides the hue.
    image->SetTexture(Pictures::RoundedRect(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2),
                                            std::min(size.x, size.y) * 0.22f, {255, 255, 255, 255}));
    image->SetColor(color);
    auto* button = o->AddComponent<Engine::UiButton>();
    // An empty caption makes no text child, so code that looks for a label must allow for none.
    if (!caption.empty())
        Label(s, o, "Text", caption, {0.5f, 0.5f}, {0.f, 4.f}, {size.x, size.y}, fontSize, Pictures::Rgb(255, 255, 255));
    TouchArea(s, o, size);
    return button;
}

void TouchArea(Engine::SceneManager& s, SceneObject* control, glm::vec2 size) {
    // Each axis is raised separately: 200 by 100 becomes 200 by 130, while 760 by 130 stays as it
    // is and gets no extra child.
    const glm::vec2 reach = glm::max(size, glm::vec2(kMinTouch));
    if (reach == size) return;
    auto* catcher = UiObject(s, control, "TouchArea", {0.5f, 0.5f}, {0.f, 0.f}, reach)->AddComponent<Engine::UiImage>();
    // Clear but still a raycast target, unlike the pictures made by Image.
    catcher->SetColor(Pictures::Rgb(255, 255, 255, 0));
}

}  // namespace Kesto::Widgets
