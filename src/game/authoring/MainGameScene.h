#pragma once
#include "engine/core/SceneManager.h"

namespace Kesto {

inline constexpr const char* kMainGameScene = "MainGame";

// The level scene: the wood frame with its burlap and rug layers, the projector, the
// virtual cameras, the HUD, the world-space overlay and the steps.
void BuildMainGameScene(Engine::SceneManager& scenes);

// Sizes shared by the scene and its tests (world units; the rug spans the projector's 9 x 9).
struct MainGameLayout {
    static constexpr float kBurlapSize = 10.f;
    static constexpr float kRugSize = 9.f;
    static constexpr float kFrameBar = 0.7f;
    static constexpr float kFrameDepth = 0.4f;
    static constexpr int kBurlapTexels = 512;
    // Where the frame's feet end (its bars, then feet 1.4 long centred 1 below the bottom bar).
    static constexpr float kTableTop = -(kBurlapSize * 0.5f + kFrameBar * 0.5f) - 1.f - 0.7f;
};

}  // namespace Kesto
