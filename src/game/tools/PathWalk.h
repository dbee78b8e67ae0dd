// PathWalk: a tween path walked by shares of its length.
#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenComponents.h"

namespace Kesto::Tools {

// A path as the gun travels it, from its object's position through its waypoints, walked by
// shares of its length at constant speed (the tween's own motion), forwards only.
class PathWalk {
public:
    explicit PathWalk(const Engine::TweenPath& path);
    glm::vec3 Start() const { return line_.front(); }
    // The point at share `done` (0..1) of the length; `done` never goes back.
    glm::vec3 At(float done);

private:
    std::vector<glm::vec3> line_;
    float length_ = 0.f;
    size_t segment_ = 0;   // the segment the walk is on, and the length before it
    float passed_ = 0.f;
};

}  // namespace Kesto::Tools
