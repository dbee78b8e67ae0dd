// The measures every path of a level is written with: cloth points, rounding, lengths, durations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "LevelParts.h"

namespace ContentGen {

float Length(glm::vec2 d) { return std::sqrt(d.x * d.x + d.y * d.y); }

std::vector<glm::vec2> ToCloth(const Raster& r, const std::vector<glm::vec2>& texels) {
    std::vector<glm::vec2> out;
    out.reserve(texels.size());
    for (auto t : texels) out.push_back(r.Cloth(t.x, t.y));
    return out;
}

// Rounds a point the way it is written, so lengths and durations match the file.
glm::vec3 Snap(glm::vec3 p) { return {float(Round4(p.x)), float(Round4(p.y)), float(Round4(p.z))}; }

float PolylineLength(glm::vec3 start, const std::vector<glm::vec3>& pts) {
    float l = 0.f;
    glm::vec3 at = start;
    for (auto p : pts) {
        glm::vec3 d = p - at;
        l += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        at = p;
    }
    return l;
}

float DurationFor(float length, float speed) { return std::max(0.1f, float(std::round(length / speed * 1000.0) / 1000.0)); }

}  // namespace ContentGen
