/*
 * Turns a JSON description of a rug picture into a list of shapes and answers which colour lies at
 * a point. ReadDesign parses the file and passes the document to DesignFromJson, which reads the
 * colours before the shapes because each shape's colour index is checked against them. ReadShape
 * builds one shape together with the bounding box that ColorAt tests first, so a box must hold its
 * whole shape at any rotation. Errors gather their context on the way up: the field, then the
 * shape, then the file path.
 */
#include "Design.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

namespace ContentGen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Turns counter-clockwise with y up, so {1, 0} by 90 degrees becomes {0, 1}. The shapes call it
// with -rot to bring a point into their own unturned frame, which is simpler than turning the
// shape.
glm::vec2 Rotate(glm::vec2 p, float degrees) {
    float r = degrees * kPi / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Projects p onto the line and clamps t to the segment, so beyond an end the distance is to that
// end point. A segment of zero length takes t = 0 and gives the plain distance to a.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
    glm::vec2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

class Ellipse : public Shape {
public:
    glm::vec2 c, r;
    float rot = 0.f;
    bool Contains(glm::vec2 p) const override {
        glm::vec2 q = Rotate(p - c, -rot);
        float u = q.x / r.x, v = q.y / r.y;
        return u * u + v * v <= 1.f;
    }
};

// Even-odd fill: a point is inside when a ray going right from it crosses the edges an odd number
// of times. Areas that a self-crossing outline covers twice are therefore outside.
class Polygon : public Shape {
public:
    std::vector<glm::vec2> pts;
    bool Contains(glm::vec2 p) const override {
        bool in = false;
        // j trails i and starts at the last point, so the closing edge is tested without repeating
        // the first point in pts.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2& a = pts[i];
            const glm::vec2& b = pts[j];
            // The strict comparison on both ends counts a corner lying exactly on the ray
            // consistently, and it skips level edges, which also keeps b.y - a.y from being zero
            // in the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }
};

// The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to a width.
class Heart : public Shape {
public:
    glm::vec2 c;
    float scale = 1.f, rot = 0.f;
    bool Contains(glm::vec2 p) const override {
        glm::vec2 q = Rotate(p - c, -rot) / scale;
        q.y += 0.12f;  // centre the curve's box on c
        float a = q.x * q.x + q.y * q.y - 1.f;
        // The expression is negative inside the curve and zero on it; at q = {0, 0} it is -1,
        // which is inside.
        return a * a * a - q.x * q.x * q.y * q.y * q.y <= 0.f;
    }
};

class RoundRect : public Shape {
public:
    glm::vec2 c, half;
    float radius = 0.f, rot = 0.f;
    bool Contains(glm::vec2 p) const override {
        glm::vec2 q = Rotate(p - c, -rot);
        // Measures against an inner rectangle shrunk by the radius; a point belongs if it lies
        // within radius of that one. With half {2, 1} and radius 0.5, the corner {2, 1} gives d =
        // {0.5, 0.5} and a distance of 0.71, so it is cut off, while {2, 0} gives exactly 0.5 and
        // stays in.
        glm::vec2 d{std::fabs(q.x) - (half.x - radius), std::fabs(q.y) - (half.y - radius)};
        glm::vec2 m{std::max(d.x, 0.f), std::max(d.y, 0.f)};
        float outside = std::sqrt(m.x * m.x + m.y * m.y);
        float inside = std::min(std::max(d.x, d.y), 0.f);
        return outside + inside <= radius;
    }
};

// A line of constant width through pts. Testing the distance to each segment gives round ends and
// round joints.
class Stroke : public Shape {
public:
    std::vector<glm::vec2> pts;
    float halfWidth = 0.1f;
    bool Contains(glm::vec2 p) const override {
        // The loop below needs two points, so a single point is handled here and draws a round
        // dot.
        if (pts.size() == 1) return SegmentDistance(p, pts[0], pts[0]) <= halfWidth;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            if (SegmentDistance(p, pts[i], pts[i + 1]) <= halfWidth) return true;
        return false;
    }
};

// Callers pass a null value when the key is missing; that fails the array test, so a missing key
// and a malformed one give the same message naming the field.
glm::vec2 Vec2(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw std::runtime_error(where + ": expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// A NAN fallback marks the key as required. A key that is present with the wrong type is an error
// even where a fallback exists.
float Num(const nlohmann::json& s, const char* key, const std::string& where, float fallback = NAN) {
    if (!s.contains(key)) {
        if (std::isnan(fallback)) throw std::runtime_error(where + ": missing \"" + key + "\"");
        return fallback;
    }
    if (!s[key].is_number()) throw std::runtime_error(where + "." + key + ": expected a number");
    float v = s[key].get<float>();
    // JSON text cannot hold infinity, but a number such as 1e39 is too large for a float.
    if (!std::isfinite(v)) throw std::runtime_error(where + "." + key + ": not a finite number");
    return v;
}

std::vector<glm::vec2> Points(const nlohmann::json& s, const std::string& where, size_t minCount) {
    if (!s.contains("points") || !s["points"].is_array() || s["points"].size() < minCount)
        throw std::runtime_error(fmt::format("{}.points: expected at least {} points", where, minCount));
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < s["points"].size(); ++i)
        out.push_back(Vec2(s["points"][i], fmt::format("{}.points[{}]", where, i)));
    return out;
}

// Steps of at most 3 degrees, with both ends included: 0 to 90 gives 30 steps and 31 points.
// Angles count counter-clockwise from the right, and a "to" below "from" runs clockwise.
std::vector<glm::vec2> ArcPoints(glm::vec2 c, float r, float from, float to) {
    std::vector<glm::vec2> out;
    int n = std::max(2, int(std::ceil(std::fabs(to - from) / 3.f)));
    for (int i = 0; i <= n; ++i) {
        float a = (from + (to - from) * float(i) / float(n)) * kPi / 180.f;
        out.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

// Starts from an inverted box so that the first point sets both corners. Without points the box
// stays inverted and ColorAt would skip the shape; the callers pass at least one.
void Bounds(Shape& s, const std::vector<glm::vec2>& pts, float pad) {
    s.lo = glm::vec2(1e9f);
    s.hi = glm::vec2(-1e9f);
    for (auto p : pts) {
        s.lo = glm::min(s.lo, p - pad);
        s.hi = glm::max(s.hi, p + pad);
    }
}

// Each branch must set lo and hi, or the shape keeps the huge default box and is tested at every
// point. The rotation is in degrees; polygon, stroke and arc do not use it.
std::unique_ptr<Shape> ReadShape(const nlohmann::json& s, const std::string& where) {
    if (!s.is_object() || !s.contains("type") || !s["type"].is_string())
        throw std::runtime_error(where + ": expected an object with a \"type\"");
    std::string type = s["type"];
    std::unique_ptr<Shape> out;
    float rot = Num(s, "rotation", where, 0.f);
    if (type == "circle" || type == "ellipse") {
        auto e = std::make_unique<Ellipse>();
        e->c = Vec2(s.value("center", nlohmann::json()), where + ".center");
        if (type == "circle") {
            float r = Num(s, "radius", where);
            e->r = {r, r};
        } else {
            e->r = Vec2(s.value("radii", nlohmann::json()), where + ".radii");
        }
        e->rot = rot;
        // The larger radius in both directions keeps the box valid however the ellipse is turned.
        float m = std::max(e->r.x, e->r.y);
        e->lo = e->c - m;
        e->hi = e->c + m;
        out = std::move(e);
    } else if (type == "polygon" || type == "star") {
        auto poly = std::make_unique<Polygon>();
        if (type == "polygon") {
            poly->pts = Points(s, where, 3);
        } else {
            glm::vec2 c = Vec2(s.value("center", nlohmann::json()), where + ".center");
            // For a star "points" is the number of tips, while for polygon and stroke it is a list
            // of coordinates.
            int n = int(Num(s, "points", where));
            float outer = Num(s, "outer", where), inner = Num(s, "inner", where);
            if (n < 3) throw std::runtime_error(where + ".points: a star needs at least 3 points");
            // Tips and notches alternate, 180 / n degrees apart, beginning with a tip straight up.
            // Five points give tips at 90, 162, 234, 306 and 378 degrees, with the notches halfway
            // between.
            for (int i = 0; i < 2 * n; ++i) {
                float a = (90.f + rot + 180.f * float(i) / float(n)) * kPi / 180.f;
                float r = (i % 2 == 0) ? outer : inner;
                poly->pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
            }
        }
        Bounds(*poly, poly->pts, 0.f);
        out = std::move(poly);
    } else if (type == "heart") {
        auto h = std::make_unique<Heart>();
        h->c = Vec2(s.value("center", nlohmann::json()), where + ".center");
        // The unscaled curve is nearly 2.3 wide, so dividing makes "size" the width in cloth
        // units.
        h->scale = Num(s, "size", where) / 2.3f;
        h->rot = rot;
        // The unscaled curve stays within 1.5 of its centre in every direction, so the box holds
        // for any rotation.
        h->lo = h->c - 1.5f * h->scale;
        h->hi = h->c + 1.5f * h->scale;
        out = std::move(h);
    } else if (type == "roundrect") {
        auto r = std::make_unique<RoundRect>();
        r->c = Vec2(s.value("center", nlohmann::json()), where + ".center");
        r->half = Vec2(s.value("size", nlohmann::json()), where + ".size") * 0.5f;
        // A radius above the shorter half side would turn the inner rectangle inside out. A 4 by 2
        // shape asking for radius 3 gets 1, which makes a pill.
        r->radius = std::min({Num(s, "radius", where, 0.f), r->half.x, r->half.y});
        r->rot = rot;
        // Half the diagonal is the furthest a corner can reach, so the box needs no knowledge of
        // the rotation.
        float m = std::sqrt(r->half.x * r->half.x + r->half.y * r->half.y);
        r->lo = r->c - m;
        r->hi = r->c + m;
        out = std::move(r);
    } else if (type == "stroke" || type == "arc") {
        auto st = std::make_unique<Stroke>();
        st->halfWidth = Num(s, "width", where) * 0.5f;
        if (type == "stroke") {
            st->pts = Points(s, where, 1);
        } else {
            st->pts = ArcPoints(Vec2(s.value("center", nlohmann::json()), where + ".center"),
                                Num(s, "radius", where), Num(s, "from", where), Num(s, "to", where));
        }
        Bounds(*st, st->pts, st->halfWidth);
        out = std::move(st);
    } else {
        throw std::runtime_error(where + ".type: unknown shape \"" + type +
                                 "\" (circle, ellipse, polygon, star, heart, roundrect, stroke, arc)");
    }
    return out;
}

}  // namespace

// "#ff8000" gives 1, 0.502, 0 and, having no fourth pair, an alpha of 1.
glm::vec4 ParseHexColor(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
        throw std::runtime_error("colour \"" + hex + "\": expected #rrggbb or #rrggbbaa");
    auto byte = [&](size_t at) { return float(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.f; };
    return {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.f};
}

// Does not stop at the first hit, because the last shape containing p decides. An erasing shape
// sets -1, and a shape listed after it can fill the same place again.
int Design::ColorAt(glm::vec2 p) const {
    int c = -1;
    for (auto& s : shapes) {
        if (p.x < s->lo.x || p.y < s->lo.y || p.x > s->hi.x || p.y > s->hi.y) continue;
        if (s->Contains(p)) c = s->color;
    }
    return c;
}

Design ReadDesign(const std::string& path, const std::string& folder) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    try {
        Design d = DesignFromJson(j, folder);
        // Replaces the folder name set by DesignFromJson, so that later checks on the finished
        // design name the file in their messages.
        d.file = path;
        return d;
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

Design DesignFromJson(const nlohmann::json& j, const std::string& folder) {
    Design d;
    d.file = folder;
    d.folder = folder;
    d.title = j.value("title", folder);
    d.skipPixelsHolders = j.value("skipPixelsHolders", true);
    if (!j.contains("colors") || !j["colors"].is_array() || j["colors"].empty() || j["colors"].size() > 6)
        throw std::runtime_error("colors: expected 1 to 6 colours");
    for (size_t i = 0; i < j["colors"].size(); ++i) {
        const auto& c = j["colors"][i];
        DesignColor dc;
        // A plain string is the short form; only the object form can mark a colour as revealed
        // from holders.
        if (c.is_string()) {
            dc.rgba = ParseHexColor(c);
        } else {
            if (!c.contains("rgb") || !c["rgb"].is_string())
                throw std::runtime_error(fmt::format("colors[{}]: expected \"#rrggbb\" or {{\"rgb\": ...}}", i));
            dc.rgba = ParseHexColor(c["rgb"]);
            dc.holders = c.value("holders", false);
        }
        d.colors.push_back(dc);
    }
    if (!j.contains("shapes") || !j["shapes"].is_array() || j["shapes"].empty())
        throw std::runtime_error("shapes: expected a list of shapes");
    for (size_t i = 0; i < j["shapes"].size(); ++i) {
        std::string where = fmt::format("shapes[{}]", i);
        const auto& s = j["shapes"][i];
        auto shape = ReadShape(s, where);
        // An erasing shape needs no "color", and one that is given is not read.
        if (s.value("erase", false)) {
            shape->color = -1;
        } else {
            if (!s.contains("color") || !s["color"].is_number_integer())
                throw std::runtime_error(where + ".color: expected a colour index");
            shape->color = s["color"];
            if (shape->color < 0 || shape->color >= int(d.colors.size()))
                throw std::runtime_error(fmt::format("{}.color: {} is not one of the {} colours", where,
                                                     shape->color, d.colors.size()));
        }
        d.shapes.push_back(std::move(shape));
    }
    return d;
}

}  // namespace ContentGen
