/*
 * Builds triangle meshes on the CPU: Append merges a transformed copy of one mesh into another,
 * and the other functions generate primitive shapes. Every shape except the rounded box lays out
 * vertices through AddGrid, which evaluates a callback over u and v in 0..1 and links neighbours
 * into triangles; quads and box sides reach it through AddFace. Vertices go after those already in
 * the mesh, so indices are offset by the vertex count found at the start.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace Engine {

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched surface
    // direction (2, -1, 0).
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        Vertex w = v;
        w.position = glm::vec3(transform * glm::vec4(v.position, 1.f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // Scaling changes the length, so the normal is made unit length again; without a positive
        // length the untransformed one is kept.
        w.normal = len > 0.f ? n / len : v.normal;
        vertices.push_back(w);
    }
    indices.reserve(indices.size() + other.indices.size());
    // With 24 vertices already present, the other mesh's index 3 becomes 27. The order is kept, so
    // a mirroring transform reverses the winding.
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    // Without a new version the renderer would keep drawing the buffers it uploaded earlier.
    MarkChanged();
}

namespace Primitives {
namespace {

constexpr float kPi = glm::pi<float>();

// A (cols+1) x (rows+1) grid of vertices produced by fn(u, v), triangulated.
template <class Fn>
void AddGrid(Mesh& m, int cols, int rows, Fn fn) {
    // Both cols and rows must be at least 1, since they divide the grid coordinates below.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            m.vertices.push_back(fn(static_cast<float>(c) / cols, static_cast<float>(r) / rows));
    const int stride = cols + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // With cols = 2 a row holds 3 vertices, so the cell at r = 1, c = 0 gets a = base + 3,
            // b = base + 4, d = base + 6 and e = base + 7.
            const std::uint32_t a = base + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
        }
    }
}

// The right and up vectors are half extents, because (u - 0.5) * 2 runs from -1 to 1. Their order
// sets the facing: up = +Y and right = +X give a normal of -Z. Neither may be zero, or the normal
// cannot be normalised.
void AddFace(Mesh& m, glm::vec3 centre, glm::vec3 right, glm::vec3 up) {
    const glm::vec3 normal = glm::normalize(glm::cross(up, right));
    AddGrid(m, 1, 1, [&](float u, float v) {
        return Vertex{centre + right * (u - 0.5f) * 2.f + up * (v - 0.5f) * 2.f, normal, {u, v}};
    });
}

}  // namespace

MeshPtr Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    AddFace(*m, {0, 0, 0}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0});
    return m;
}

MeshPtr Plane(float width, float depth) {
    auto m = std::make_shared<Mesh>("Plane");
    AddGrid(*m, 1, 1, [&](float u, float v) {
        return Vertex{{(u - 0.5f) * width, 0.f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}};
    });
    return m;
}

MeshPtr Box(glm::vec3 size) {
    auto m = std::make_shared<Mesh>("Box");
    const glm::vec3 h = size * 0.5f;
    AddFace(*m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0});    // front (-Z)
    AddFace(*m, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0});    // back
    AddFace(*m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});     // right
    AddFace(*m, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});   // left
    AddFace(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});     // top
    AddFace(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});   // bottom
    return m;
}

MeshPtr RoundedBox(glm::vec3 size, float radius, int segments) {
    auto m = std::make_shared<Mesh>("RoundedBox");
    const glm::vec3 h = size * 0.5f;
    // Clamping keeps the inner box from turning inside out: size (2, 1, 4) with radius 0.8 is cut
    // to 0.5, leaving inner half extents (0.5, 0, 1.5).
    radius = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    const glm::vec3 inner = h - glm::vec3(radius);
    const int s = std::max(1, segments);
    // A sphere split into octants, each octant hanging off its corner of the inner box;
    // the strips between octants are the flat faces.
    const int cols = 4 * (s + 1), rows = 2 * (s + 1);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (int r = 0; r < rows; ++r) {
        // Neighbouring octants both contain their shared angle: with s = 4, j = 4 in the lower
        // half and j = 0 in the upper half both give phi = 90 degrees, but hang off different
        // corners. The strip between those two rows is a flat side.
        const int hemi = r / (s + 1), j = r % (s + 1);
        const float phi = (hemi + static_cast<float>(j) / s) * kPi * 0.5f;
        for (int c = 0; c < cols; ++c) {
            const int q = c / (s + 1), i = c % (s + 1);
            const float theta = (q + static_cast<float>(i) / s) * kPi * 0.5f;
            const glm::vec3 dir{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            const glm::vec3 corner{(q == 0 || q == 3) ? inner.x : -inner.x, hemi ? inner.y : -inner.y,
                                   q < 2 ? inner.z : -inner.z};
            const glm::vec3 p = corner + dir * radius;
            m->vertices.push_back({p, dir, {p.x / size.x + 0.5f, p.y / size.y + 0.5f}});
        }
    }
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The modulo joins the last column to the first. No duplicate seam column is needed
            // because uv comes from the position and not from the angle.
            const std::uint32_t a = base + r * cols + c, b = base + r * cols + (c + 1) % cols;
            const std::uint32_t d = a + cols, e = b + cols;
            m->indices.insert(m->indices.end(), {a, d, b, b, d, e});
        }
    }
    // Bottom and top faces join the four octant poles.
    for (int cap = 0; cap < 2; ++cap) {
        const std::uint32_t row = base + (cap ? (rows - 1) * cols : 0);
        const std::uint32_t q0 = row, q1 = row + (s + 1), q2 = row + 2 * (s + 1), q3 = row + 3 * (s + 1);
        m->indices.insert(m->indices.end(), {q0, q1, q2, q0, q2, q3});
    }
    return m;
}

MeshPtr Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    const float hh = height * 0.5f;
    AddGrid(*m, segments, 1, [&](float u, float v) {
        const float a = u * 2.f * kPi;
        const glm::vec3 n{std::cos(a), 0.f, std::sin(a)};
        return Vertex{n * radius + glm::vec3(0, (v - 0.5f) * height, 0), n, {u, v}};
    });
    // The caps get their own rim vertices, since their normals point along Y while those of the
    // side point outwards.
    for (float side : {1.f, -1.f}) {
        const auto centre = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({{0, side * hh, 0}, {0, side, 0}, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) / segments * 2.f * kPi;
            m->vertices.push_back({{std::cos(a) * radius, side * hh, std::sin(a) * radius},
                                   {0, side, 0},
                                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int i = 0; i < segments; ++i)
            m->indices.insert(m->indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
    return m;
}

MeshPtr Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Sphere");
    AddGrid(*m, segments, rings, [&](float u, float v) {
        const float theta = u * 2.f * kPi, phi = v * kPi;
        const glm::vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return Vertex{n * radius, n, {u, v}};
    });
    return m;
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Capsule");
    // A height below the diameter gives 0, which makes a plain sphere. The defaults, radius 0.5
    // and height 2, give 0.5, so the ends lie at y = -1 and y = 1.
    const float half = std::max(0.f, height * 0.5f - radius);
    const int total = rings * 2 + 1;
    AddGrid(*m, segments, total, [&](float u, float v) {
        const int r = static_cast<int>(std::lround(v * total));
        // Rows 0..rings are the lower cap, rings+1..total the upper one.
        const bool upper = r > rings;
        // The equator appears twice: with rings = 8, rows 8 and 9 both have phi = 90 degrees, one
        // shifted down and one up, and the cells between them form the straight side.
        const float phi = (static_cast<float>(upper ? r - 1 : r) / (rings * 2)) * kPi;
        const float theta = u * 2.f * kPi;
        const glm::vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return Vertex{n * radius + glm::vec3(0, upper ? half : -half, 0), n, {u, v}};
    });
    return m;
}

MeshPtr Torus(float majorRadius, float minorRadius, int segments, int sides) {
    auto m = std::make_shared<Mesh>("Torus");
    AddGrid(*m, segments, sides, [&](float u, float v) {
        const float a = u * 2.f * kPi, b = v * 2.f * kPi;
        const glm::vec3 ring{std::cos(a), 0.f, std::sin(a)};
        // The angle b runs around the tube, starting at its outermost point, so n is both the
        // surface normal and the offset from the ring's centre line.
        const glm::vec3 n = ring * std::cos(b) + glm::vec3(0, std::sin(b), 0);
        return Vertex{ring * majorRadius + n * minorRadius, n, {u, v}};
    });
    return m;
}

}  // namespace Primitives
}  // namespace Engine
