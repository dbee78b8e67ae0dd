#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/Letterbox.h"

namespace Engine {

class Renderer;

// The offscreen picture of the content area that every windowed platform draws into: the
// scene is rendered at the content's size, then copied into the letterboxed drawable with
// black bars. It keeps the last frame, so pixels can be read back at any time, bars left out.
// A frame that would show the same as the last one drawn (the renderer's fingerprint, the
// content rectangle and the drawable alike) is not drawn again: no GL work, and the platform
// presents nothing, so an idle game costs next to nothing. Invalidate() when the drawable's
// pixels may have gone (exposed, resized, a new context).
// Needs the GL context current for every call, Release included.
class ContentTarget {
public:
    ContentTarget() = default;
    ~ContentTarget() = default;   // Release() first, while the context lives
    ContentTarget(const ContentTarget&) = delete;
    ContentTarget& operator=(const ContentTarget&) = delete;

    // Renders one frame and copies it into the drawable of drawableWidth x drawableHeight
    // pixels; true when it did, false when the frame equals the last drawn (nothing to present).
    bool Draw(Renderer& renderer, const ContentRect& content, int drawableWidth, int drawableHeight);
    // The next Draw draws, whatever it shows.
    void Invalidate() { drawn_ = false; }
    long DrawnFrames() const { return drawnFrames_; }
    long SkippedFrames() const { return skippedFrames_; }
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
    // What the last drawn frame showed, while drawn_.
    bool drawn_ = false;
    std::uint64_t fingerprint_ = 0;
    ContentRect content_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    long drawnFrames_ = 0, skippedFrames_ = 0;
};

}  // namespace Engine
