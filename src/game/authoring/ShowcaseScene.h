#pragma once
#include <string>

#include <glm/vec3.hpp>

namespace Engine {
class SceneManager;
}

namespace Kesto {

// A scene that shows the runtime at work before the game scenes exist: the wood frame
// with its burlap, instanced yarn pixels, a stamper painting where the finger goes, the
// projector's picture, a line, particles, UI and a camera blend.
inline constexpr const char* kShowcaseScene = "Showcase";

void RegisterShowcaseScene(Engine::SceneManager& scenes);

// Where the showcase puts things, so checks can find them on screen.
struct ShowcaseLayout {
    static constexpr int kYarnColumns = 24;
    static constexpr int kYarnRows = 12;
    static constexpr float kYarnPitch = 0.3f;        // world units between yarn pixel centres
    static constexpr float kRugSize = 9.f;            // projector radius 4.5
    static constexpr int kBlendStartFrame = 150;      // the camera blend to the side view starts
    static constexpr float kBlendSeconds = 1.f;
    // The rug surface sample: centre, side, and how many frames it stays uncut, then cut.
    static constexpr glm::vec3 kRugSampleCenter{-3.6f, 8.3f, -0.5f};
    static constexpr float kRugSampleSize = 3.2f;
    static constexpr int kRugCutFrames = 120;
    // Buttons in the 1080 x 1920 reference, at the lower corners.
    static constexpr float kButtonWidth = 360.f;
    static constexpr float kButtonHeight = 150.f;
    static constexpr float kButtonMargin = 60.f;
};

}  // namespace Kesto
