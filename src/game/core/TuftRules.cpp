/*
 * Stateless geometry rules for laying yarn along the gun's path and for pacing the pixel reveal.
 */
#include "game/core/TuftRules.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Kesto::Tools {

std::vector<glm::vec3> PunchPoints(glm::vec3 from, glm::vec3 to, float interval) {
    std::vector<glm::vec3> points;
    if (!(interval > 0.f) || !std::isfinite(interval)) return points;
    const float d = glm::distance(from, to);
    // The negated comparison also turns away a NaN distance.
    if (!(d >= interval) || !std::isfinite(d)) return points;
    // Counted in double: a far point would overflow an int.
    const int n = int(std::min(std::floor(double(d) / double(interval)) + 1.0, double(kMaxYarnPixels)));
    points.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (n == 1) {
            points.push_back(to);
        } else {
            // Dividing by n leaves out `to`: distance 1 at interval 0.3 gives n = 4, at t = 0,
            // 0.25, 0.5 and 0.75.
            float t = float(i) / float(n);
            points.push_back(from + (to - from) * t);
        }
    }
    return points;
}

bool HasPunchPoint(glm::vec3 prev) {
    glm::vec3 d = prev - glm::vec3(0.f);
    return glm::dot(d, d) >= 1e-10f;
}

glm::vec3 FoldedYarnEuler(glm::vec3 e) {
    // 270 becomes 90, while exactly 180 stays.
    if (e.y > 180.f && e.y < 360.f) e.y -= 180.f;
    return e;
}

float RevealRowStep(int rewardCondition) { return rewardCondition > 5 ? 0.4f : 0.2f; }

bool IsAdjacentPixel(float currentWorldX, float currentLocalZ, float nextWorldX, float nextLocalZ, float rowStep) {
    if (nextWorldX != currentWorldX) return false;
    // Only a step forward is limited; a smaller z counts as adjacent however far back it lies.
    return !(nextLocalZ > currentLocalZ + rowStep);
}

}  // namespace Kesto::Tools
