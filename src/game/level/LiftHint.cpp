/*
 * Times how long no finger has been down and switches the level's rubbing hint only when its state
 * changes.
 */
#include "game/level/LiftHint.h"

#include "engine/input/Touch.h"
#include "game/level/LevelManager.h"

namespace Kesto::Steps {

void LiftHint::Update(Engine::Runtime& runtime) {
    const bool touching = !Engine::Touch::Of(runtime).ActiveFingers().empty();
    lifted_ = touching ? 0.f : lifted_ + runtime.DeltaTime();
    // The small tolerance accepts a sum of frame times that rounding leaves just under
    // kGraceSeconds.
    const bool show = !touching && lifted_ >= kGraceSeconds - 1e-4f;
    if (show == shown_) return;
    shown_ = show;
    LevelManager* level = LevelManager::Instance();
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->ShowInfinityAndFinger(show);
}

}  // namespace Kesto::Steps
