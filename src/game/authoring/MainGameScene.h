#pragma once
#include <glm/vec3.hpp>

#include "engine/core/SceneManager.h"

namespace Kesto {

inline constexpr const char* kMainGameScene = "MainGame";

// The level scene: the wood frame with its burlap and rug layers, the projector, the
// virtual cameras, the HUD, the world-space overlay and the steps.
void BuildMainGameScene(Engine::SceneManager& scenes);
// The number of steps the level scene has.
int MainGameStepCount();

// Sizes shared by the scene and its tests (world units; the rug spans the projector's 9 x 9).
struct MainGameLayout {
    static constexpr float kBurlapSize = 10.f;
    static constexpr float kRugSize = 9.f;
    static constexpr float kFrameBar = 0.7f;
    static constexpr float kFrameDepth = 0.4f;
    static constexpr int kBurlapTexels = 512;
    // Where the frame's feet end (its bars, then feet 1.4 long centred 1 below the bottom bar).
    static constexpr float kTableTop = -(kBurlapSize * 0.5f + kFrameBar * 0.5f) - 1.f - 0.7f;
    // The layers on the frame's back (frame-local z, outward from the back face): the black
    // rim, the colour background, the rug surface, then the shaved layer and the read surface
    // the shave step shows over it; the turn to (0, 180, 0) brings them to world z = -z.
    static constexpr float kBackFace = kFrameDepth * 0.5f;
    static constexpr float kBackLayerGap = 0.02f;
    static constexpr float BackLayerZ(int layer) { return kBackFace + kBackLayerGap * static_cast<float>(layer + 1); }
    static constexpr int kRugBlackBgLayer = 0, kRugColorBgLayer = 1, kRugSurfaceLayer = 2, kShavedLayer = 3,
                         kColorToReadLayer = 4, kPerfectCutoutLayer = 5, kBackLayers = 6;
    // World z of the cut line: in front of every back layer once the frame has turned, with
    // room for the scissors' blades.
    static constexpr float kScissorsClearance = 0.25f;
    static constexpr float kCutDepth = -(kBackFace + kBackLayerGap * kBackLayers + kScissorsClearance);
    // The frame's shaving pose: the cut rug lying back on the table, its lower edge clear of it.
    static constexpr glm::vec3 kShavePosePosition{0.f, -3.2f, 0.5f};
    static constexpr glm::vec3 kShavePoseEuler{-50.f, 180.f, 0.f};
};

}  // namespace Kesto
