/*
 * Draws the UI's pictures from signed distance formulas and builds the plain materials used by the
 * scenes. A picture function asks Kept for its texture, and on the first request for a set of
 * arguments Kept runs the drawing lambda, which turns a formula into texels with FromDistance.
 * Composite pictures layer several such drawings with Over, working on a texture of their own
 * because the kept ones are shared. Row 0 is the bottom of a picture, so larger y is higher up.
 */
#include "game/authoring/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Kesto::Pictures {

namespace {
// Fills a texture from a signed distance (texels, negative inside), anti-aliased over one texel.
// The distance is a template argument: a call through std::function per texel, and a growing
// buffer, were most of drawing the UI's pictures at boot.
template <class Sdf>
Engine::TexturePtr FromDistance(const char* name, int w, int h, const Sdf& sdf, glm::u8vec4 color) {
    // Built in a buffer and handed over: one write per texel.
    std::vector<std::uint8_t> px(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4);
    // Walks the buffer in step with the loops, four bytes a texel, so the rows must be visited in
    // order without gaps.
    std::uint8_t* out = px.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, out += 4) {
            // Sampled at the texel's centre: a distance of 0 gives half cover, half a texel inside
            // gives 1 and half a texel outside gives 0.
            float cover = std::clamp(0.5f - sdf(x + 0.5f, y + 0.5f), 0.f, 1.f);
            out[0] = color.r;
            out[1] = color.g;
            out[2] = color.b;
            // Only alpha carries the shape. The colour is written even where cover is 0, so a
            // filtered edge does not blend towards black.
            out[3] = static_cast<std::uint8_t>(color.a * cover);
        }
    return std::make_shared<Engine::Texture>(name, w, h, std::move(px));
}

// The pictures are drawn once per run and shared: every scene load asks for the same ones, and
// nobody writes to them (a picture built on another copies it first).
template <class Make>
Engine::TexturePtr Kept(const char* kind, std::initializer_list<float> args, Make&& make) {
    // A static inside a template exists once per instantiation, and every lambda has its own type,
    // so each picture function gets its own map. Entries stay until the program ends, and the map
    // is not locked against use from several threads.
    static std::map<std::string, Engine::TexturePtr> kept;
    std::string key = kind;
    char number[32];
    for (float a : args) {
        // %a writes the float exactly in hexadecimal, so two sizes that differ only slightly still
        // get different keys; the leading space keeps neighbouring numbers apart.
        std::snprintf(number, sizeof number, " %a", static_cast<double>(a));
        key += number;
    }
    // The reference stays valid if make() adds entries, since a std::map does not move its nodes.
    // If make() throws, the slot stays null and the next request tries again.
    Engine::TexturePtr& slot = kept[key];
    if (!slot) slot = make();
    return slot;
}

// Projects p onto the line through a and b and clamps to the segment, so beyond an end the
// distance is to that end point. Subtracting a half width from the result gives a stroke with
// round ends. The points must differ, or the division is by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (a + ab * t));
}

// Lays src over dst in place, aligned at texel (0, 0) and limited to the area both cover. dst must
// be the caller's own texture, never one returned by Kept, because that one is shared.
void Over(Engine::Texture& dst, const Engine::Texture& src) {
    const int w = std::min(dst.Width(), src.Width()), h = std::min(dst.Height(), src.Height());
    const std::uint8_t* sp = src.Pixels().data();
    std::uint8_t* dp = dst.MutablePixels().data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* st = sp + (static_cast<size_t>(y) * src.Width() + x) * 4;
            std::uint8_t* dt = dp + (static_cast<size_t>(y) * dst.Width() + x) * 4;
            glm::vec4 s = glm::vec4(st[0], st[1], st[2], st[3]) / 255.f, d = glm::vec4(dt[0], dt[1], dt[2], dt[3]) / 255.f;
            float a = s.a + d.a * (1.f - s.a);
            // Colours are stored without alpha multiplied in, so the weighted sum is divided by
            // the resulting alpha. With src at alpha 0.5 over an opaque dst, a is 1 and the colour
            // is the mean of both. Two fully transparent texels would divide 0 by 0, hence the
            // test.
            glm::vec3 c = a > 0.f ? (glm::vec3(s) * s.a + glm::vec3(d) * d.a * (1.f - s.a)) / a : glm::vec3(0.f);
            const glm::u8vec4 out(glm::round(glm::vec4(c, a) * 255.f));
            dt[0] = out.r; dt[1] = out.g; dt[2] = out.b; dt[3] = out.a;
        }
}
}  // namespace

// Maps 0..255 to 0..1 without clamping; 255 becomes exactly 1.
glm::vec4 Rgb(int r, int g, int b, int a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// Makes a new material on every call, unlike the kept textures, so a caller can change its own
// without touching another's.
Engine::MaterialPtr Solid(const char* name, const char* shader, glm::vec4 color) {
    auto m = std::make_shared<Engine::Material>(name, shader);
    m->SetColor("_BaseColor", color);
    return m;
}

// Built on the first call and returned to every caller after that, so a change to the material
// shows on all its users.
Engine::MaterialPtr Shadow() {
    static const Engine::MaterialPtr material = [] {
        constexpr int kSize = 64;
        std::vector<std::uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distance from the centre as a share of the half size: 0 in the middle, 1 at the
                // middle of each side and more than 1 in the corners, which the clamp below turns
                // fully transparent.
                const float r = std::hypot(x + 0.5f - kSize * 0.5f, y + 0.5f - kSize * 0.5f) / (kSize * 0.5f);
                const float t = std::clamp((1.f - r) / 0.75f, 0.f, 1.f);
                // A smoothstep falloff: alpha is full up to r = 0.25 and reaches 0 at r = 1.
                // Halfway, at r = 0.625, t is 0.5 and alpha is about 128. Only the alpha byte is
                // written; the colour bytes stay 0.
                px[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(255.f * t * t * (3.f - 2.f * t)));
            }
        auto m = Solid("GroundShadow", "unlit", Rgb(40, 30, 24));
        m->SetTexture("_BaseMap", std::make_shared<Engine::Texture>("GroundShadow", kSize, kSize, std::move(px)));
        m->transparent = true;
        return m;
    }();
    return material;
}

Engine::TexturePtr Disc(int size, glm::u8vec4 color) {
    return Kept("Disc", {float(size), float(color.r), float(color.g), float(color.b), float(color.a)}, [&] {
        // The radius stops one texel short of the border to leave room for the soft edge: size 130
        // gives 64 around a centre of 65.
        const float r = size * 0.5f - 1.f, c = size * 0.5f;
        return FromDistance("Disc", size, size, [=](float x, float y) { return std::hypot(x - c, y - c) - r; }, color);
    });
}

Engine::TexturePtr Ring(int size, float thickness, glm::u8vec4 color) {
    return Kept("Ring", {float(size), thickness, float(color.r), float(color.g), float(color.b), float(color.a)}, [&] {
        // r is the middle line of the band, and the fabs below measures the distance to it from
        // both sides. Size 100 with thickness 10 gives r = 44, so the band runs from 39 to 49.
        const float r = size * 0.5f - 1.f - thickness * 0.5f, c = size * 0.5f;
        return FromDistance("Ring", size, size,
                            [=](float x, float y) { return std::fabs(std::hypot(x - c, y - c) - r) - thickness * 0.5f; },
                            color);
    });
}

Engine::TexturePtr RoundedRect(int width, int height, float radius, glm::u8vec4 fill) {
    return Kept("RoundedRect", {float(width), float(height), radius, float(fill.r), float(fill.g), float(fill.b), float(fill.a)}, [&] {
        const glm::vec2 half(width * 0.5f - 1.f, height * 0.5f - 1.f), c(width * 0.5f, height * 0.5f);
        return FromDistance("RoundedRect", width, height,
                            [=](float x, float y) {
                                // abs folds the four corners into one, and q is measured from the
                                // centre of that corner's arc. The length term handles the outside
                                // and the arcs, the min term the straight-sided inside. For 10 by
                                // 29 with radius 4, the centre gives q = (0, -9.5) and a distance
                                // of -4.
                                glm::vec2 q = glm::abs(glm::vec2(x, y) - c) - half + glm::vec2(radius);
                                return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
                            },
                            fill);
    });
}

Engine::TexturePtr RoundedOutline(int width, int height, float radius, float thickness, glm::u8vec4 color) {
    return Kept("RoundedOutline", {float(width), float(height), radius, thickness, float(color.r), float(color.g), float(color.b), float(color.a)}, [&] {
        // Pulled in by half the thickness as well, so the rim's outer edge still ends one texel
        // inside the picture. The radius belongs to the rim's middle line: radius 20 with
        // thickness 4 gives 22 outside and 18 inside.
        const glm::vec2 half(width * 0.5f - 1.f - thickness * 0.5f, height * 0.5f - 1.f - thickness * 0.5f),
            c(width * 0.5f, height * 0.5f);
        return FromDistance("RoundedOutline", width, height,
                            [=](float x, float y) {
                                glm::vec2 q = glm::abs(glm::vec2(x, y) - c) - half + glm::vec2(radius);
                                float d = glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
                                return std::fabs(d) - thickness * 0.5f;
                            },
                            color);
    });
}

Engine::TexturePtr CheckDisc(int size, glm::u8vec4 disc, glm::u8vec4 mark) {
    return Kept("CheckDisc", {float(size), float(disc.r), float(disc.g), float(disc.b), float(disc.a), float(mark.r), float(mark.g), float(mark.b), float(mark.a)}, [&] {
        // Copied, because Disc returns the shared picture and Over would draw the mark into it for
        // everybody.
        auto t = std::make_shared<Engine::Texture>(*Disc(size, disc));
        const float s = static_cast<float>(size), w = size * 0.07f;
        // The mark goes from the left end a down to the low point b and up to the right end c; w
        // is half the stroke's width.
        const glm::vec2 a(s * 0.28f, s * 0.52f), b(s * 0.44f, s * 0.34f), c(s * 0.73f, s * 0.68f);
        Engine::TexturePtr check = FromDistance(
            "Check", size, size,
            [=](float x, float y) { return std::min(SegmentDistance({x, y}, a, b), SegmentDistance({x, y}, b, c)) - w; }, mark);
        Over(*t, *check);
        t->SetName("CheckDisc");
        return t;
    });
}

Engine::TexturePtr Fingertip(int size, bool pressed) {
    return Kept("Fingertip", {float(size), float(pressed)}, [&] {
        const float s = static_cast<float>(size);
        auto t = std::make_shared<Engine::Texture>(pressed ? "FingerDown" : "FingerUp", size, size, glm::u8vec4(255, 255, 255, 0));
        // Drawn first so that the finger covers the ripple's middle.
        if (pressed) Over(*t, *Ring(size, s * 0.05f, {255, 255, 255, 170}));
        // A rounded finger coming down from the top right.
        const float lift = pressed ? 0.f : s * 0.12f;
        // Lifting moves both ends by the same amount, so the finger keeps its slant. The top lies
        // above the picture, so the finger runs off the edge instead of showing a second round
        // end.
        const glm::vec2 tip(s * 0.5f, s * 0.5f + lift), top(s * 0.78f, s * 1.05f + lift);
        const float width = s * 0.13f;
        Engine::TexturePtr finger = FromDistance(
            "Finger", size, size, [=](float x, float y) { return SegmentDistance({x, y}, tip, top) - width; },
            {255, 236, 214, 255});
        Engine::TexturePtr nail = FromDistance(
            "Nail", size, size,
            [=](float x, float y) { return std::hypot(x - (tip.x + s * 0.03f), y - (tip.y + s * 0.06f)) - s * 0.06f; },
            {255, 200, 200, 255});
        Over(*t, *finger);
        Over(*t, *nail);
        return t;
    });
}

Engine::TexturePtr Cross(int size, float thickness, glm::u8vec4 color) {
    return Kept("Cross", {float(size), thickness, float(color.r), float(color.g), float(color.b), float(color.a)}, [&] {
        const float s = static_cast<float>(size), w = thickness * 0.5f;
        const glm::vec2 a(s * 0.3f, s * 0.3f), b(s * 0.7f, s * 0.7f), c(s * 0.3f, s * 0.7f), d(s * 0.7f, s * 0.3f);
        return FromDistance("Cross", size, size,
                            [=](float x, float y) {
                                // The smaller of two distances joins the shapes, so the crossing
                                // is covered once and does not darken with a translucent colour.
                                return std::min(SegmentDistance({x, y}, a, b), SegmentDistance({x, y}, c, d)) - w;
                            },
                            color);
    });
}

Engine::TexturePtr Padlock(int size, glm::u8vec4 color) {
    return Kept("Padlock", {float(size), float(color.r), float(color.g), float(color.b), float(color.a)}, [&] {
        const float s = static_cast<float>(size);
        auto t = std::make_shared<Engine::Texture>("Padlock", size, size, glm::u8vec4(color.r, color.g, color.b, 0));
        // The shackle: the upper half of a ring above the body.
        const glm::vec2 centre(s * 0.5f, s * 0.58f);
        const float radius = s * 0.2f, band = s * 0.07f;
        Engine::TexturePtr shackle = FromDistance(
            "Shackle", size, size,
            [=](float x, float y) {
                const float ring = std::fabs(std::hypot(x - centre.x, y - centre.y) - radius) - band;
                // Below the centre the distance is forced positive, which cuts off the ring's
                // lower half. Cover only drops to zero there once s * 0.02 reaches half a texel,
                // that is from size 25 up.
                return y < centre.y ? std::max(ring, s * 0.02f) : ring;
            },
            color);
        const glm::vec2 half(s * 0.3f, s * 0.22f), body(s * 0.5f, s * 0.34f);
        const float corner = s * 0.07f;
        Engine::TexturePtr box = FromDistance(
            "Body", size, size,
            [=](float x, float y) {
                glm::vec2 q = glm::abs(glm::vec2(x, y) - body) - half + glm::vec2(corner);
                return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - corner;
            },
            color);
        Over(*t, *shackle);
        Over(*t, *box);
        return t;
    });
}

Engine::TexturePtr Coin(int size) {
    return Kept("Coin", {float(size)}, [&] {
        auto t = std::make_shared<Engine::Texture>(*Disc(size, {236, 170, 40, 255}));
        // The smaller face leaves the darker disc showing as a rim: size 100 has a disc radius of
        // 49 and a face of 36, so the rim is 13 wide.
        const float c = size * 0.5f, r = size * 0.36f;
        Engine::TexturePtr face = FromDistance(
            "Face", size, size, [=](float x, float y) { return std::hypot(x - c, y - c) - r; }, {255, 214, 90, 255});
        Over(*t, *face);
        t->SetName("Coin");
        return t;
    });
}

}  // namespace Kesto::Pictures
