#pragma once
#include "engine/core/Runtime.h"

namespace Kesto::Steps {

// The rubbing hint of a free tool in use (the glue brush, the shaver): a lift that lasts
// kGraceSeconds shows it again, the next touch takes it away. Fed once a frame by its step.
class LiftHint {
public:
    static constexpr float kGraceSeconds = 0.5f;

    void Update(Engine::Runtime& runtime);
    bool Shown() const { return shown_; }

private:
    float lifted_ = 0.f;
    bool shown_ = false;
};

}  // namespace Kesto::Steps
