#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace Engine {

class TweenRunner;

enum class Axis : std::uint8_t { X, Y, Z };
enum class Space : std::uint8_t { World, Local };
// Straight segments between the points, or a smooth curve through them.
enum class PathType : std::uint8_t { Linear, CatmullRom };
// Restart jumps back to the start value; Yoyo plays back and forth.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// A small value handle to a tween (slot + generation in its runner). Copy it freely;
// once the tween has finished, was killed or lost its target, every query answers
// "not active" and every command does nothing. Valid as long as its runtime lives.
// The setters return the handle so a tween can be set up in one expression:
//   TweenMove(t, {0, 1, 0}, 0.5f).SetEase(Ease::OutCubic).OnComplete([] { ... });
class Tween {
public:
    Tween() = default;

    // Exists: created and neither finished nor killed (paused tweens are active).
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // The end value is an offset from the value the tween starts with.
    Tween& SetRelative(bool relative = true);
    // Starts from this value instead of the current one (euler degrees for rotations).
    Tween& From(glm::vec3 value);
    // count plays in all (-1: forever); the completion callback fires after the last.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    // The callbacks of this tween never run once owner is destroyed (a path tween owned
    // by a destroyed component also stops at its next report).
    Tween& SetOwner(const Component& owner);
    // Path tweens: index of each point reached (0 = the start, then 1..waypoint count).
    Tween& OnWaypointChange(std::function<void(int)> fn);

    Tween& Pause();
    Tween& Play();
    Tween& TogglePause();
    // Removes the tween; with complete it first jumps to the end value and fires the completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Sequences: members play one after another, each taking its start values when it
    // starts. Appending takes the member out of independent play.
    Tween& Append(Tween member);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> fn);

    float Duration() const;
    // Seconds played in the current loop (negative while the delay runs).
    float Elapsed() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.runner_ == b.runner_ && a.slot_ == b.slot_ && a.gen_ == b.gen_;
    }

private:
    friend class TweenRunner;
    friend class TweenTargetLink;
    Tween(TweenRunner* r, std::uint32_t slot, std::uint32_t gen) : runner_(r), slot_(slot), gen_(gen) {}

    TweenRunner* runner_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

// Advances every playing tween once per frame in the tweens phase, where completion and
// waypoint callbacks fire. A tween created during that phase starts in the next frame;
// one created earlier in a frame takes that frame's full step. A duration of 0 lands on
// the next tween update. Tweens on one property run side by side: each writes its own
// value every frame, in creation order, so the one created last wins that frame.
// A tween whose target object is destroyed stops silently (no completion).
class TweenRunner {
public:
    explicit TweenRunner(Runtime& runtime);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner& Of(Runtime& runtime) { return runtime.Service<TweenRunner>(); }
    static TweenRunner& For(const Transform& target);

    Tween Move(Transform& target, glm::vec3 to, float duration, Space space = Space::World);
    Tween MoveAxis(Transform& target, Axis axis, float to, float duration, Space space = Space::World);
    // Euler degrees; turns the shortest way to the end orientation.
    Tween Rotate(Transform& target, glm::vec3 eulerTo, float duration, Space space = Space::World);
    Tween Scale(Transform& target, glm::vec3 to, float duration);
    // Bounces the local scale out along punch and back, ending where it started.
    Tween PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
    // Shakes the local scale by up to strength per axis, ending where it started. randomness
    // (0..180 degrees) is how far each swing may turn away from straight back.
    Tween ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                     float randomness = 90.f, bool fadeOut = true);
    // Moves the world position from where it is at the start through the waypoints (world
    // positions) at constant speed along the curve, eased over the duration.
    Tween Path(Transform& target, const std::vector<glm::vec3>& waypoints, float duration,
               PathType type = PathType::CatmullRom);
    Tween Sequence();
    // A target-less tween that only waits and completes (a timer).
    Tween Interval(float seconds);

    // Kills every tween of target; returns how many.
    int KillTweensOf(const Transform& target, bool complete = false);
    int ActiveCount() const;

    // One tween update; the runtime's tweens phase calls it with the frame's step.
    void Step(float dt);

private:
    friend class Tween;
    friend class TweenTargetLink;

    enum Kind : std::uint8_t {
        kNone, kMove, kMoveLocal, kMoveAxis, kMoveAxisLocal, kRotate, kRotateLocal, kScale,
        kPunch, kShake, kPath, kSequence,
    };
    enum Flag : std::uint8_t {
        fPlaying = 1, fStarted = 2, fRelative = 4, fNested = 8, fDead = 16, fHasFrom = 32,
        fYoyo = 64, fBackward = 128,
    };

    // Hot per-tween state, contiguous; plain tweens need nothing else to advance.
    struct State {
        Transform* target;
        float time;       // seconds into the current play, from -delay upward
        float duration;
        // Vectors in xyz, rotations as quaternions (x, y, z, w). The w of vector kinds holds
        // their parameters: punch vibrato in from.w, elasticity in to.w; shake randomness in to.w.
        glm::vec4 from;
        glm::vec4 to;
        std::uint32_t slot;
        std::uint32_t extra;  // index of the side data of paths, shakes and sequences
        std::int16_t loops;   // plays in all; -1 forever
        std::int16_t played;
        std::uint8_t flags;
        Kind kind;
        Ease ease;
        std::uint8_t axis;
    };
    static_assert(sizeof(State) <= 64, "one cache line per tween");
    struct Slot {
        std::uint32_t gen = 1;
        std::uint32_t dense = 0;
        bool live = false;
        std::function<void()> onComplete;
        std::function<void(int)> onWaypoint;
        std::weak_ptr<void> owner;  // empty: no owner
    };
    static bool OwnerGone(const Slot& s) {
        std::weak_ptr<void> none;
        return (s.owner.owner_before(none) || none.owner_before(s.owner)) && s.owner.expired();
    }
    struct PathData {
        std::vector<glm::vec3> points;   // start, then the waypoints
        std::vector<float> cum;          // arc length at each point
        std::vector<float> samples;      // curve: arc length at each sample of each segment
        PathType type = PathType::Linear;
        int nextReport = 0;
    };
    struct ShakeData {
        std::vector<glm::vec3> offsets;  // the swings, then zero
        std::uint32_t seed = 0;
        bool fadeOut = true;
    };
    struct SeqData {
        std::vector<std::uint32_t> members;  // slots
        std::vector<std::uint32_t> gens;
        std::size_t current = 0;
    };

    Tween Create(Kind kind, Transform* target, float duration, glm::vec4 to);
    State* Find(std::uint32_t slot, std::uint32_t gen);
    const State* Find(std::uint32_t slot, std::uint32_t gen) const;
    // Advances one tween by dt; returns the unused part of dt when it finished, else -1.
    float Advance(std::uint32_t index, float dt);
    void Begin(std::uint32_t index);
    void Apply(State& s, float t);
    // Path tweens: moves along and reports the points passed; false when a report stopped it.
    bool AdvancePath(std::uint32_t index, float previousTime, float t);
    void Finish(std::uint32_t index, bool fireCallback);
    void Kill(std::uint32_t index, bool complete);
    void Compact();
    void LinkTarget(Transform& target, Tween t);

    Runtime& runtime_;
    Runtime::HookId hook_;
    std::vector<State> states_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<PathData> paths_;
    std::vector<std::uint32_t> freePaths_;
    std::vector<ShakeData> shakes_;
    std::vector<std::uint32_t> freeShakes_;
    std::vector<SeqData> seqs_;
    std::vector<std::uint32_t> freeSeqs_;
    std::uint32_t nextSeed_ = 0x9e3779b9u;
    bool stepping_ = false;
    bool anyDead_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Shorthands on the target's runtime.
inline Tween TweenMove(Transform& t, glm::vec3 to, float duration) { return TweenRunner::For(t).Move(t, to, duration); }
inline Tween TweenLocalMove(Transform& t, glm::vec3 to, float duration) {
    return TweenRunner::For(t).Move(t, to, duration, Space::Local);
}
inline Tween TweenMoveAxis(Transform& t, Axis axis, float to, float duration) {
    return TweenRunner::For(t).MoveAxis(t, axis, to, duration);
}
inline Tween TweenLocalMoveAxis(Transform& t, Axis axis, float to, float duration) {
    return TweenRunner::For(t).MoveAxis(t, axis, to, duration, Space::Local);
}
inline Tween TweenRotate(Transform& t, glm::vec3 eulerTo, float duration) {
    return TweenRunner::For(t).Rotate(t, eulerTo, duration);
}
inline Tween TweenLocalRotate(Transform& t, glm::vec3 eulerTo, float duration) {
    return TweenRunner::For(t).Rotate(t, eulerTo, duration, Space::Local);
}
inline Tween TweenScale(Transform& t, glm::vec3 to, float duration) { return TweenRunner::For(t).Scale(t, to, duration); }
inline Tween TweenPunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f) {
    return TweenRunner::For(t).PunchScale(t, punch, duration, vibrato, elasticity);
}
inline Tween TweenShakeScale(Transform& t, float duration, float strength = 1.f, int vibrato = 10,
                             float randomness = 90.f, bool fadeOut = true) {
    return TweenRunner::For(t).ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
inline Tween TweenMovePath(Transform& t, const std::vector<glm::vec3>& waypoints, float duration,
                       PathType type = PathType::CatmullRom) {
    return TweenRunner::For(t).Path(t, waypoints, duration, type);
}
inline Tween TweenSequence(Runtime& runtime) { return TweenRunner::Of(runtime).Sequence(); }

}  // namespace Engine
