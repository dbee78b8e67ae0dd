#pragma once

namespace Engine {

// Keeps a window's frames to the display's refresh. Where vsync holds the swap, frames come a
// refresh apart and it waits for nothing; where it does not (a virtual display, a driver that
// ignores the swap interval), a run of frames much shorter than a refresh switches it to
// waiting out the rest of each refresh itself, so an idle game does not spin at hundreds of
// frames a second. A frame that presented nothing (nothing on screen changed) had no swap
// for vsync to hold, so it always waits out the rest of its refresh.
class FramePacer {
public:
    // Frames in a row well under a refresh before the pacer takes over from vsync.
    static constexpr int kFastFramesToCap = 30;

    // refreshSeconds: the display's refresh period; 0 or less paces nothing.
    explicit FramePacer(double refreshSeconds) : period_(refreshSeconds) {}

    // The seconds to wait after a frame that took frameSeconds from the end of the previous
    // wait to the end of its swap; presented: it swapped.
    double WaitAfter(double frameSeconds, bool presented = true);
    // True once it keeps the frames to the refresh itself.
    bool Capping() const { return capping_; }
    double Period() const { return period_; }

private:
    double period_;
    int fastFrames_ = 0;
    bool capping_ = false;
};

}  // namespace Engine
