#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class FeedbackSet;
}

namespace Kesto::UI {

// The praise text: rises, grows and fades in, stays, then shrinks, falls back and fades out.
// A new praise does not stop the animations of one still running; both play side by side.
class FloatingLabel : public Engine::Component {
public:
    float appearY = 160.f;
    float appearLength = 0.35f;
    float stayLength = 0.8f;
    float disappearLength = 0.3f;
    float scaleUpTo = 1.1f;
    Engine::TextLabel* label = nullptr;
    Engine::FeedbackSet* feedbacks = nullptr;

    // Not awaited by its callers.
    Engine::Task<> Play(std::string text);
    // Fades the label's alpha in or out over duration (stepped once per frame).
    Engine::Routine Fade(bool isIn, float duration);

protected:
    void OnCreate() override;
};

}  // namespace Kesto::UI
