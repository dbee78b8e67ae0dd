/*
 * Animates transforms over time. A runner method creates a tween, the returned handle configures
 * it, and Step, hooked into the frame, moves it on until Finish marks it dead. A handle holds a
 * slot and a generation; the slot leads to a State in the packed states_ array, while paths,
 * shakes and sequences keep their larger data in pools indexed by State::extra. Callbacks may
 * create or kill tweens and so move these arrays, which is why code looks its state up again after
 * one has run. Compact removes dead states once a step is over.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

constexpr float kTimeTolerance = 1e-4f;  // the same tolerance the timed waits use
constexpr int kCurveSamples = 16;        // arc-length samples per curve segment
constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kNoExtra = 0xffffffffu;

glm::vec4 Vec4(glm::vec3 v) { return {v, 0.f}; }
glm::vec3 Vec3(glm::vec4 v) { return {v.x, v.y, v.z}; }
glm::vec4 QuatToVec4(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first, while the packed vector keeps it last.
glm::quat Vec4ToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

float PunchCurve(float t, float vibrato, float elasticity) {
    // Exactly 0 at both ends, so the target returns to its starting value without rounding error.
    if (t <= 0.f || t >= 1.f) return 0.f;
    // vibrato swings after the first push; negative swings shrink with the elasticity.
    float halfSwings = std::max(1.f, vibrato) + 1.f;
    // A vibrato of 10 gives 11 half swings. The first peaks at t = 1/22 with about 0.95 of the
    // punch, since the factor 1 - t below fades the whole curve out.
    float s = std::sin(kPi * halfSwings * t);
    // An elasticity of 0 removes the swings to the other side; 1 keeps them at full size.
    if (s < 0.f) s *= elasticity;
    return s * (1.f - t);
}

// A xorshift generator: a state of 0 would stay 0, so seeds must be non-zero.
std::uint32_t NextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
// Uses the upper 24 bits, as many as a float holds exactly, so the result is at least 0 and always
// below 1.
float Random01(std::uint32_t& state) { return (NextRandom(state) >> 8) * (1.f / 16777216.f); }

glm::vec3 RandomUnit(std::uint32_t& state) {
    for (int i = 0; i < 16; ++i) {
        glm::vec3 v(Random01(state) * 2.f - 1.f, Random01(state) * 2.f - 1.f, Random01(state) * 2.f - 1.f);
        float len = glm::length(v);
        // Points of the cube outside the unit sphere are thrown away, otherwise directions towards
        // the corners would come up more often. Very short vectors are dropped too, as dividing by
        // them would magnify rounding. After 16 misses the result is straight up.
        if (len > 0.1f && len <= 1.f) return v / len;
    }
    return {0.f, 1.f, 0.f};
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the direction at those ends.
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

// The four control points of curve segment j (from point j to j + 1); the ends are mirrored.
void Controls(const std::vector<glm::vec3>& p, int j, glm::vec3& a, glm::vec3& b, glm::vec3& c, glm::vec3& d) {
    const int n = static_cast<int>(p.size()) - 1;
    b = p[j];
    c = p[j + 1];
    // With no point before the first, one is mirrored: b = 0 and c = 3 on an axis give a = -3. The
    // curve then leaves its end heading straight for the neighbour.
    a = j > 0 ? p[j - 1] : 2.f * b - c;
    d = j + 2 <= n ? p[j + 2] : 2.f * c - b;
}

}  // namespace

// Lives on every object that has been a tween target: when the object's storage goes,
// its tweens are killed before anything could touch the freed transform.
class TweenTargetLink : public Component {
public:
    TweenTargetLink(TweenRunner& runner, std::weak_ptr<int> alive) : runner_(&runner), alive_(std::move(alive)) {}
    ~TweenTargetLink() override {
        // The token expires when the runner is destroyed first. runner_ then points to freed
        // memory and must not be used.
        if (alive_.expired()) return;
        // Killed without completing, because completing would write to the transform that is going
        // away.
        for (const Tween& t : tweens_)
            if (TweenRunner::State* s = runner_->Find(t.slot_, t.gen_))
                runner_->Kill(static_cast<std::uint32_t>(s - runner_->states_.data()), false);
    }
    void Add(Tween t) {
        // Finished handles are cleared only when the list reaches its limit, which keeps adding
        // cheap. With 16 handles of which 10 are active, 6 are dropped and the next clearing waits
        // for 20.
        if (tweens_.size() >= pruneAt_) {
            tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& x) { return !x.IsActive(); }),
                          tweens_.end());
            pruneAt_ = std::max<std::size_t>(16, tweens_.size() * 2);
        }
        tweens_.push_back(t);
    }
    bool Serves(const TweenRunner* r) const { return r == runner_; }

protected:
    // Only its destruction matters: leave the per-frame lists once started.
    void OnStart() override { SetEnabled(false); }

private:
    TweenRunner* runner_;
    std::weak_ptr<int> alive_;
    std::vector<Tween> tweens_;
    std::size_t pruneAt_ = 16;
};

// ---------------------------------------------------------------- handle

bool Tween::IsActive() const { return runner_ && runner_->Find(slot_, gen_); }

// Looks only at the flag, so it is also true during a delay and for a sequence member still
// waiting its turn.
bool Tween::IsPlaying() const {
    const TweenRunner::State* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    return s && (s->flags & TweenRunner::fPlaying);
}

Tween& Tween::SetEase(Ease ease) {
    // Takes effect even in the middle of a play, where the value jumps to the new curve. Punch and
    // shake ignore the easing.
    if (auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    // A delay is stored as negative time: 2 seconds start the clock at -2, and the tween begins
    // when it reaches 0. Once started, time is the position within the play, so a later call is
    // ignored.
    if (s && !(s->flags & TweenRunner::fStarted)) s->time = -std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    // Begin resolves the relative flag into an absolute end value once, so changing it afterwards
    // would have no meaning.
    if (s && !(s->flags & TweenRunner::fStarted)) {
        if (relative) s->flags |= TweenRunner::fRelative;
        else s->flags &= ~TweenRunner::fRelative;
    }
    return *this;
}

Tween& Tween::From(glm::vec3 value) {
    auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    if (s && !(s->flags & TweenRunner::fStarted)) {
        // An axis tween later reads its start from the x component, whichever axis it moves.
        s->from = Vec4(value);
        s->flags |= TweenRunner::fHasFrom;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr) {
        if (s->kind == TweenRunner::kSequence) return *this;  // sequences play once
        // A negative count means endless and is kept as -1; 0 becomes a single play. The upper
        // limit is what the 16-bit field can hold.
        s->loops = static_cast<std::int16_t>(count < 0 ? -1 : std::clamp(count, 1, 32767));
        if (type == LoopType::Yoyo) s->flags |= TweenRunner::fYoyo;
        else s->flags &= ~TweenRunner::fYoyo;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // Kept in the slot, whose index stays the same while states_ is compacted. A second call
    // replaces the first callback.
    if (runner_ && runner_->Find(slot_, gen_)) runner_->slots_[slot_].onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetOwner(const Component& owner) {
    if (runner_ && runner_->Find(slot_, gen_)) runner_->slots_[slot_].owner = owner.LifeToken();
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> fn) {
    if (runner_ && runner_->Find(slot_, gen_)) runner_->slots_[slot_].onWaypoint = std::move(fn);
    return *this;
}

Tween& Tween::Pause() {
    if (auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr) s->flags &= ~TweenRunner::fPlaying;
    return *this;
}

Tween& Tween::Play() {
    if (auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr) s->flags |= TweenRunner::fPlaying;
    return *this;
}

Tween& Tween::TogglePause() {
    if (auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr) s->flags ^= TweenRunner::fPlaying;
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr)
        runner_->Kill(static_cast<std::uint32_t>(s - runner_->states_.data()), complete);
}

Tween& Tween::Append(Tween member) {
    auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    // The call quietly does nothing for a handle that is not a live sequence, for a member of
    // another runner, and for the sequence itself.
    if (!s || s->kind != TweenRunner::kSequence || member.runner_ != runner_ || member == *this) return *this;
    auto* m = runner_->Find(member.slot_, member.gen_);
    if (!m || (m->flags & TweenRunner::fNested)) return *this;
    // From here on Step passes the member over and only the sequence advances it. This is also why
    // a tween can belong to one sequence only.
    m->flags |= TweenRunner::fNested;
    auto& q = runner_->seqs_[s->extra];
    // The generation is stored with the slot, so that a member killed early is not confused with a
    // later tween reusing its slot.
    q.members.push_back(member.slot_);
    q.gens.push_back(member.gen_);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    // Interval creates a tween and may move states_, so no State pointer is held across it; Append
    // looks both tweens up again.
    if (runner_ && runner_->Find(slot_, gen_)) Append(runner_->Interval(seconds));
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> fn) {
    // A callback is an interval of no length. It completes as soon as the sequence reaches it and
    // passes the frame's remaining time on to the next member.
    if (runner_ && runner_->Find(slot_, gen_)) Append(runner_->Interval(0.f).OnComplete(std::move(fn)));
    return *this;
}

float Tween::Duration() const {
    const auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    // The length of a single play, without delay or loops.
    return s ? s->duration : 0.f;
}

float Tween::Elapsed() const {
    const auto* s = runner_ ? runner_->Find(slot_, gen_) : nullptr;
    // Negative while a delay runs, and counted afresh in each loop.
    return s ? s->time : 0.f;
}

// ---------------------------------------------------------------- runner

TweenRunner::TweenRunner(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddHook(FramePhase::Tweens, [this] { Step(runtime_.DeltaTime()); });
}

TweenRunner::~TweenRunner() {
    // Expires the token held by the links on target objects, so links that outlive the runner do
    // not call into it.
    alive_.reset();
    runtime_.RemoveHook(hook_);
}

TweenRunner& TweenRunner::For(const Transform& target) { return Of(target.Object().GetRuntime()); }

TweenRunner::State* TweenRunner::Find(std::uint32_t slot, std::uint32_t gen) {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    // Finish raises the generation, so handles to an ended tween stop matching even after the slot
    // is reused. The pointer is good only until Create or Compact changes states_.
    return s.live && s.gen == gen ? &states_[s.dense] : nullptr;
}

const TweenRunner::State* TweenRunner::Find(std::uint32_t slot, std::uint32_t gen) const {
    return const_cast<TweenRunner*>(this)->Find(slot, gen);
}

Tween TweenRunner::Create(Kind kind, Transform* target, float duration, glm::vec4 to) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        freeSlots_.reserve(slots_.capacity());  // freeing slots later never allocates
    }
    Slot& sl = slots_[slot];
    sl.live = true;
    // The index the new state gets from the push_back below.
    sl.dense = static_cast<std::uint32_t>(states_.size());
    sl.onComplete = nullptr;
    sl.onWaypoint = nullptr;
    sl.owner.reset();

    State s{};
    s.target = target;
    s.time = 0.f;
    // Negative, infinite and NaN durations all become 0, which completes the tween at its first
    // advance.
    s.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    s.to = to;
    s.slot = slot;
    s.extra = kNoExtra;
    s.loops = 1;
    s.played = 0;
    s.flags = fPlaying;
    s.kind = kind;
    s.ease = kDefaultEase;
    s.axis = 0;
    // This can move the array, so State pointers taken earlier are stale. Callers that need more
    // fields use states_.back(), which is the new tween.
    states_.push_back(s);

    Tween t(this, slot, sl.gen);
    if (target) LinkTarget(*target, t);
    return t;
}

void TweenRunner::LinkTarget(Transform& target, Tween t) {
    SceneObject& o = target.Object();
    TweenTargetLink* link = nullptr;
    // An object carries one link per runner, reused by later tweens on it.
    for (auto* l : o.GetComponents<TweenTargetLink>())
        if (l->Serves(this)) link = l;
    if (!link) link = o.AddComponent<TweenTargetLink>(*this, alive_);
    link->Add(t);
}

Tween TweenRunner::Move(Transform& target, glm::vec3 to, float duration, Space space) {
    return Create(space == Space::World ? kMove : kMoveLocal, &target, duration, Vec4(to));
}

Tween TweenRunner::MoveAxis(Transform& target, Axis axis, float to, float duration, Space space) {
    // The end value sits in x for each of the axes; the axis itself is stored apart.
    Tween t = Create(space == Space::World ? kMoveAxis : kMoveAxisLocal, &target, duration, glm::vec4(to, 0, 0, 0));
    states_.back().axis = static_cast<std::uint8_t>(axis);
    return t;
}

Tween TweenRunner::Rotate(Transform& target, glm::vec3 eulerTo, float duration, Space space) {
    return Create(space == Space::World ? kRotate : kRotateLocal, &target, duration, Vec4(eulerTo));
}

Tween TweenRunner::Scale(Transform& target, glm::vec3 to, float duration) {
    return Create(kScale, &target, duration, Vec4(to));
}

Tween TweenRunner::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Tween t = Create(kPunch, &target, duration, Vec4(punch));
    State& s = states_.back();
    // The unused w components carry the two settings: from.w the vibrato and to.w the elasticity.
    // Begin fills in the starting scale but must keep from.w.
    s.from.w = static_cast<float>(std::max(0, vibrato));
    s.to.w = std::clamp(elasticity, 0.f, 1.f);
    s.ease = Ease::Linear;
    return t;
}

Tween TweenRunner::ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    Tween t = Create(kShake, &target, duration, Vec4(strength));
    std::uint32_t e;
    if (!freeShakes_.empty()) {
        e = freeShakes_.back();
        freeShakes_.pop_back();
    } else {
        e = static_cast<std::uint32_t>(shakes_.size());
        shakes_.emplace_back();
        freeShakes_.reserve(shakes_.capacity());
    }
    ShakeData& d = shakes_[e];
    // Swings follow from the rate and the length: a vibrato of 10 over 0.5 seconds gives 5. There
    // is at least one, which keeps the later division by the number of swings valid.
    int swings = std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * states_.back().duration)));
    // One entry more than there are swings, for the closing zero that brings the scale back to its
    // start.
    d.offsets.assign(static_cast<std::size_t>(swings) + 1, glm::vec3(0.f));
    nextSeed_ = nextSeed_ * 1664525u + 1013904223u;
    // Setting the lowest bit keeps the seed from being 0, which the generator could not leave.
    d.seed = nextSeed_ | 1u;
    d.fadeOut = fadeOut;
    State& s = states_.back();
    s.extra = e;
    s.to.w = std::clamp(randomness, 0.f, 180.f);
    s.ease = Ease::Linear;
    return t;
}

Tween TweenRunner::Path(Transform& target, const std::vector<glm::vec3>& waypoints, float duration, PathType type) {
    Tween t = Create(kPath, &target, duration, glm::vec4(0.f));
    std::uint32_t e;
    if (!freePaths_.empty()) {
        e = freePaths_.back();
        freePaths_.pop_back();
    } else {
        e = static_cast<std::uint32_t>(paths_.size());
        paths_.emplace_back();
        freePaths_.reserve(paths_.capacity());
    }
    PathData& p = paths_[e];
    const std::size_t n = waypoints.size();
    // Index 0 is kept free for the position the target has when the path begins, so waypoint i
    // lies at index i + 1. With no waypoints that start is the only point and the target stays
    // there.
    p.points.resize(n + 1);
    std::copy(waypoints.begin(), waypoints.end(), p.points.begin() + 1);
    p.cum.assign(n + 1, 0.f);
    p.type = n >= 2 ? type : PathType::Linear;  // one segment is straight either way
    // A curved path needs 17 distances per segment, both ends included: 3 waypoints take 51
    // floats.
    p.samples.assign(p.type == PathType::CatmullRom ? n * (kCurveSamples + 1) : 0, 0.f);
    p.nextReport = 0;
    states_.back().extra = e;
    return t;
}

Tween TweenRunner::Sequence() {
    Tween t = Create(kSequence, nullptr, 0.f, glm::vec4(0.f));
    std::uint32_t e;
    if (!freeSeqs_.empty()) {
        e = freeSeqs_.back();
        freeSeqs_.pop_back();
    } else {
        e = static_cast<std::uint32_t>(seqs_.size());
        seqs_.emplace_back();
        freeSeqs_.reserve(seqs_.capacity());
    }
    // A reused entry still holds the members of the sequence that had it before.
    seqs_[e].members.clear();
    seqs_[e].gens.clear();
    seqs_[e].current = 0;
    states_.back().extra = e;
    return t;
}

Tween TweenRunner::Interval(float seconds) {
    Tween t = Create(kNone, nullptr, seconds, glm::vec4(0.f));
    states_.back().ease = Ease::Linear;
    return t;
}

int TweenRunner::KillTweensOf(const Transform& target, bool complete) {
    int n = 0;
    // The size is read again each time round because completing can run callbacks that add tweens;
    // new ones on the same target are killed as well. Kill does not compact, so the indices hold.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].target != &target || (states_[i].flags & fDead)) continue;
        Kill(static_cast<std::uint32_t>(i), complete);
        ++n;
    }
    return n;
}

int TweenRunner::ActiveCount() const {
    int n = 0;
    // Dead states stay in the array until the next Compact and must not be counted.
    for (const State& s : states_)
        if (!(s.flags & fDead)) ++n;
    return n;
}

void TweenRunner::Step(float dt) {
    stepping_ = true;
    const std::size_t n = states_.size();  // tweens created from here on start next frame
    for (std::size_t i = 0; i < n; ++i) {
        State& s = states_[i];
        const std::uint8_t f = s.flags;
        // Must be playing and neither nested nor dead, tested with one mask. Nested tweens are
        // left to their sequence.
        if ((f & (fPlaying | fNested | fDead)) != fPlaying) continue;
        // A started property tween in the middle of a play: no callback can fire this frame.
        if ((f & fStarted) && s.kind < kPath) {
            const float next = s.time + dt;
            // Only a step that stays clear of the end is handled here. Otherwise s.time is left as
            // it was, because Advance adds dt itself.
            if (next < s.duration - kTimeTolerance) {
                s.time = next;
                float t = next / s.duration;
                if (f & fBackward) t = 1.f - t;
                if (s.kind == kMove || s.kind == kMoveLocal) {  // the common case, kept inline
                    const glm::vec3 from = Vec3(s.from);
                    const glm::vec3 p = from + (Vec3(s.to) - from) * Evaluate(s.ease, t);
                    if (s.kind == kMove) s.target->SetPosition(p);
                    else s.target->SetLocalPosition(p);
                } else {
                    Apply(s, t);
                }
                continue;
            }
        }
        // Passed by index, as callbacks run from here may add tweens and move the array, leaving s
        // invalid.
        Advance(static_cast<std::uint32_t>(i), dt);
    }
    stepping_ = false;
    // Compacting inside the loop would shift states under the index. Tweens killed between steps
    // also wait for this point.
    if (anyDead_) Compact();
}

void TweenRunner::Begin(std::uint32_t index) {
    State& s = states_[index];
    // Runs once per tween, after its delay, so the start value is what the target has at that
    // moment. A second run would add relative values twice and read quaternions as Euler angles.
    s.flags |= fStarted;
    Transform* t = s.target;
    const bool rel = s.flags & fRelative;
    const bool hasFrom = s.flags & fHasFrom;
    switch (s.kind) {
    case kMove:
    case kMoveLocal:
    case kScale: {
        glm::vec3 cur = s.kind == kMove ? t->Position() : s.kind == kMoveLocal ? t->LocalPosition() : t->LocalScale();
        glm::vec3 from = hasFrom ? Vec3(s.from) : cur;
        s.from = Vec4(from);
        // Turns the offset into an end value: from 2 with a relative 5 ends at 7.
        if (rel) s.to = Vec4(from + Vec3(s.to));
        break;
    }
    case kMoveAxis:
    case kMoveAxisLocal: {
        glm::vec3 cur = s.kind == kMoveAxis ? t->Position() : t->LocalPosition();
        float from = hasFrom ? s.from.x : cur[s.axis];
        s.from.x = from;
        if (rel) s.to.x += from;
        break;
    }
    case kRotate:
    case kRotateLocal: {
        glm::quat from = hasFrom ? EulerToQuat(Vec3(s.from)) : s.kind == kRotate ? t->Rotation() : t->LocalRotation();
        // A relative rotation adds Euler angles rather than multiplying orientations. Both ends
        // are stored as quaternions afterwards, so from and to change meaning here.
        glm::quat to = rel ? EulerToQuat(QuatToEuler(from) + Vec3(s.to)) : EulerToQuat(Vec3(s.to));
        s.from = QuatToVec4(glm::normalize(from));
        s.to = QuatToVec4(glm::normalize(to));
        break;
    }
    // The vibrato in from.w is carried over.
    case kPunch: s.from = glm::vec4(t->LocalScale(), s.from.w); break;
    case kShake: {
        s.from = Vec4(t->LocalScale());
        ShakeData& d = shakes_[s.extra];
        const std::size_t swings = d.offsets.size() - 1;
        std::uint32_t rng = d.seed;
        glm::vec3 dir = RandomUnit(rng);
        const float spread = glm::radians(s.to.w);
        for (std::size_t j = 0; j < swings; ++j) {
            if (j > 0) {
                // Swing back, turned away from straight back by up to the randomness.
                glm::vec3 back = -dir;
                // The cross product gives a random axis at right angles to the way back, and
                // turning about it tilts the swing by exactly the angle. If both vectors are
                // nearly parallel there is no usable axis and the swing goes straight back.
                glm::vec3 axis = glm::cross(back, RandomUnit(rng));
                float len = glm::length(axis);
                float angle = (Random01(rng) * 2.f - 1.f) * spread;
                dir = len > 1e-4f ? glm::angleAxis(angle, axis / len) * back : back;
            }
            // With fade-out, 5 swings get the strengths 1, 0.8, 0.6, 0.4 and 0.2.
            float amp = d.fadeOut ? 1.f - static_cast<float>(j) / static_cast<float>(swings) : 1.f;
            d.offsets[j] = Vec3(s.to) * dir * amp;
        }
        d.offsets[swings] = glm::vec3(0.f);
        break;
    }
    case kPath: {
        PathData& p = paths_[s.extra];
        p.points[0] = t->Position();
        p.nextReport = 0;
        const int n = static_cast<int>(p.points.size()) - 1;
        p.cum[0] = 0.f;
        for (int j = 0; j < n; ++j) {
            float len = 0.f;
            if (p.type == PathType::Linear) {
                len = glm::distance(p.points[j], p.points[j + 1]);
            } else {
                glm::vec3 a, b, c, d;
                Controls(p.points, j, a, b, c, d);
                // Each segment has its own row. Entry k is the distance from the start of the
                // whole path to the point at k/16 of the segment, summed over short straight
                // pieces.
                float* row = &p.samples[static_cast<std::size_t>(j) * (kCurveSamples + 1)];
                row[0] = p.cum[j];
                glm::vec3 prev = b;
                for (int k = 1; k <= kCurveSamples; ++k) {
                    glm::vec3 q = CatmullRom(a, b, c, d, static_cast<float>(k) / kCurveSamples);
                    len += glm::distance(prev, q);
                    row[k] = p.cum[j] + len;
                    prev = q;
                }
            }
            // cum holds the distance at which each point lies: segments of length 3 and 4 give 0,
            // 3, 7.
            p.cum[j + 1] = p.cum[j] + len;
        }
        break;
    }
    case kNone:
    case kSequence: break;
    }
}

// t is the fraction of the play with direction already applied: a backward play passes it falling
// from 1 to 0. Easing happens here, and mix extrapolates, so the back curves can pass beyond both
// ends.
void TweenRunner::Apply(State& s, float t) {
    Transform* tr = s.target;
    switch (s.kind) {
    case kMove: tr->SetPosition(glm::mix(Vec3(s.from), Vec3(s.to), Evaluate(s.ease, t))); break;
    case kMoveLocal: tr->SetLocalPosition(glm::mix(Vec3(s.from), Vec3(s.to), Evaluate(s.ease, t))); break;
    case kMoveAxis: {
        // Reads the position afresh and changes one component, so tweens on different axes of one
        // target can run together.
        glm::vec3 p = tr->Position();
        p[s.axis] = s.from.x + (s.to.x - s.from.x) * Evaluate(s.ease, t);
        tr->SetPosition(p);
        break;
    }
    case kMoveAxisLocal: {
        glm::vec3 p = tr->LocalPosition();
        p[s.axis] = s.from.x + (s.to.x - s.from.x) * Evaluate(s.ease, t);
        tr->SetLocalPosition(p);
        break;
    }
    case kRotate:
    case kRotateLocal: {
        // slerp turns through the shorter arc between the two orientations.
        glm::quat q = t >= 1.f ? Vec4ToQuat(s.to) : glm::slerp(Vec4ToQuat(s.from), Vec4ToQuat(s.to), Evaluate(s.ease, t));
        if (s.kind == kRotate) tr->SetRotation(q);
        else tr->SetLocalRotation(q);
        break;
    }
    case kScale: tr->SetLocalScale(glm::mix(Vec3(s.from), Vec3(s.to), Evaluate(s.ease, t))); break;
    case kPunch: tr->SetLocalScale(Vec3(s.from) + Vec3(s.to) * PunchCurve(t, s.from.w, s.to.w)); break;
    case kShake: {
        const ShakeData& d = shakes_[s.extra];
        const std::size_t keys = d.offsets.size();  // swings + the final zero
        // Spreads the play evenly over the keys, the first blending in from zero. With 5 swings
        // there are 6 keys: t = 0.25 gives x = 1.5, halfway from offset 0 to offset 1.
        float x = std::clamp(t, 0.f, 1.f) * static_cast<float>(keys);
        // At t = 1, x equals the number of keys, one past the last index, hence the cap.
        std::size_t j = std::min(static_cast<std::size_t>(x), keys - 1);
        float frac = std::min(1.f, x - static_cast<float>(j));
        glm::vec3 prev = j == 0 ? glm::vec3(0.f) : d.offsets[j - 1];
        tr->SetLocalScale(Vec3(s.from) + glm::mix(prev, d.offsets[j], t >= 1.f ? 1.f : frac));
        break;
    }
    case kPath:
    case kNone:
    case kSequence: break;
    }
}

namespace {
glm::vec3 PointAt(const std::vector<glm::vec3>& pts, const std::vector<float>& cum, const std::vector<float>& samples,
                  PathType type, float dist) {
    const int n = static_cast<int>(pts.size()) - 1;
    if (n <= 0) return pts[0];
    // Finds the last point at or before dist. With cum 0, 3, 7 a dist of 4 gives segment 1; a dist
    // of 7 would give 2 and is clamped back to the last segment, 1.
    int j = static_cast<int>(std::upper_bound(cum.begin(), cum.end(), dist) - cum.begin()) - 1;
    j = std::clamp(j, 0, n - 1);
    float seg = cum[j + 1] - cum[j];
    // Two equal points in a row make a segment without length, which must not be divided by.
    if (seg <= 0.f) return dist > cum[j] ? pts[j + 1] : pts[j];
    if (type == PathType::Linear) {
        float u = std::clamp((dist - cum[j]) / seg, 0.f, 1.f);
        return glm::mix(pts[j], pts[j + 1], u);
    }
    const float* row = &samples[static_cast<std::size_t>(j) * (kCurveSamples + 1)];
    // Finds the sampled piece that contains dist and the share f within it. k = 4 and f = 0.5 give
    // the curve parameter 4.5/16, so movement follows distance along the curve and not the uneven
    // curve parameter.
    int k = 0;
    while (k < kCurveSamples - 1 && row[k + 1] < dist) ++k;
    float span = row[k + 1] - row[k];
    float f = span > 0.f ? std::clamp((dist - row[k]) / span, 0.f, 1.f) : 0.f;
    glm::vec3 a, b, c, d;
    Controls(pts, j, a, b, c, d);
    return CatmullRom(a, b, c, d, (static_cast<float>(k) + f) / kCurveSamples);
}
}  // namespace

// Reports the points passed since the last call, then moves the target. False means that a report
// ended or paused the tween, and the caller must leave its state alone.
bool TweenRunner::AdvancePath(std::uint32_t index, float previousTime, float t) {
    State* s = &states_[index];
    const std::uint32_t e = s->extra;
    const std::uint32_t slot = s->slot;
    const std::uint32_t gen = slots_[slot].gen;
    auto distanceAt = [this, e](Ease ease, float u) {
        // Clamped after easing as well, so an overshooting curve stops at the ends of the path.
        // paths_ is indexed on each call because a callback may add a path and move the pool.
        return std::clamp(Evaluate(ease, std::clamp(u, 0.f, 1.f)), 0.f, 1.f) * paths_[e].cum.back();
    };
    const float dist = distanceAt(s->ease, t);
    const int last = static_cast<int>(paths_[e].points.size()) - 1;
    // Grows with the path length, so rounding in the summed distances cannot hold back the report
    // of the last point.
    const float eps = 1e-5f * std::max(1.f, paths_[e].cum.back());

    if (!(s->flags & fBackward)) {
        // A long frame can pass several points, which are reported in order. The first is index 0,
        // the starting position. Backward plays report nothing.
        while (paths_[e].nextReport <= last && paths_[e].cum[paths_[e].nextReport] <= dist + eps) {
            const int reached = paths_[e].nextReport++;
            // The point still counts as passed, so a callback attached later hears only of the
            // points that follow.
            if (!slots_[slot].onWaypoint) continue;
            if (OwnerGone(slots_[slot])) {
                Finish(index, false);
                return false;
            }
            // Called from a local so the callback may replace or drop itself.
            std::function<void(int)> fn = std::move(slots_[slot].onWaypoint);
            // A moved-from std::function has an unspecified value; it must be empty so that the
            // test below can tell whether the callback installed a new one.
            slots_[slot].onWaypoint = nullptr;
            fn(reached);
            if (slots_[slot].live && slots_[slot].gen == gen && !slots_[slot].onWaypoint)
                slots_[slot].onWaypoint = std::move(fn);
            s = &states_[index];
            if (s->flags & fDead) return false;
            if (!(s->flags & fPlaying)) {
                // Paused by the report: hold at the point just reported, at the time it was reached,
                // and keep the rest of this frame's reports for when it plays again.
                const PathData& p = paths_[e];
                // Searches by halving for the moment within this frame when the point was reached.
                // For a linear 2 second tween over a length of 10, a point at distance 5 passed
                // between 0.98 and 1.03 is placed at about 1.0.
                float lo = std::max(0.f, std::min(previousTime, s->time));
                float hi = std::clamp(s->time, lo, std::max(lo, s->duration));
                for (int it = 0; it < 24 && s->duration > 0.f && hi - lo > 1e-6f; ++it) {
                    float mid = 0.5f * (lo + hi);
                    if (distanceAt(s->ease, mid / s->duration) + eps >= p.cum[reached]) hi = mid;
                    else lo = mid;
                }
                s->time = s->duration > 0.f ? hi : 0.f;
                s->target->SetPosition(p.points[reached]);
                return false;
            }
        }
    }
    const PathData& p = paths_[e];
    s->target->SetPosition(PointAt(p.points, p.cum, p.samples, p.type, dist));
    return true;
}

// Returns the time left over when the tween completes, or -1 when it is still running, waiting,
// paused or killed. A sequence uses the rest for its next member.
float TweenRunner::Advance(std::uint32_t index, float dt) {
    State* s = &states_[index];
    float previous = s->time;
    s->time += dt;
    if (s->time < -kTimeTolerance) return -1.f;
    bool justStarted = false;
    if (!(s->flags & fStarted)) {
        Begin(index);
        s = &states_[index];
        previous = 0.f;
        justStarted = true;
    }

    if (s->kind == kSequence) {
        // In the first frame only the part after the delay counts: a clock that went from -0.01 to
        // 0.006 hands 0.006 to the members.
        float budget = justStarted ? std::max(0.f, s->time) : dt;
        const std::uint32_t e = s->extra;
        // Goes on while members complete within the frame: with 0.016 to spend, one that needs
        // 0.006 leaves 0.010 for the next. seqs_ is indexed anew each time since callbacks may add
        // sequences.
        while (seqs_[e].current < seqs_[e].members.size()) {
            const std::size_t c = seqs_[e].current;
            State* m = Find(seqs_[e].members[c], seqs_[e].gens[c]);
            if (!m) {  // killed from outside: go on with the next member
                ++seqs_[e].current;
                continue;
            }
            // A paused member holds up the whole sequence.
            if (!(m->flags & fPlaying)) return -1.f;
            float left = Advance(static_cast<std::uint32_t>(m - states_.data()), budget);
            // The member's callback may have killed this sequence, which must then not go on or
            // complete.
            if (states_[index].flags & fDead) return -1.f;
            if (left < 0.f) return -1.f;
            budget = left;
            ++seqs_[e].current;
        }
        Finish(index, true);
        return budget;
    }

    const float d = s->duration;
    bool done = d <= 0.f || s->time >= d - kTimeTolerance;
    // With 3 loops, played values of 0 and 1 start another play and 2 lets the tween end. A zero
    // duration does not loop, whatever the count.
    if (done && d > 0.f && (s->loops < 0 || s->played + 1 < s->loops)) {
        // Not counted for endless loops, which could otherwise overflow the counter.
        if (s->loops > 0) ++s->played;
        // Time past the end carries into the next play, so looping does not drift: 1.01 of a 1
        // second play continues at 0.01.
        s->time = std::max(0.f, s->time - d);
        if (s->flags & fYoyo) s->flags ^= fBackward;
        if (s->kind == kPath) paths_[s->extra].nextReport = 0;
        previous = 0.f;
        done = false;
    }
    float t = done ? 1.f : std::clamp(s->time / d, 0.f, 1.f);
    if (s->flags & fBackward) t = 1.f - t;

    if (s->kind == kPath) {
        if (!AdvancePath(index, previous, t)) return -1.f;
        s = &states_[index];
    } else {
        Apply(*s, t);
    }
    if (!done) return -1.f;
    // Taken before Finish, whose callback may move the states.
    float left = std::max(0.f, s->time - d);
    Finish(index, true);
    return left;
}

void TweenRunner::Finish(std::uint32_t index, bool fireCallback) {
    State& s = states_[index];
    if (s.flags & fDead) return;
    // The state only gets marked; it stays in place so that indices in use by Step and Kill remain
    // valid.
    s.flags = static_cast<std::uint8_t>((s.flags | fDead) & ~fPlaying);
    anyDead_ = true;
    Slot& sl = slots_[s.slot];
    // The slot is given up before the callback runs, so inside it the tween's handles already read
    // as inactive.
    sl.live = false;
    ++sl.gen;
    // Moved to a local and called last, because the callback may create tweens and so invalidate
    // both s and sl.
    std::function<void()> done = std::move(sl.onComplete);
    sl.onComplete = nullptr;
    sl.onWaypoint = nullptr;
    const bool ownerGone = OwnerGone(sl);
    sl.owner.reset();
    if (s.kind == kSequence) {
        const std::uint32_t e = s.extra;
        // Members that have not finished end with their sequence, without callbacks. After a
        // normal completion current is past the last member and nothing is left to do.
        for (std::size_t c = seqs_[e].current; c < seqs_[e].members.size(); ++c)
            if (State* m = Find(seqs_[e].members[c], seqs_[e].gens[c]))
                Finish(static_cast<std::uint32_t>(m - states_.data()), false);
    }
    if (fireCallback && done && !ownerGone) done();
}

void TweenRunner::Kill(std::uint32_t index, bool complete) {
    State* s = &states_[index];
    if (s->flags & fDead) return;
    if (complete) {
        if (s->kind == kSequence) {
            const std::uint32_t e = s->extra;
            // The remaining members are completed in order, each firing its own callback, and one
            // of those may kill the sequence itself.
            for (; seqs_[e].current < seqs_[e].members.size(); ++seqs_[e].current) {
                const std::size_t c = seqs_[e].current;
                if (State* m = Find(seqs_[e].members[c], seqs_[e].gens[c]))
                    Kill(static_cast<std::uint32_t>(m - states_.data()), true);
                if (states_[index].flags & fDead) return;
            }
        } else {
            // A tween still in its delay has not resolved its start or relative end yet, and Apply
            // needs both.
            if (!(s->flags & fStarted)) Begin(index);
            s = &states_[index];
            // An even number of yoyo plays ends where it began: 2 loops go there and back, so the
            // final value is the start. An endless tween completes at its end value.
            const bool backward = (s->flags & fYoyo) && s->loops > 0 && (s->loops % 2 == 0);
            float t = backward ? 0.f : 1.f;
            if (s->kind == kPath) {
                const PathData& p = paths_[s->extra];
                // Jumps straight to the end point without reporting the waypoints between.
                s->target->SetPosition(t > 0.f ? p.points.back() : p.points.front());
            } else {
                Apply(*s, t);
            }
        }
    }
    Finish(index, complete);
}

void TweenRunner::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < states_.size(); ++r) {
        State& s = states_[r];
        if (s.flags & fDead) {
            // Gives the pool entry back to the list for its kind; its vectors keep their memory
            // for the next user.
            if (s.extra != kNoExtra) {
                if (s.kind == kPath) freePaths_.push_back(s.extra);
                else if (s.kind == kShake) freeShakes_.push_back(s.extra);
                else if (s.kind == kSequence) freeSeqs_.push_back(s.extra);
            }
            // A slot becomes reusable only here, once its dead state is being removed, so no two
            // states share one.
            freeSlots_.push_back(s.slot);
            continue;
        }
        if (w != r) states_[w] = s;
        // Survivors keep their order but move forward, so the slot must learn the new index, or
        // Find would return another tween's state.
        slots_[states_[w].slot].dense = static_cast<std::uint32_t>(w);
        ++w;
    }
    states_.resize(w);
    anyDead_ = false;
}

}  // namespace Engine
