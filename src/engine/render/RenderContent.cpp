/*
 * Turns the JSON fields of the renderer's components into live component settings.
 * RegisterRenderComponents hands the registry one reader lambda per component type, and each
 * lambda fills a component from its JSON entry. Mesh descriptions go through ReadMesh, which picks
 * a primitive by its "shape" and gets its dimensions through Positive and its tessellation counts
 * through Segments. Materials are resolved through the ComponentContext. Values out of range are
 * reported with Fail on the field concerned.
 */
#include "engine/render/RenderContent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"

namespace Engine {
namespace {

// FloatIn is given 0 as its lower bound, so the separate test is what turns 0 away. Written as !(v
// > 0) it also turns away NaN, which v <= 0 would let through. The fallback goes through the same
// test.
float Positive(const JsonField& e, const char* key, float fallback) {
    const float v = e.FloatIn(key, fallback, 0.f, ContentLimits::kScale);
    if (!(v > 0.f)) e[key].Fail("must be positive");
    return v;
}

// Both ends are allowed: 3 and 256 pass, 2 and 257 fail.
int Segments(const JsonField& e, const char* key, int fallback) {
    const int v = e.Int(key, fallback);
    if (v < 3 || v > 256) e[key].Fail("expected between 3 and 256 segments");
    return v;
}

// {"shape": "box", "size": [1, 1, 1]} and the other primitives with their own sizes.
MeshPtr ReadMesh(const JsonField& m) {
    const std::string shape = m["shape"].String();
    if (shape == "quad") return Primitives::Quad(Positive(m, "width", 1.f), Positive(m, "height", 1.f));
    if (shape == "plane") return Primitives::Plane(Positive(m, "width", 1.f), Positive(m, "depth", 1.f));
    if (shape == "box" || shape == "roundedBox") {
        const glm::vec3 size = m.Has("size") ? m["size"].Vec3In(ContentLimits::kScale) : glm::vec3(1.f);
        // Tested side by side, so [1, 0, 2] fails although two of its sides are fine. A missing
        // "size" has already become a unit cube.
        if (size.x <= 0.f || size.y <= 0.f || size.z <= 0.f) m["size"].Fail("every side must be positive");
        if (shape == "box") return Primitives::Box(size);
        // The corner radius is read with FloatIn and not Positive, so 0 is accepted here.
        return Primitives::RoundedBox(size, m.FloatIn("radius", 0.1f, 0.f, ContentLimits::kScale), Segments(m, "segments", 4) );
    }
    if (shape == "cylinder")
        return Primitives::Cylinder(Positive(m, "radius", 0.5f), Positive(m, "height", 1.f), Segments(m, "segments", 24));
    if (shape == "sphere")
        return Primitives::Sphere(Positive(m, "radius", 0.5f), Segments(m, "segments", 24), Segments(m, "rings", 16));
    if (shape == "capsule")
        return Primitives::Capsule(Positive(m, "radius", 0.5f), Positive(m, "height", 2.f), Segments(m, "segments", 24),
                                   Segments(m, "rings", 8));
    if (shape == "torus")
        return Primitives::Torus(Positive(m, "majorRadius", 0.5f), Positive(m, "minorRadius", 0.15f),
                                 Segments(m, "segments", 32), Segments(m, "sides", 12));
    // No return follows, so this relies on Fail not coming back to the caller. A new shape needs
    // its branch above this line and its name in the message.
    m["shape"].Fail("unknown shape \"" + shape +
                    "\" (quad, plane, box, roundedBox, cylinder, sphere, capsule, torus)");
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, const JsonField& e, ComponentContext& ctx) {
        r.mesh = ReadMesh(e["mesh"]);
        // "materials" wins when both keys are there, and "material" is then not looked at.
        // ReadMesh has already run by this point.
        if (e.Has("materials")) {
            const JsonField list = e["materials"];
            for (size_t i = 0; i < list.Size(); ++i) r.materials.push_back(ctx.Material(list[i]));
        } else {
            r.materials.push_back(ctx.Material(e["material"]));
        }
        if (e.Has("tint")) r.tint = e["tint"].Color();
    });
    registry.Register<LineRenderer>("LineRenderer", [](LineRenderer& l, const JsonField& e, ComponentContext& ctx) {
        const JsonField points = e["points"];
        for (size_t i = 0; i < points.Size(); ++i) l.points.push_back(points[i].Vec3In(ContentLimits::kDistance));
        // The component's current value serves as the fallback, so a default is kept in the
        // component class alone and a missing key leaves it as it was.
        l.width = Positive(e, "width", l.width);
        l.worldSpace = e.Bool("worldSpace", l.worldSpace);
        l.loop = e.Bool("loop", l.loop);
        if (e.Has("material")) l.material = ctx.Material(e["material"]);
    });
    registry.Register<ParticleRenderer>("ParticleRenderer", [](ParticleRenderer& p, const JsonField& e, ComponentContext& ctx) {
        p.additive = e.Bool("additive", p.additive);
        if (e.Has("material")) p.material = ctx.Material(e["material"]);
    });
    registry.Register<DirectionalLight>("DirectionalLight", [](DirectionalLight& d, const JsonField& e, ComponentContext&) {
        // The vec3 conversion keeps the colour's first three components and drops the alpha.
        if (e.Has("color")) d.color = glm::vec3(e["color"].Color());
        d.intensity = e.FloatIn("intensity", d.intensity, 0.f, 100.f);
    });
}

}  // namespace Engine
