#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/ui/hud/FloatingLabel.h"
#include "game/ui/hud/StepIndicator.h"
#include "game/ui/hud/StepProgressBar.h"
#include "game/ui/hud/TapAndHold.h"

namespace Kesto::UI {

// The level's screen overlay. It keeps no game state: setters and fire-and-forget animations.
class Hud : public Engine::Component {
public:
    UI::StepIndicator* stepIndicator = nullptr;
    Engine::UiImage* targetImage = nullptr;   // its grandparent is the picture's display group
    UI::StepProgressBar* stepProgressBar = nullptr;
    UI::TapAndHold* tapAndHold = nullptr;
    UI::FloatingLabel* floatingLabel = nullptr;
    std::vector<std::string> praisePhrases;
    Engine::TextLabel* descriptionLabel = nullptr;
    Engine::SceneObject* curtain = nullptr;

    UI::StepIndicator* StepIndicator() const { return stepIndicator; }
    UI::StepProgressBar* StepProgressBar() const { return stepProgressBar; }
    // Shows the picture group with this texture; none hides the whole group.
    void TargetImageSprite(Engine::TexturePtr texture);
    void ShowTapAndHold(bool show);
    // A random phrase of praisePhrases, floated up.
    void ShowPraise();
    // Shown when not empty.
    void Description(const std::string& text);
    void ShowCurtain(bool show);
    // The reset at the start of a level.
    void CleanUp();
};

}  // namespace Kesto::UI
