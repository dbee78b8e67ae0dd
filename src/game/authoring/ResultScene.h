#pragma once
#include "engine/core/SceneManager.h"

namespace Kesto {

class PopupForClaimItem;

inline constexpr const char* kResultScene = "ResultScene";

// The result scene: the six customers, the finished rug on its easel with a tufted mat of
// its shape, the result effects, the leave button, the "vcam" camera and the claim popup.
void BuildResultScene(Engine::SceneManager& scenes);

// The claim popup under the result scene's canvas (ClaimPopupAuthoring.cpp).
PopupForClaimItem* BuildClaimPopup(Engine::SceneManager& scenes, Engine::SceneObject* canvas);

}  // namespace Kesto
