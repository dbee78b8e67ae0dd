#include "game/core/autoplay/LevelAutoplay.h"

#include "game/core/autoplay/CutoutAutoplay.h"
#include "game/core/autoplay/HoldAutoplay.h"
#include "game/core/autoplay/RubAutoplay.h"
#include "game/core/autoplay/TuftAutoplay.h"

namespace Kesto {

namespace {
// A point no control covers: the middle of the frame.
constexpr float kHoldX = 0.5f, kHoldY = 0.45f;
}  // namespace

LevelAutoplay::LevelAutoplay() {
    // Step parts go here in the order the level runs its steps.
    steps_.push_back(std::make_unique<HoldAutoplay>("draw", "Marker"));
    // The selector first: while it points at a yarn, that tap is the moment, not the gun.
    steps_.push_back(std::make_unique<TuftAutoplay>());
    steps_.push_back(std::make_unique<HoldAutoplay>("tuft", "TuftGun"));
    steps_.push_back(std::make_unique<RubAutoplay>("brush", "GlueBrush", "GlueLayer"));
    steps_.push_back(std::make_unique<CutoutAutoplay>());
    steps_.push_back(std::make_unique<RubAutoplay>("shave", "Shaver", "ColorToRead"));
}

void LevelAutoplay::Begin() {
    playing_ = nullptr;
    for (auto& s : steps_) s->Begin();
}

void LevelAutoplay::Play(AutoplayHand& hand) {
    StepAutoplay* seen = nullptr;
    for (auto& s : steps_)
        if (s->Sees(hand)) {
            seen = s.get();
            break;
        }
    if (seen != playing_) {
        // A new moment: let go of whatever the last one held, and start it fresh.
        if (!hand.Busy()) hand.Release();
        playing_ = seen;
        if (seen) seen->Begin();
    }
    if (seen) {
        seen->Play(hand);
        return;
    }
    if (!hand.Busy()) hand.Hold(hand.ScreenPoint(kHoldX, kHoldY));
}

}  // namespace Kesto
