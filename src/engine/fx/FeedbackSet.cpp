/*
 * Plays a list of shakes, scale punches and haptics, and puts moved objects back when stopped.
 * Play skips busy entries, saves the position or scale an effect starts from in rest, and keeps
 * the tween or end time that Busy reads later. Stop kills a live tween and then writes rest back
 * to its object.
 */
#include "engine/fx/FeedbackSet.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/Haptics.h"

namespace Engine {

float FeedbackSet::Random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, and dividing them by 2^24 gives a value from 0 up to
    // but not including 1.
    return float(rng_ >> 8) * (1.f / 16777216.f);
}

bool FeedbackSet::Busy(const FeedbackEntry& e) const {
    // Haptics start no tween, so the clock decides; the slack lets an entry play again on the
    // frame where its duration ends.
    if (e.kind == FeedbackEntry::Kind::Haptic) return GetRuntime().Time() < e.busyUntil - 1e-6;
    return e.tween.IsActive();
}

bool FeedbackSet::IsPlaying() const {
    for (const FeedbackEntry& e : entries)
        if (Busy(e)) return true;
    return false;
}

FeedbackEntry* FeedbackSet::Find(const std::string& label) {
    for (FeedbackEntry& e : entries)
        if (e.label == label) return &e;
    return nullptr;
}

void FeedbackSet::Play() {
    ++plays_;
    Runtime& runtime = GetRuntime();
    for (FeedbackEntry& e : entries) {
        // Skipping busy entries also protects rest, which would otherwise be saved in the middle
        // of a shake and become the place to return to.
        if (!e.active || Busy(e)) continue;
        SceneObject& target = e.target ? *e.target : Object();
        switch (e.kind) {
            case FeedbackEntry::Kind::Haptic:
                Haptics::Of(runtime).Play(e.preset);
                e.busyUntil = runtime.Time() + e.duration;
                break;
            case FeedbackEntry::Kind::ScalePunch:
                e.rest = target.transform.LocalScale();
                e.tween = TweenRunner::Of(runtime).PunchScale(target.transform, e.strength, e.duration, e.vibrato,
                                                              e.elasticity);
                break;
            case FeedbackEntry::Kind::Shake:
                Shake(e, target);
                break;
        }
    }
}

void FeedbackSet::Shake(FeedbackEntry& e, SceneObject& target) {
    // A sequence of local moves to offsets around the rest position, each swing roughly
    // back across the last, fading out, then home.
    TweenRunner& runner = TweenRunner::Of(GetRuntime());
    Transform& t = target.transform;
    e.rest = t.LocalPosition();
    const int swings = std::max(1, e.vibrato);
    // The extra step is the way home: 10 swings in 0.2 s make 11 moves of about 0.018 s.
    const float step = e.duration / float(swings + 1);
    Tween seq = runner.Sequence();
    // The small bias keeps three draws of 0.5 from giving normalize a zero vector.
    glm::vec3 dir = glm::normalize(glm::vec3(Random() - 0.5f, Random() - 0.5f, Random() - 0.5f) + glm::vec3(1e-3f));
    for (int i = 0; i < swings; ++i) {
        if (i > 0) {
            // A helper vector well away from dir keeps the cross product from vanishing.
            glm::vec3 any = std::fabs(dir.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            glm::vec3 axis = glm::normalize(glm::cross(dir, any));
            axis = glm::angleAxis(6.2831853f * Random(), dir) * axis;
            // A randomness of 90 gives a turn between -90 and 90 degrees.
            float turn = glm::radians(e.randomness) * (2.f * Random() - 1.f);
            dir = glm::angleAxis(turn, axis) * -dir;
        }
        float fade = 1.f - float(i) / float(swings);
        seq.Append(runner.Move(t, e.rest + dir * e.strength * fade, step, Space::Local).SetEase(Ease::Linear));
    }
    seq.Append(runner.Move(t, e.rest, step, Space::Local).SetEase(Ease::Linear));
    e.tween = seq;
}

void FeedbackSet::Stop() {
    for (FeedbackEntry& e : entries) {
        e.busyUntil = -1.0;
        // A finished tween is left alone, so an object moved since then is not pulled back to an
        // old rest.
        if (!e.tween.IsActive()) continue;
        e.tween.Kill(false);
        SceneObject& target = e.target ? *e.target : Object();
        if (e.kind == FeedbackEntry::Kind::Shake) target.transform.SetLocalPosition(e.rest);
        else target.transform.SetLocalScale(e.rest);
    }
}

}  // namespace Engine
