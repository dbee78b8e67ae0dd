#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {

class ComponentRegistry;

// An authored path: waypoints (world positions) with a duration, easing and curve type.
// Its own tween moves its own object from where the object stands through the waypoints;
// that tween exists once the object is active, paused unless autoPlay. A tool can also
// play a tween of another transform along the same data (PlayOn).
class TweenPath : public Component {
public:
    std::vector<glm::vec3> waypoints;
    float duration = 1.f;
    Ease ease = Ease::Linear;
    PathType pathType = PathType::CatmullRom;
    bool autoPlay = false;

    int WaypointCount() const { return static_cast<int>(waypoints.size()); }
    const std::vector<glm::vec3>& Waypoints() const { return waypoints; }
    float Duration() const { return duration; }
    Ease GetEase() const { return ease; }
    PathType GetPathType() const { return pathType; }

    // The object's own path tween; an inactive handle before the object was first active
    // and after the tween ended.
    Tween GetTween() const { return tween_; }
    // Plays the own tween (creating a fresh one when the last has ended).
    void Play();
    // A path tween of target along these waypoints with this duration, easing and type,
    // playing at once.
    Tween PlayOn(Transform& target) const;

protected:
    void OnEnable() override;

private:
    Tween tween_;
};

enum class TweenAnimationKind : std::uint8_t { Scale, LocalMove, LocalRotate };

// A tween described by data, played on request: scale, local position or local rotation
// (euler degrees) from `from` (or from the current value when useFrom is off) to `to`.
class TweenAnimation : public Component {
public:
    TweenAnimationKind kind = TweenAnimationKind::Scale;
    glm::vec3 from{0.f};
    glm::vec3 to{1.f};
    bool useFrom = true;
    float duration = 0.5f;
    float delay = 0.f;
    Ease ease = kDefaultEase;
    int loops = 1;  // plays in all; -1 forever
    LoopType loopType = LoopType::Restart;
    bool playOnEnable = false;
    std::function<void()> onComplete;

    // Starts the animation unless it is already running; resumes it when paused.
    void Play();
    // Starts it again from the beginning.
    void Restart();
    void Pause() { tween_.Pause(); }
    // Stops where it is.
    void Stop() { tween_.Kill(); }
    bool IsPlaying() const { return tween_.IsPlaying(); }
    Tween GetTween() const { return tween_; }

protected:
    void OnEnable() override;

private:
    Tween tween_;
};

// Content names "TweenPath" and "TweenAnimation"; the fields are described in
// docs/content-format.md under "Tween components".
void RegisterTweenComponents(ComponentRegistry& registry);

}  // namespace Engine
