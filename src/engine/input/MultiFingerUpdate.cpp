/*
 * Averages the previous and current screen positions of the fingers that count, then passes that
 * movement on.
 */
#include "engine/input/MultiFingerUpdate.h"

#include "engine/input/ManualTranslate.h"
#include "engine/input/Touch.h"

namespace Engine {

void MultiFingerUpdate::OnUpdate() {
    const Touch& touch = Touch::Of(GetRuntime());
    glm::vec2 from(0.f), to(0.f);
    int count = 0;
    // Both sums cover the same fingers, so one joining or leaving does not make the centre jump.
    for (const Finger* f : touch.Fingers()) {
        if (!f->active || (ignoreStartedOverUi && f->startedOverUi)) continue;
        from += f->lastScreenPosition;
        to += f->screenPosition;
        ++count;
    }
    // Also keeps the divisions below from dividing by zero.
    if (count == 0 || (requiredFingerCount > 0 && count != requiredFingerCount)) return;
    from /= static_cast<float>(count);
    to /= static_cast<float>(count);
    if (from == to) return;
    if (translate) translate->Translate(from, to);
    if (onMove) onMove(from, to);
}

}  // namespace Engine
