#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

// Vibration presets by name ("RigidImpact", "Warning", "Failure", ...). The desktop has no
// vibrator: the backend records what was asked (tests read it) and logs it at debug level.
class Haptics {
public:
    explicit Haptics(Runtime& runtime);
    static Haptics& Of(Runtime& runtime) { return runtime.Service<Haptics>(); }

    void Play(const std::string& preset);
    // The device that feels the presets (the browser's vibration); without one they are only
    // recorded and logged.
    void SetDevice(std::function<void(const std::string& preset)> device) { device_ = std::move(device); }
    // The latest presets played (RecentRecord keeps a long session's record bounded).
    const std::vector<std::string>& Played() const { return played_; }
    void ClearRecord() { played_.clear(); }

private:
    std::vector<std::string> played_;
    std::function<void(const std::string&)> device_;
};

}  // namespace Engine
