#pragma once
#include <string>
#include <vector>

#include "game/ui/popups/PopupBase.h"

namespace Kesto::UI {

class ToggleForSound;
class ToggleForVibration;
class ToggleForColourSymbols;

// The settings: the sound, vibration and colour-symbol switches and the hand-overs to the outside (the
// privacy-settings screen or the two web pages, by the consent state; the rate-us prompt).
class PopupForSettings : public PopupBase {
public:
    ToggleForSound* toggleForSound = nullptr;
    ToggleForVibration* toggleForVibration = nullptr;
    ToggleForColourSymbols* toggleForColourSymbols = nullptr;
    Engine::UiButton* privacySettingsButton = nullptr;
    Engine::UiButton* privacyPolicyButton = nullptr;
    Engine::UiButton* termsOfUseButton = nullptr;
    std::string privacyPolicyUrl;   // from the catalogue's settings
    std::string termsOfUseUrl;      // the same; the terms button opens the catalogue's address
    Engine::UiButton* rateUsButton = nullptr;

    void Initialize() override;

private:
    std::vector<Engine::Connection> links_;   // the hand-overs' buttons
};

}  // namespace Kesto::UI
