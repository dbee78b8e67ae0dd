#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/Letterbox.h"

namespace Engine {

class Renderer;

// The offscreen picture of the content area that every windowed platform draws into: the
// scene is rendered at the content's size, then copied into the letterboxed drawable with
// black bars. It keeps the last frame, so pixels can be read back at any time, bars left out.
// Needs the GL context current for every call, Release included.
class ContentTarget {
public:
    ContentTarget() = default;
    ~ContentTarget() = default;   // Release() first, while the context lives
    ContentTarget(const ContentTarget&) = delete;
    ContentTarget& operator=(const ContentTarget&) = delete;

    // Renders one frame and presents it in the drawable of drawableWidth x drawableHeight pixels.
    void Draw(Renderer& renderer, const ContentRect& content, int drawableWidth, int drawableHeight);
    // The last drawn frame, RGBA8, row 0 at the bottom; empty before the first.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);
    // Deletes the GL objects.
    void Release();
    // Forgets them, when the context went away with them; the next Draw makes new ones.
    void Forget();

private:
    void EnsureSize(int width, int height);

    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace Engine
