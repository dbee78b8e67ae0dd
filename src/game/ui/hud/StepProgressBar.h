#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiImage.h"

namespace Kesto::UI {

// Progress of the running step: the fill's horizontal size offset runs from
// minSizeDeltaX (0 %) to maxSizeDeltaY (100 %; it bounds x despite its name).
class StepProgressBar : public Engine::Component {
public:
    Engine::UiImage* barFill = nullptr;
    float minSizeDeltaX = -410.f;
    float maxSizeDeltaY = 0.f;

    // A fraction; 1 or more also marks the current step dot done.
    void Percentage(float value);
    float Percentage() const { return percentage_; }
    void CleanUp();
    void Hide();

private:
    float percentage_ = 0.f;
};

}  // namespace Kesto::UI
