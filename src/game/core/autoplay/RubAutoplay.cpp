#include "game/core/autoplay/RubAutoplay.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace Kesto {

namespace {
constexpr float kHalf = 3.9f;       // the sweep stays this far inside the square's middle
constexpr float kRow = 0.75f;       // between rows, under the tools' width
constexpr float kStep = 0.6f;       // between targets along a row
constexpr float kMaxMove = 28.f;    // screen pixels per frame: a brisk rub
constexpr float kReached = 12.f;    // pixels
}  // namespace

bool ProgressBarFull(const AutoplayHand& hand) {
    Engine::SceneObject* bar = hand.Visible("StepProgressBar");
    Engine::SceneObject* fill = bar ? bar->Find("Fill") : nullptr;
    if (!fill || !fill->ActiveInHierarchy()) return false;
    auto* barRect = bar->GetComponent<Engine::LayoutRect>();
    auto* fillRect = fill->GetComponent<Engine::LayoutRect>();
    if (!barRect || !fillRect) return false;
    const auto b = barRect->WorldCorners(), f = fillRect->WorldCorners();
    // Full means full: a sliver short of the end is still some way to go.
    return f[2].x - f[0].x >= b[2].x - b[0].x - 0.01f;
}

RubAutoplay::RubAutoplay(std::string step, std::string tool, std::string surface)
    : step_(std::move(step)), tool_(std::move(tool)), surface_(std::move(surface)) {
    // Rows from the top down, alternating direction: the whole square in one pass.
    bool leftToRight = true;
    for (float z = kHalf; z >= -kHalf - 1e-3f; z -= kRow) {
        for (float x = -kHalf; x <= kHalf + 1e-3f; x += kStep) targets_.push_back({leftToRight ? x : -x, 0.f, z});
        leftToRight = !leftToRight;
    }
}

bool RubAutoplay::Sees(const AutoplayHand& hand) const {
    Engine::SceneObject* tool = hand.Visible(tool_);
    return tool && hand.OnScreen(tool->transform.Position());
}

void RubAutoplay::Begin() {
    next_ = 0;
    lastMove_ = glm::vec2(0.f);
    rubbing_ = false;
    announced_ = false;
}

void RubAutoplay::Play(AutoplayHand& hand) {
    if (!announced_) {
        Engine::Log::Info("autoplay: " + step_ + " step");
        announced_ = true;
    }
    Engine::SceneObject* tool = hand.Visible(tool_);
    Engine::SceneObject* surface = hand.Visible(surface_);
    auto toolAt = tool ? hand.OnScreen(tool->transform.Position()) : std::nullopt;
    if (!toolAt) return;
    if (!rubbing_) {
        // The hint says the tool is ready: the finger goes down on it.
        if (hand.Visible("InfinityAndFinger") && !hand.Busy()) {
            hand.Release();
            hand.Hold(*toolAt);
            rubbing_ = true;
        }
        return;
    }
    if (ProgressBarFull(hand) || !surface) {
        hand.Release();
        return;
    }
    // Steer the tool towards the next target, a little each frame, as a hand would. What the
    // eye sees lags the finger by the move made last frame, which the tool has not followed yet.
    const glm::vec2 expected = *toolAt + lastMove_;
    lastMove_ = glm::vec2(0.f);
    for (size_t tries = 0; tries < targets_.size(); ++tries) {
        auto target = hand.OnScreen(surface->transform.TransformPoint(targets_[next_]));
        if (target && glm::distance(*target, expected) > kReached) {
            glm::vec2 move = *target - expected;
            const float length = glm::length(move);
            if (length > kMaxMove) move *= kMaxMove / length;
            hand.Hold(hand.Position() + move);
            lastMove_ = move;
            return;
        }
        next_ = (next_ + 1) % targets_.size();
    }
}

}  // namespace Kesto
