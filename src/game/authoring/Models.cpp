/*
 * Assembles the frame, the tufting gun and the yarn cone from primitive shapes, each appended at
 * its own placement to a shared mesh. Gun body parts also go through AppendPainted, which points
 * their vertices at one palette texel, so one material can colour them all. The needle skips that
 * step and stays a separate mesh.
 */
#include "game/authoring/Models.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/authoring/MeshParts.h"

namespace Kesto::Models {

Engine::MeshPtr WoodFrame(float burlapSize, float bar, float depth) {
    auto m = std::make_shared<Engine::Mesh>("WoodFrame");
    // The horizontal bars take the corners and the uprights fit between them. With burlap 10 and
    // bar 0.7, outer is 11.4 and the bar centres sit at edge 5.35.
    const float outer = burlapSize + 2 * bar;
    auto horizontal = Engine::Primitives::RoundedBox({outer, bar, depth}, 0.12f, 3);
    auto vertical = Engine::Primitives::RoundedBox({bar, burlapSize, depth}, 0.12f, 3);
    const float edge = burlapSize * 0.5f + bar * 0.5f;
    m->Append(*horizontal, glm::translate(glm::mat4(1.f), {0, edge, 0}));
    m->Append(*horizontal, glm::translate(glm::mat4(1.f), {0, -edge, 0}));
    m->Append(*vertical, glm::translate(glm::mat4(1.f), {edge, 0, 0}));
    m->Append(*vertical, glm::translate(glm::mat4(1.f), {-edge, 0, 0}));
    auto foot = Engine::Primitives::Cylinder(0.28f, 1.4f, 16);
    // A foot 1.4 long centred 1 below the bar's centre runs from 5.65 to 7.05 below the middle at
    // those sizes. Its top sinks 0.05 into the bar, and its end matches MainGameLayout::kTableTop,
    // so change the two together.
    for (float x : {-edge, edge}) m->Append(*foot, glm::translate(glm::mat4(1.f), {x, -edge - 1.0f, 0}));
    return m;
}

namespace {
using MeshParts::At;
// Primitive cylinders stand along Y; this lays them along Z.
glm::mat4 AlongZ(glm::vec3 p) { return glm::rotate(At(p), glm::half_pi<float>(), glm::vec3(1, 0, 0)); }
}  // namespace

namespace {
// Appends part with every vertex reading palette texel `slot`.
void AppendPainted(Engine::Mesh& into, const Engine::Mesh& part, const glm::mat4& at, int slot) {
    // Taken before the append, so only the new vertices are repainted.
    const size_t first = into.vertices.size();
    into.Append(part, at);
    // The half aims at the texel's centre, away from its neighbours: slots 0, 1 and 2 of 3 give u
    // 0.17, 0.5 and 0.83.
    const glm::vec2 uv{(static_cast<float>(slot) + 0.5f) / static_cast<float>(kGunPaletteSize), 0.5f};
    for (size_t i = first; i < into.vertices.size(); ++i) into.vertices[i].uv = uv;
}
}  // namespace

TuftingGunMeshes TuftingGun() {
    TuftingGunMeshes g;
    g.body = std::make_shared<Engine::Mesh>("TuftingGun");
    Engine::Mesh& b = *g.body;
    AppendPainted(b, *Engine::Primitives::RoundedBox({0.62f, 0.7f, 1.9f}, 0.22f, 3), At({0.f, 0.f, -1.45f}), 0);
    AppendPainted(b, *Engine::Primitives::Cylinder(0.3f, 0.75f, 20), AlongZ({0.f, 0.45f, -2.05f}), 0);
    AppendPainted(b, *Engine::Primitives::RoundedBox({0.42f, 1.25f, 0.5f}, 0.16f, 3),
                  glm::rotate(At({0.f, -0.8f, -2.05f}), glm::radians(-18.f), glm::vec3(1, 0, 0)), 0);
    AppendPainted(b, *Engine::Primitives::RoundedBox({0.64f, 0.12f, 1.5f}, 0.05f, 2), At({0.f, 0.2f, -1.5f}), 1);
    AppendPainted(b, *Engine::Primitives::RoundedBox({0.14f, 0.36f, 0.14f}, 0.05f, 2), At({0.f, -0.48f, -1.55f}), 1);
    AppendPainted(b, *Engine::Primitives::Cylinder(0.16f, 0.32f, 16), AlongZ({0.f, 0.f, -0.42f}), 1);
    AppendPainted(b, *Engine::Primitives::Cylinder(0.2f, 0.55f, 18), At({0.f, 0.68f, -1.2f}), 2);
    AppendPainted(b, *Engine::Primitives::Sphere(0.24f, 16, 10), At({0.f, 0.95f, -1.2f}), 2);
    g.needle = std::make_shared<Engine::Mesh>("TuftingGunNeedle");
    // Centred at half its length behind the origin, so the tip lands exactly on z = 0.
    g.needle->Append(*Engine::Primitives::Cylinder(0.035f, 0.3f, 10), AlongZ({0.f, 0.f, -0.15f}));
    g.needle->Append(*Engine::Primitives::Cylinder(0.07f, 0.12f, 12), AlongZ({0.f, 0.f, -0.3f}));
    return g;
}

Engine::MeshPtr YarnCone() {
    auto m = std::make_shared<Engine::Mesh>("YarnCone");
    m->Append(*Engine::Primitives::Cylinder(0.42f, 0.12f, 20), At({0.f, 0.06f, 0.f}));
    m->Append(*Engine::Primitives::Cylinder(0.36f, 0.6f, 20), At({0.f, 0.42f, 0.f}));
    m->Append(*Engine::Primitives::Cylinder(0.28f, 0.5f, 20), At({0.f, 0.95f, 0.f}));
    m->Append(*Engine::Primitives::Sphere(0.29f, 16, 10), At({0.f, 1.2f, 0.f}));
    return m;
}

}  // namespace Kesto::Models
