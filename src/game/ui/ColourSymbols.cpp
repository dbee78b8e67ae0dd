/*
 * Draws the colour symbols in code from signed distances, negative inside a shape and positive
 * outside. Picture samples SymbolDistance at each texel and turns the distance into coverage for a
 * white body and a dark rim. Cached keeps one result per symbol and requested size, while For maps
 * a colour index to its symbol.
 */
#include "game/ui/ColourSymbols.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Kesto::UI {

namespace {

constexpr float kPi = 3.14159265358979f;

// Signed distance to a closed polygon (negative inside), in the polygon's units.
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Squared distances are compared throughout, with one square root at the end. The polygon
    // needs at least one corner, and neighbouring corners must differ or the edge division below
    // is by zero.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        // Clamping to 0..1 keeps the nearest point on the edge itself, not on the line beyond its
        // ends.
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // Counts edges crossed by a ray towards +x; an odd count means inside. Comparing both ends
        // with the same strict test counts a shared corner once and skips level edges, which would
        // divide by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

std::vector<glm::vec2> Regular(int corners, float radius, float turn) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < corners; ++i) {
        const float a = turn + 2.f * kPi * float(i) / float(corners);
        v.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return v;
}

std::vector<glm::vec2> StarPoints(float outer, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, alternating outer tips and inner notches.
        const float a = kPi / 2.f + kPi * float(i) / 5.f, r = i % 2 ? inner : outer;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

std::vector<glm::vec2> HeartPoints() {
    // The parametric heart, scaled into the unit square and lowered to sit centred.
    std::vector<glm::vec2> v;
    for (int i = 0; i < 64; ++i) {
        const float t = 2.f * kPi * float(i) / 64.f, s = std::sin(t);
        const float x = 16.f * s * s * s;
        const float y = 13.f * std::cos(t) - 5.f * std::cos(2.f * t) - 2.f * std::cos(3.f * t) - std::cos(4.f * t);
        // The tip at y = -17 becomes (-17 + 2.5) / 17 * 0.95 = -0.81, and the widest x of 16
        // becomes 0.89, so the shape stays inside the square.
        v.push_back({x / 17.f * 0.95f, (y + 2.5f) / 17.f * 0.95f});
    }
    return v;
}

// Distance to each symbol's outline in a square of side 2 centred on the origin, y up.
float SymbolDistance(ColourSymbol symbol, glm::vec2 p) {
    switch (symbol) {
        case ColourSymbol::Circle: return glm::length(p) - 0.78f;
        case ColourSymbol::Triangle: {
            static const std::vector<glm::vec2> v = [] {
                auto t = Regular(3, 0.98f, kPi / 2.f);
                // Corners at y 0.98 and -0.49 move to 0.82 and -0.65, which evens out the space
                // above and below.
                for (auto& q : t) q.y -= 0.16f;
                return t;
            }();
            return PolygonDistance(p, v);
        }
        case ColourSymbol::Square: {
            // The first term measures outside points, the second inside ones: (1, 0) gives 0.32
            // and the centre gives -0.68.
            const glm::vec2 q = glm::abs(p) - glm::vec2(0.68f);
            return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f);
        }
        case ColourSymbol::Star: {
            static const std::vector<glm::vec2> v = StarPoints(0.98f, 0.42f);
            return PolygonDistance(p - glm::vec2(0.f, -0.08f), v);
        }
        // The factor 0.58 brings the slope to about 0.99 per unit, close to a true distance, so
        // the rim keeps its width.
        case ColourSymbol::Diamond: return (std::fabs(p.x) / 0.72f + std::fabs(p.y)) * 0.58f - 0.56f;
        case ColourSymbol::Cross: {
            const glm::vec2 a = glm::abs(p);
            auto box = [](glm::vec2 q, glm::vec2 half) {
                const glm::vec2 d = q - half;
                return glm::length(glm::max(d, glm::vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f);
            };
            return std::min(box(a, {0.86f, 0.27f}), box(a, {0.27f, 0.86f}));
        }
        case ColourSymbol::Heart: {
            static const std::vector<glm::vec2> v = HeartPoints();
            return PolygonDistance(p, v);
        }
        case ColourSymbol::Moon: {
            const float outer = glm::length(p) - 0.82f;
            const float bite = glm::length(p - glm::vec2(0.42f, 0.22f)) - 0.64f;
            // Taking the larger of one distance and the negated other cuts the second circle out
            // of the first.
            return std::max(outer, -bite);
        }
    }
    return 1.f;
}

}  // namespace

ColourSymbol ColourSymbols::For(int colorIndex) {
    const int n = kCount;
    // The second modulo brings negative remainders into range: -1 becomes 7, and 9 becomes 1.
    return kOrder[static_cast<size_t>(((colorIndex % n) + n) % n)];
}

const char* ColourSymbols::Name(ColourSymbol symbol) {
    switch (symbol) {
        case ColourSymbol::Circle: return "circle";
        case ColourSymbol::Triangle: return "triangle";
        case ColourSymbol::Square: return "square";
        case ColourSymbol::Star: return "star";
        case ColourSymbol::Diamond: return "diamond";
        case ColourSymbol::Cross: return "cross";
        case ColourSymbol::Heart: return "heart";
        case ColourSymbol::Moon: return "moon";
    }
    return "?";
}

Engine::TexturePtr ColourSymbols::Picture(ColourSymbol symbol, int size) {
    size = std::max(size, 8);
    // A dark rim of a seventh of the half-size round a white shape: the rim carries it on pale
    // yarn and cloth, the white on dark yarn.
    const float half = size * 0.5f, texel = 1.f / half, rim = 0.15f;
    const glm::vec3 dark(0.09f, 0.08f, 0.12f), white(1.f);
    std::vector<std::uint8_t> px;
    px.reserve(static_cast<size_t>(size) * size * 4);
    // Row 0 samples the lowest y, so the rows run from the bottom of the symbol upwards.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The shape shrunk by the rim keeps the outline inside the picture.
            const glm::vec2 p = (glm::vec2(x + 0.5f, y + 0.5f) - half) * texel * (1.f + rim);
            const float d = SymbolDistance(symbol, p);
            const float outer = std::clamp(0.5f - (d - rim) / texel, 0.f, 1.f);
            // Coverage falls from 1 to 0 across a band `texel` wide and is 0.5 on the outline;
            // `outer` does the same 0.15 further out.
            const float inner = std::clamp(0.5f - d / texel, 0.f, 1.f);
            // Dividing by the coverage keeps the colour independent of alpha: outer 0.5 with inner
            // 0 still gives the full dark colour. Uncovered texels skip the division by zero.
            const glm::vec3 c = outer > 0.f ? (dark * (outer - inner) + white * inner) / outer : dark;
            const glm::u8vec4 out(glm::round(glm::vec4(c, outer) * 255.f));
            px.insert(px.end(), {out.r, out.g, out.b, out.a});
        }
    return std::make_shared<Engine::Texture>(std::string("Symbol_") + Name(symbol), size, size, std::move(px));
}

const Engine::TexturePtr& ColourSymbols::Cached(ColourSymbol symbol, int size) {
    // A missing key inserts an empty entry that is filled at once. Map entries do not move on
    // later inserts, so the returned reference stays valid.
    Engine::TexturePtr& picture = pictures_[{symbol, size}];
    if (!picture) picture = Picture(symbol, size);
    return picture;
}

}  // namespace Kesto::UI
