/*
 * Checks the vertices, normals, texture coordinates and indices of the built-in primitive meshes,
 * and how one mesh is appended to another. A table of primitives goes through the same set of
 * checks, while tests of their own cover the facing of flat shapes and the transform applied by
 * Append.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {

using Engine::MeshPtr;
namespace P = Engine::Primitives;

// Gives the size of the box around the vertices. The bounds start inverted, so the first vertex
// replaces both; a mesh without vertices would give -2e9 on each axis and fail the size check.
glm::vec3 Extent(const Engine::Mesh& m) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return hi - lo;
}

// Every primitive has the size it was asked for, valid indices, unit normals, and (being
// convex and centred) normals that point away from its centre.
TEST(Primitives, HaveTheirSizeAndOutwardNormals) {
    struct Case {
        const char* name;
        std::function<MeshPtr()> make;
        // Full size, not half: the torus reaches 1 + 0.25 to both sides, so it is 2.5 wide and 0.5
        // high, and the capsule's height of 3 includes its caps.
        glm::vec3 extent;
        // Turns on the check for normals pointing away from the centre. The torus can't meet it:
        // at x = 0.75 on its inner side the normal points back to the axis, which gives a dot
        // product of -0.75.
        bool closed;
    };
    const Case cases[] = {
        {"quad", [] { return P::Quad(2.f, 3.f); }, {2, 3, 0}, false},
        {"plane", [] { return P::Plane(2.f, 3.f); }, {2, 0, 3}, false},
        {"box", [] { return P::Box({1, 2, 3}); }, {1, 2, 3}, true},
        {"rounded box", [] { return P::RoundedBox({1, 2, 3}, 0.25f, 3); }, {1, 2, 3}, true},
        {"cylinder", [] { return P::Cylinder(0.5f, 2.f, 16); }, {1, 2, 1}, true},
        {"sphere", [] { return P::Sphere(1.f, 16, 12); }, {2, 2, 2}, true},
        {"capsule", [] { return P::Capsule(0.5f, 3.f, 16, 6); }, {1, 3, 1}, true},
        {"torus", [] { return P::Torus(1.f, 0.25f, 24, 12); }, {2.5f, 0.5f, 2.5f}, false},
    };
    for (const Case& c : cases) {
        const MeshPtr m = c.make();
        ASSERT_FALSE(m->indices.empty()) << c.name;
        ASSERT_EQ(m->indices.size() % 3, 0u) << c.name;
        // Stops the test at the first index beyond the vertices, since such a triangle would read
        // outside the array when drawn.
        for (auto i : m->indices) ASSERT_LT(i, m->vertices.size()) << c.name;
        const glm::vec3 e = Extent(*m);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], c.extent[k], 0.02f) << c.name << " axis " << k;
        for (const auto& v : m->vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-3f) << c.name;
            if (c.closed) {
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << c.name;
            }
        }
    }
}

TEST(Primitives, QuadFacesTheFrontCameraAndPlaneFacesUp) {
    const MeshPtr quad = P::Quad(), plane = P::Plane();
    // The front camera looks along +Z, so a quad turned towards it has its normal along -Z.
    for (const auto& v : quad->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    for (const auto& v : plane->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    // uv (0,0) at the bottom-left as the front camera sees the quad (+X right, +Y up).
    for (const auto& v : quad->vertices) EXPECT_EQ(v.uv, glm::vec2(v.position.x + 0.5f, v.position.y + 0.5f));
}

TEST(Mesh, AppendMovesTrianglesAndTurnsNormals) {
    Engine::Mesh model("Model");
    model.Append(*P::Box({1, 1, 1}));
    const auto before = model.Version();
    // Applied from right to left: scale, then turn, then move. The scale of 4 along Y, the
    // direction of the plane's normal, would leave a normal of the wrong length if it were not
    // normalized again.
    const glm::mat4 t = glm::translate(glm::mat4(1.f), {5, 0, 0}) *
                        glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(0, 1, 0)) *
                        glm::scale(glm::mat4(1.f), {1, 4, 1});
    model.Append(*P::Plane(1.f, 1.f), t);
    EXPECT_GT(model.Version(), before);
    // The box has 4 vertices for each of its 6 faces, because corners need a separate normal per
    // face; the plane adds 4 more.
    ASSERT_EQ(model.vertices.size(), 24u + 4u);
    EXPECT_EQ(model.indices.size(), 36u + 6u);
    // The plane's own indices start at 0, so Append must shift them by the 24 vertices already
    // there, or they would draw parts of the box.
    for (size_t i = 36; i < model.indices.size(); ++i) EXPECT_GE(model.indices[i], 24u);
    for (size_t i = 24; i < model.vertices.size(); ++i) {
        // The plane is 1 wide around x = 5, so its vertices lie between 4.5 and 5.5.
        EXPECT_NEAR(model.vertices[i].position.x, 5.f, 0.51f);
        EXPECT_NEAR(glm::length(model.vertices[i].normal - glm::vec3(0, 1, 0)), 0.f, 1e-5f);
    }
}

}  // namespace
