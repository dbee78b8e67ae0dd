// PathWalk: the walk along a path by shares of its length.
#include "game/tools/PathWalk.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"

namespace Kesto::Tools {

// The object's position goes in first, so the line has at least one point even without waypoints.
PathWalk::PathWalk(const Engine::TweenPath& path) : line_{path.Object().transform.Position()} {
    line_.insert(line_.end(), path.Waypoints().begin(), path.Waypoints().end());
    for (size_t i = 1; i < line_.size(); ++i) length_ += glm::distance(line_[i - 1], line_[i]);
}

glm::vec3 PathWalk::At(float done) {
    const float target = std::clamp(done, 0.f, 1.f) * length_;
    for (; segment_ + 1 < line_.size(); ++segment_) {
        const float d = glm::distance(line_[segment_], line_[segment_ + 1]);
        // Points at 0, 2 and 6 with done 0.5 give target 3: the first segment is passed, then (3 -
        // 2) / 4 = 0.25 of the second. Zero-length segments are skipped to avoid dividing by zero.
        if (target <= passed_ + d && d > 0.f) return glm::mix(line_[segment_], line_[segment_ + 1], (target - passed_) / d);
        passed_ += d;
    }
    return line_.back();
}

}  // namespace Kesto::Tools
