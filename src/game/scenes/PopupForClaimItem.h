#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Texture.h"
#include "engine/ui/UiImage.h"

namespace Engine {
class SceneObject;
class TextLabel;
class TweenAnimation;
class UiButton;
}  // namespace Engine

namespace Kesto {

// The result scene's reward popup: the next tool reward's picture fills up to a first step
// (two levels away), a second step (one away) or full (just granted), with a title, an
// effect and sounds to match, and a close button the result scene listens to.
class PopupForClaimItem : public Engine::Component {
public:
    enum class FillType : std::int32_t { THIRTY = 0, SIXTY = 1, FULL = 2 };

    Engine::TextLabel* titleLabel = nullptr;       // its object carries the title's tween animation
    std::vector<glm::vec4> buttonColors;           // 0: progress, 1: new item
    Engine::UiImage* iconBg = nullptr;             // the picture behind the filling one
    Engine::UiImage* icon = nullptr;               // filled display
    Engine::UiButton* closeButton = nullptr;       // its caption is the first text label below it
    std::vector<Engine::SceneObject*> fxs;         // 0: progress, 1: new item
    float animLength = 0.5f;                       // seconds
    std::vector<float> fillAmounts;                // THIRTY, SIXTY, FULL
    std::optional<Engine::Sprite> sprite;          // made from the shown thumbnail

    Engine::UiButton* CloseRewardButton() const { return closeButton; }
    // Fills in the texts, colours and picture and starts the fill animation.
    void Show(Engine::TexturePtr thumbnail, FillType fillType);
    // Shows or hides the title and the close button.
    void ToggleOthers(bool value);

protected:
    // First activation: effects and the title and close button hidden until the animation.
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Routine AnimateProgress(FillType fillType);
};

}  // namespace Kesto
