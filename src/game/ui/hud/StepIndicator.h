#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiImage.h"

namespace Kesto::UI {

// The row of step dots: steps ahead, the current step (punched when it becomes current) and done steps.
class StepIndicator : public Engine::Component {
public:
    enum SpriteIndex { kAhead = 0, kCurrent = 1, kDone = 2 };

    std::array<Engine::Sprite, 3> sprites;
    std::vector<Engine::UiImage*> dots;

    int CurrentIndex() const { return currentIndex; }
    // Stores the index, then restyles every dot in order.
    void CurrentIndex(int index);
    void SetSprite(int index);
    // Shows the current dot as done at once (no animation); ignored outside the dots.
    void PunchCurrent();

private:
    int currentIndex = 0;
};

}  // namespace Kesto::UI
