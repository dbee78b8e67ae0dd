#include "engine/platform/FramePacer.h"

namespace Engine {

double FramePacer::WaitAfter(double frameSeconds, bool presented) {
    if (period_ <= 0.0) return 0.0;
    // Says nothing of how vsync holds a swap.
    if (!presented) return frameSeconds < period_ ? period_ - frameSeconds : 0.0;
    if (!capping_) {
        // A swap that vsync holds takes most of a refresh; many far shorter in a row mean it
        // holds nothing.
        fastFrames_ = frameSeconds < 0.85 * period_ ? fastFrames_ + 1 : 0;
        if (fastFrames_ < kFastFramesToCap) return 0.0;
        capping_ = true;
    }
    return frameSeconds < period_ ? period_ - frameSeconds : 0.0;
}

}  // namespace Engine
