/*
 * Looks up the sibling path component lazily; a lookup that finds nothing is repeated next call.
 */
#include "game/tools/TuftingPath.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponents.h"

namespace Kesto::Tools {

Engine::TweenPath* TuftingPath::Path() {
    if (!path) path = GetComponent<Engine::TweenPath>();
    return path;
}

}  // namespace Kesto::Tools
