#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

// Indexed triangle mesh on the CPU. The GL backend uploads it on first use and
// again whenever Version() grows.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Adds other's triangles, moved by transform (normals follow), so models can be
    // composed of primitives.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.f));
    void MarkChanged() { ++version_; }
    std::uint64_t Version() const { return version_; }
    size_t TriangleCount() const { return indices.size() / 3; }

private:
    std::string name_;
    std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Primitive shapes centred on the origin, sizes in world units.
namespace Primitives {
// In the XY plane facing -Z (towards the front camera); uv (0,0) bottom-left.
MeshPtr Quad(float width = 1.f, float height = 1.f);
// In the XZ plane facing +Y; u along +X, v along +Z.
MeshPtr Plane(float width = 1.f, float depth = 1.f);
MeshPtr Box(glm::vec3 size = glm::vec3(1.f));
// A box whose edges are rounded with the given radius (clamped to half the smallest side).
MeshPtr RoundedBox(glm::vec3 size, float radius, int segments = 4);
// Axis along Y.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Axis along Y; height is the full length including both caps.
MeshPtr Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 8);
// In the XZ plane, hole along Y.
MeshPtr Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 32, int sides = 12);
}  // namespace Primitives

}  // namespace Engine
