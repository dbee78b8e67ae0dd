/*
 * Assembles the settings popup on the common panel and fills in the fields its behaviour classes
 * work from. BuildSettingsPopup asks for the panel, puts the popup component on its root and hangs
 * the rows and buttons on its body. BuildToggleRow is one template for the three switches, so a
 * toggle type must have the picture, button and position fields it assigns. No tap is handled and
 * no saved setting is read here.
 */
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

// Rows are placed 160 units apart, so a height of 140 leaves 20 between them and their tap areas
// do not overlap.
constexpr float kToggleRowHeight = 140.f;

// A caption on the left and the switch on the right, on one row that is the switch's button:
// a tap on the caption, the track or the knob flips it. The row is 140 units tall, more than
// 44 CSS pixels on the narrowest phone page (390 points for the 1080 of the layout).
template <class Toggle>
Toggle* BuildToggleRow(Engine::SceneManager& s, SceneObject* body, const std::string& name, const std::string& caption,
                       float y) {
    SceneObject* row = Widgets::UiObject(s, body, name + "Row", {0.5f, 0.5f}, {50.f, y}, {840.f, kToggleRowHeight});
    auto* rowImage = row->AddComponent<Engine::UiImage>();
    rowImage->SetColor(Rgb(255, 255, 255, 0));   // clear, but it catches the tap
    auto* rowButton = row->AddComponent<Engine::UiButton>();
    // The button's own picture is the clear row, which has to stay clear when pressed.
    rowButton->SetTransition(Engine::UiButton::Transition::None);
    auto* label = PanelText(s, row, name + "Label", caption, {-220.f, 0.f}, {500.f, 100.f}, 56.f, Rgb(110, 64, 48));
    label->SetAlignment(Engine::TextLabel::HAlign::Left, Engine::TextLabel::VAlign::Middle);
    // Measured from the row's middle, the caption's box ends at 30 and the track runs from 110 to
    // 330, so the two keep apart.
    SceneObject* track = Widgets::UiObject(s, row, name, {0.5f, 0.5f}, {220.f, 0.f}, {220.f, 100.f});
    auto* toggle = track->AddComponent<Toggle>();
    // Both lists keep the same order, grey track and duller knob first, green track and white knob
    // second, so an entry added to one needs its partner in the other.
    toggle->backgrounds = {Engine::Sprite{Pictures::RoundedRect(110, 50, 24.f, {196, 186, 180, 255})},
                           Engine::Sprite{Pictures::RoundedRect(110, 50, 24.f, {90, 190, 120, 255})}};
    toggle->handles = {Engine::Sprite{Pictures::Disc(84, {236, 232, 228, 255})},
                       Engine::Sprite{Pictures::Disc(84, {255, 255, 255, 255})}};
    toggle->backgroundImage = track->AddComponent<Engine::UiImage>();
    // Track and knob let the tap through to the row's button, which is the one the toggle gets as
    // its handleButton.
    toggle->backgroundImage->SetRaycastTarget(false);
    SceneObject* knob = Widgets::UiObject(s, track, "Knob", {0.5f, 0.5f}, {0.f, 0.f}, {84.f, 84.f});
    toggle->knob = knob->AddComponent<Engine::UiImage>();
    toggle->knob->SetRaycastTarget(false);
    toggle->handleButton = rowButton;
    // A knob 84 wide moved 60 off the middle reaches 102 of the track's 110, leaving 8 units, the
    // same margin as above and below it.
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

    // The height equals kMinTouch, so Button adds no TouchArea child; a lower button would get one
    // that reaches past its edges.
    const glm::vec2 button{760.f, 130.f};
    const glm::vec4 link = Rgb(120, 150, 200);
    // The privacy-settings screen and the two pages take turns, by the consent state.
    popup->privacySettingsButton = Widgets::Button(s, panel.body, "PrivacySettings", "Privacy settings", {0.5f, 0.5f}, {0.f, -160.f}, button, link, 54.f);
    popup->privacyPolicyButton = Widgets::Button(s, panel.body, "PrivacyPolicy", "Privacy policy", {0.5f, 0.5f}, {0.f, -160.f}, button, link, 54.f);
    // Sits 150 below the shared place of the two privacy buttons, which leaves a gap of 20.
    popup->termsOfUseButton = Widgets::Button(s, panel.body, "TermsOfUse", "Terms of use", {0.5f, 0.5f}, {0.f, -310.f}, button, link, 54.f);
    popup->rateUsButton = Widgets::Button(s, panel.body, "RateUs", "Rate us", {0.5f, 0.5f}, {0.f, -475.f}, button, Rgb(255, 170, 60), 54.f);
    const auto& pages = GameContent::Of(s.GetRuntime()).webPages;
    popup->privacyPolicyUrl = pages.privacyPolicyUrl;
    popup->termsOfUseUrl = pages.termsOfUseUrl;
    return popup;
}

}  // namespace Kesto::PopupAuthoring
