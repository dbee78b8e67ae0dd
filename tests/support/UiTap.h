#pragma once
#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"
#include "support/SceneHarness.h"

namespace Testing {

// The centre of a UI object's rectangle on the screen (pixels, origin bottom-left), as laid
// out in the last frame.
glm::vec2 ScreenCenter(const Engine::SceneObject& object);
// Finger 0 down on the object's centre, one frame, up, one frame: a click fires in the
// input phase of the second frame.
void Tap(SceneHarness& h, const Engine::SceneObject& object);
void TapAt(SceneHarness& h, glm::vec2 screen);

}  // namespace Testing
