/*
 * Connects two data-described components to the tween runner and fills their fields from content
 * JSON. The readers at the end copy entries into public fields, which are turned into a tween only
 * when a component is enabled, played or restarted, so a field changed later affects the next
 * tween and not the running one. Each component keeps one Tween handle as its whole playback
 * state, and an inactive handle is the signal that a new tween has to be created.
 */
#include "engine/tween/TweenComponents.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// ---------------------------------------------------------------- TweenPath

void TweenPath::OnEnable() {
    // Paused tweens count as active, so enabling again keeps a half-played path and its position.
    // Once the path has ended, enabling builds a new one from where the object stands now.
    if (tween_.IsActive()) return;
    tween_ = PlayOn(GetTransform());
    // New tweens start out playing, so the pause must come here, before a tween update can move
    // the object.
    if (!autoPlay) tween_.Pause();
}

void TweenPath::Play() {
    if (!tween_.IsActive()) tween_ = PlayOn(GetTransform());
    tween_.Play();
}

// Leaves tween_ alone: the caller owns the returned handle, and the runner comes from target, not
// from this component.
Tween TweenPath::PlayOn(Transform& target) const {
    return TweenRunner::For(target).Path(target, waypoints, duration, pathType).SetEase(ease);
}

// ---------------------------------------------------------------- TweenAnimation

void TweenAnimation::OnEnable() {
    if (playOnEnable) Restart();
}

void TweenAnimation::Play() {
    if (tween_.IsActive()) {
        tween_.Play();
        return;
    }
    Restart();
}

void TweenAnimation::Restart() {
    // Killed without completing, so the old completion callback does not fire and the object stays
    // where it was. With useFrom off, the new tween therefore starts from that halfway value.
    tween_.Kill();
    Transform& t = GetTransform();
    TweenRunner& runner = TweenRunner::For(t);
    switch (kind) {
    case TweenAnimationKind::Scale: tween_ = runner.Scale(t, to, duration); break;
    case TweenAnimationKind::LocalMove: tween_ = runner.Move(t, to, duration, Space::Local); break;
    case TweenAnimationKind::LocalRotate: tween_ = runner.Rotate(t, to, duration, Space::Local); break;
    }
    if (useFrom) tween_.From(from);
    tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType);
    // The wrapper looks the field up again when it fires: a callback replaced meanwhile is the one
    // that runs, and one cleared meanwhile is skipped, since calling an empty std::function
    // throws.
    if (onComplete) tween_.OnComplete([this] { if (onComplete) onComplete(); });
}

// ---------------------------------------------------------------- content

namespace {

Ease ReadEase(const JsonField& entry, Ease fallback) {
    if (!entry.Has("ease")) return fallback;
    JsonField f = entry["ease"];
    Ease e = fallback;
    if (!ParseEase(f.String(), e))
        f.Fail("unknown easing \"" + f.String() +
               "\" (Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, "
               "InOutCubic, InBack, OutBack)");
    return e;
}

// Also reads delays. The fallback passes through the same checks as a value from the content.
float ReadDuration(const JsonField& entry, const char* key, float fallback) {
    float d = entry.Float(key, fallback);
    if (d < 0.f) entry[key].Fail("must not be negative");
    if (d > ContentLimits::kSeconds) entry[key].FloatIn(0.f, ContentLimits::kSeconds);
    return d;
}

// How far a vector of an animation of this kind may reach.
float Reach(TweenAnimationKind kind) {
    switch (kind) {
    case TweenAnimationKind::LocalMove: return ContentLimits::kDistance;
    case TweenAnimationKind::LocalRotate: return ContentLimits::kDegrees;
    case TweenAnimationKind::Scale: break;
    }
    return ContentLimits::kScale;
}

}  // namespace

void RegisterTweenComponents(ComponentRegistry& registry) {
    registry.Register<TweenPath>("TweenPath", [](TweenPath& p, const JsonField& e, ComponentContext&) {
        if (e.Has("waypoints")) {
            JsonField w = e["waypoints"];
            p.waypoints.clear();
            // The count is checked before any entry is converted.
            if (w.Size() > ContentLimits::kWaypoints)
                w.Fail("more than " + std::to_string(ContentLimits::kWaypoints) + " waypoints in one path");
            for (size_t i = 0; i < w.Size(); ++i) p.waypoints.push_back(w[i].Vec3In(ContentLimits::kDistance));
        }
        p.duration = ReadDuration(e, "duration", p.duration);
        p.ease = ReadEase(e, p.ease);
        if (e.Has("pathType")) {
            std::string type = e["pathType"].String();
            if (type == "Linear") p.pathType = PathType::Linear;
            else if (type == "CatmullRom") p.pathType = PathType::CatmullRom;
            else e["pathType"].Fail("expected \"Linear\" or \"CatmullRom\"");
        }
        p.autoPlay = e.Bool("autoPlay", p.autoPlay);
    });
    registry.Register<TweenAnimation>("TweenAnimation", [](TweenAnimation& a, const JsonField& e, ComponentContext&) {
        if (e.Has("kind")) {
            std::string kind = e["kind"].String();
            if (kind == "Scale") a.kind = TweenAnimationKind::Scale;
            else if (kind == "LocalMove") a.kind = TweenAnimationKind::LocalMove;
            else if (kind == "LocalRotate") a.kind = TweenAnimationKind::LocalRotate;
            else e["kind"].Fail("expected \"Scale\", \"LocalMove\" or \"LocalRotate\"");
        }
        // Unlike the other fields, a missing "from" does not keep the earlier setting: it switches
        // useFrom off, and the animation starts at the current value.
        a.useFrom = e.Has("from");
        // The limit depends on the kind, so "kind" has to be read before "from" and "to".
        if (a.useFrom) a.from = e["from"].Vec3In(Reach(a.kind));
        if (e.Has("to")) a.to = e["to"].Vec3In(Reach(a.kind));
        a.duration = ReadDuration(e, "duration", a.duration);
        a.delay = ReadDuration(e, "delay", a.delay);
        a.ease = ReadEase(e, a.ease);
        a.loops = e.Int("loops", a.loops);
        // For example, -1 and 1 pass, while 0 and -2 are reported.
        if (a.loops == 0 || a.loops < -1 || a.loops > ContentLimits::kCount) e["loops"].Fail("expected a count from 1 to " + std::to_string(ContentLimits::kCount) + ", or -1 for forever");
        if (e.Has("loopType")) {
            std::string type = e["loopType"].String();
            if (type == "Restart") a.loopType = LoopType::Restart;
            else if (type == "Yoyo") a.loopType = LoopType::Yoyo;
            else e["loopType"].Fail("expected \"Restart\" or \"Yoyo\"");
        }
        a.playOnEnable = e.Bool("playOnEnable", a.playOnEnable);
    });
}

}  // namespace Engine
