#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {

class SceneObject;

// One piece of juice in a feedback set.
struct FeedbackEntry {
    enum class Kind { Shake, Haptic, ScalePunch };

    std::string label;
    bool active = true;             // inactive entries are skipped by Play
    Kind kind = Kind::Shake;
    SceneObject* target = nullptr;  // shake and punch: the object moved (null: the set's object)
    float duration = 0.2f;          // seconds; also how long a haptic entry counts as playing
    // Shake: largest offset of the local position per axis (world units). Punch: the scale punch.
    glm::vec3 strength{0.1f};
    int vibrato = 10;               // swings over the duration
    float randomness = 90.f;        // shake: degrees each swing may turn away from straight back
    float elasticity = 1.f;         // punch
    std::string preset;             // haptic preset name ("RigidImpact", ...)

    // Playback, kept by the set.
    Tween tween;
    double busyUntil = -1.0;
    glm::vec3 rest{0.f};            // shake: local position; punch: local scale
};

// A designer-authored list of feedbacks played together: position shakes and scale punches
// (through the tween runner) and haptic presets (through Haptics). Playing the set plays
// every active entry that is not still playing from an earlier call, so a set played every
// frame keeps its shakes running instead of restarting them and vibrates once per entry
// duration. A shake returns its object to where it was when the shake began.
class FeedbackSet : public Component {
public:
    std::vector<FeedbackEntry> entries;

    void Play();
    // Ends every running entry now, objects back at rest.
    void Stop();
    bool IsPlaying() const;
    // The first entry with that label, or null.
    FeedbackEntry* Find(const std::string& label);
    int PlayCount() const { return plays_; }

protected:
    void OnDisable() override { Stop(); }

private:
    bool Busy(const FeedbackEntry& e) const;
    void Shake(FeedbackEntry& e, SceneObject& target);
    float Random();

    int plays_ = 0;
    std::uint32_t rng_ = 0x2545f491u;
};

}  // namespace Engine
