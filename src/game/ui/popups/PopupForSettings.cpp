/*
 * Sets up the three switches, chooses by consent state which hand-over buttons are visible, and
 * connects each button to the publisher or the web opener. Every child pointer is checked first,
 * so a scene may leave any of them out.
 */
#include "game/ui/popups/PopupForSettings.h"

#include "engine/platform/Publisher.h"
#include "engine/platform/WebOpener.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameContent.h"
#include "game/ui/popups/ToggleForColourSymbols.h"
#include "game/ui/popups/ToggleForSound.h"
#include "game/ui/popups/ToggleForVibration.h"

namespace Kesto::UI {

void PopupForSettings::Initialize() {
    PopupBase::Initialize();
    if (toggleForSound) toggleForSound->Initialize();
    if (toggleForVibration) toggleForVibration->Initialize();
    if (toggleForColourSymbols) toggleForColourSymbols->Initialize();

    Engine::Runtime& rt = GetRuntime();
    const Engine::ConsentState consent = Engine::Publisher::Of(rt).Consent();
    const bool privacyScreen =
        consent == Engine::ConsentState::Required || consent == Engine::ConsentState::Obtained;
    // The two sets exclude each other: Required or Obtained shows only the privacy settings
    // button, and any other state shows only the policy and terms buttons. The state is read here
    // once, so a later change shows only after another Initialize.
    if (privacySettingsButton) privacySettingsButton->Object().SetActive(privacyScreen);
    if (privacyPolicyButton) privacyPolicyButton->Object().SetActive(!privacyScreen);
    if (termsOfUseButton) termsOfUseButton->Object().SetActive(!privacyScreen);

    // None of these plays the tap: the outside takes over.
    Engine::Runtime* runtime = &rt;
    // Drops the earlier connections, or a second Initialize would make one tap open its target
    // twice.
    links_.clear();
    auto link = [this](Engine::UiButton* button, std::function<void()> fn) {
        if (button) links_.push_back(button->OnClick().Listen(std::move(fn), LifeToken()));
    };
    link(privacySettingsButton, [runtime] { Engine::Publisher::Of(*runtime).ShowPrivacySettings(); });
    link(privacyPolicyButton, [this] { Engine::WebOpener::Of(GetRuntime()).Open(privacyPolicyUrl); });
    link(termsOfUseButton, [runtime] {
        Engine::WebOpener::Of(*runtime).Open(GameContent::Of(*runtime).webPages.termsOfUseUrl);
    });
    link(rateUsButton, [runtime] { Engine::Publisher::Of(*runtime).ShowRateUs(Engine::Publisher::RateUsPrompt::Button); });
}

}  // namespace Kesto::UI
