#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/authoring/SceneWidgets.h"
#include "game/core/GameContent.h"
#include "game/ui/popups/PopupForSettings.h"
#include "game/ui/popups/ToggleForColourSymbols.h"
#include "game/ui/popups/ToggleForSound.h"
#include "game/ui/popups/ToggleForVibration.h"

namespace Kesto::PopupAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

namespace {

// A caption on the left and the switch on the right; the knob is the switch's button.
template <class Toggle>
Toggle* BuildToggleRow(Engine::SceneManager& s, SceneObject* body, const std::string& name, const std::string& caption,
                       float y) {
    auto* label = PanelText(s, body, name + "Label", caption, {-170.f, y}, {500.f, 100.f}, 56.f, Rgb(110, 64, 48));
    label->SetAlignment(Engine::TextLabel::HAlign::Left, Engine::TextLabel::VAlign::Middle);
    SceneObject* track = Widgets::UiObject(s, body, name, {0.5f, 0.5f}, {270.f, y}, {220.f, 100.f});
    auto* toggle = track->AddComponent<Toggle>();
    toggle->backgrounds = {Engine::Sprite{Pictures::RoundedRect(110, 50, 24.f, {196, 186, 180, 255})},
                           Engine::Sprite{Pictures::RoundedRect(110, 50, 24.f, {90, 190, 120, 255})}};
    toggle->handles = {Engine::Sprite{Pictures::Disc(84, {236, 232, 228, 255})},
                       Engine::Sprite{Pictures::Disc(84, {255, 255, 255, 255})}};
    toggle->backgroundImage = track->AddComponent<Engine::UiImage>();
    toggle->backgroundImage->SetRaycastTarget(false);
    SceneObject* knob = Widgets::UiObject(s, track, "Knob", {0.5f, 0.5f}, {0.f, 0.f}, {84.f, 84.f});
    knob->AddComponent<Engine::UiImage>();
    toggle->handleButton = knob->AddComponent<Engine::UiButton>();
    toggle->offPos = {-60.f, 0.f, 0.f};
    toggle->onPos = {60.f, 0.f, 0.f};
    return toggle;
}

}  // namespace

UI::PopupForSettings* BuildSettingsPopup(Engine::SceneManager& s, SceneObject* holder) {
    Panel panel = BuildPanel(s, holder, kSettings, "Settings", {960.f, 1250.f});
    auto* popup = panel.root->AddComponent<UI::PopupForSettings>();
    popup->closeButton = panel.closeButton;
    popup->toggleForSound = BuildToggleRow<UI::ToggleForSound>(s, panel.body, "SoundToggle", "Sound", 330.f);
    popup->toggleForVibration =
        BuildToggleRow<UI::ToggleForVibration>(s, panel.body, "VibrationToggle", "Vibration", 170.f);
    popup->toggleForColourSymbols =
        BuildToggleRow<UI::ToggleForColourSymbols>(s, panel.body, "ColourSymbolsToggle", "Color symbols", 10.f);

    const glm::vec2 button{760.f, 130.f};
    const glm::vec4 link = Rgb(120, 150, 200);
    // The privacy-settings screen and the two pages take turns, by the consent state.
    popup->privacySettingsButton = Widgets::Button(s, panel.body, "PrivacySettings", "Privacy settings", {0.5f, 0.5f}, {0.f, -160.f}, button, link, 54.f);
    popup->privacyPolicyButton = Widgets::Button(s, panel.body, "PrivacyPolicy", "Privacy policy", {0.5f, 0.5f}, {0.f, -160.f}, button, link, 54.f);
    popup->termsOfUseButton = Widgets::Button(s, panel.body, "TermsOfUse", "Terms of use", {0.5f, 0.5f}, {0.f, -310.f}, button, link, 54.f);
    popup->rateUsButton = Widgets::Button(s, panel.body, "RateUs", "Rate us", {0.5f, 0.5f}, {0.f, -475.f}, button, Rgb(255, 170, 60), 54.f);
    const auto& pages = GameContent::Of(s.GetRuntime()).webPages;
    popup->privacyPolicyUrl = pages.privacyPolicyUrl;
    popup->termsOfUseUrl = pages.termsOfUseUrl;
    return popup;
}

}  // namespace Kesto::PopupAuthoring
