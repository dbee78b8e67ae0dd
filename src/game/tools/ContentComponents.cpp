/*
 * Turns authored JSON entries into the yarn and tufting components, and checks a loaded object
 * tree against limits that no single entry can show. The registered builders read their fields
 * while an object is being made and report a bad value at its own place in the file. The two
 * checks run on a finished tree, because the number of yarn colours belongs to the level and the
 * amount of yarn is summed over its paths. Both throw at the first offender, naming it by its
 * place under the root.
 */
#include "game/tools/ContentComponents.h"

#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenComponents.h"
#include <glm/geometric.hpp>
#include "game/core/GeneralPool.h"
#include "game/core/TuftRules.h"
#include "game/tools/PixelMatrixGenerator.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"

namespace Kesto {

namespace {

int ReadColorIndex(const Engine::JsonField& entry) {
    int index = entry.Int("colorIndex", 0);
    // A missing index means colour 0, so only a written negative value fails here. The upper bound
    // waits for CheckColorIndices, which knows the level's colour count.
    if (index < 0) entry["colorIndex"].Fail("a colour index cannot be negative");
    return index;
}

// Climbs from the object towards root and puts each parent's name in front. With "Edge" under
// "Paths" under root, it starts as "Edge", becomes "Paths/Edge" and stops at root, whose own name
// is left out. Root itself gives just its name.
std::string PathOf(const Engine::SceneObject& o, const Engine::SceneObject& root) {
    std::string path = o.Name();
    for (const Engine::SceneObject* p = o.Parent(); p && &o != &root && p != &root; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

}  // namespace

void RegisterContentComponents(Engine::ComponentRegistry& registry) {
    registry.Register("YarnPixel", [](Engine::SceneObject& o, const Engine::JsonField& e, Engine::ComponentContext& ctx) -> Engine::Component* {
        // Pooled pixels take their yarn's material from whoever spawns them.
        static const nlohmann::json kDefaultMaterial = "YarnPixel";
        // The default name is wrapped as a field with the entry's file and a ".material" path, so
        // a failure to resolve it can be reported like an authored one.
        Engine::MaterialPtr material =
            ctx.Material(e.Has("material") ? e["material"] : Engine::JsonField(kDefaultMaterial, e.File(), e.Path() + ".material"));
        if (e.Bool("collider", false)) {
            auto* box = o.AddComponent<Engine::BoxCollider>();
            // The piece size is two-dimensional: its y becomes the box's z, and 0.08 is the
            // thickness along y.
            box->size = {Tools::kYarnPieceSize.x, 0.08f, Tools::kYarnPieceSize.y};
        }
        // A renderer already on the object is reused and keeps its mesh; only its material
        // changes.
        auto* renderer = o.GetComponent<Engine::MeshRenderer>();
        if (!renderer) renderer = o.AddComponent<Engine::MeshRenderer>(YarnPixel::SharedMesh(), material);
        else renderer->SetMaterial(material);
        auto* pixel = o.AddComponent<YarnPixel>();
        pixel->meshRenderer = renderer;
        return pixel;
    });
    registry.Register<Tools::PixelsHolder>("PixelsHolder", [](Tools::PixelsHolder& h, const Engine::JsonField& e, Engine::ComponentContext&) {
        h.colorIndex = ReadColorIndex(e);
    });
    registry.Register<GeneralPool>("GeneralPool", {});
    registry.Register<Tools::PixelMatrixGenerator>("PixelMatrixGenerator", [](Tools::PixelMatrixGenerator& g, const Engine::JsonField& e,
                                                                              Engine::ComponentContext& ctx) {
        // The default of -1 becomes 0xFFFFFFFF as an unsigned value, so every layer bit is set.
        g.layerMask = Engine::LayerMask{std::uint32_t(e.Int("layerMask", -1))};
        if (e.Has("pixelMaterial")) g.pixelMaterial = ctx.Material(e["pixelMaterial"]);
        // Every cell is an object: a side of a few hundred is already a level's worth of yarn.
        g.columns = e.IntIn("columns", 0, 0, 1000);
        g.rows = e.IntIn("rows", 0, 0, 1000);
        if (e.Has("interval")) {
            auto v = e["interval"].Floats();
            // The count is checked before v[0] and v[1] are read. The loop below only checks
            // ranges, and negative spacing is allowed within them.
            if (v.size() != 2) e["interval"].Fail("expected [x, y]");
            for (size_t i = 0; i < 2; ++i) e["interval"][i].FloatIn(-Engine::ContentLimits::kDistance, Engine::ContentLimits::kDistance);
            g.interval = {v[0], v[1]};
        }
        g.distanceThreshold = e.FloatIn("distanceThreshold", g.distanceThreshold, 0.f, Engine::ContentLimits::kDistance);
    });
    registry.Register<Tools::TuftingPath>("TuftingPath", [](Tools::TuftingPath& t, const Engine::JsonField& e, Engine::ComponentContext&) {
        t.ColorIndex = ReadColorIndex(e);
        t.IsOneWay = e.Bool("isOneWay", false);
    });
}

void CheckColorIndices(const Engine::SceneObject& root, int colorCount, const std::string& file) {
    auto check = [&](const Engine::Component& c, int index, const char* type) {
        // Indices count from 0, so with 4 colours 3 passes and 4 throws.
        if (index >= 0 && index < colorCount) return;
        throw Engine::ContentError(file, PathOf(c.Object(), root) + "." + type + ".colorIndex",
                                   fmt::format("colour {} is not one of the level's {} colours", index, colorCount));
    };
    for (auto* t : root.GetComponentsInChildren<Tools::TuftingPath>()) check(*t, t->ColorIndex, "TuftingPath");
    for (auto* h : root.GetComponentsInChildren<Tools::PixelsHolder>()) check(*h, h->colorIndex, "PixelsHolder");
}

void CheckYarnLength(const Engine::SceneObject& root, float paintInterval, const std::string& file) {
    // Written as a negation so that NaN is turned away along with zero and negative intervals,
    // before anything is divided by it.
    if (!(paintInterval > 0.f)) return;
    double pixels = 0.0;
    for (const Engine::TweenPath* path : root.GetComponentsInChildren<Engine::TweenPath>(true)) {
        // The length starts at the path object's own position, so the stretch to the first
        // waypoint counts too.
        glm::vec3 at = path->Object().transform.Position();
        double length = 0.0;
        for (const glm::vec3& next : path->Waypoints()) {
            length += double(glm::distance(at, next));
            at = next;
        }
        // The sum runs on across paths. At an interval of 0.1, paths 5 and 3 units long bring it
        // to 50 and then 80, and the path that crosses the limit is the one named.
        pixels += length / double(paintInterval);
        if (pixels > double(Tools::kMaxYarnPixels))
            throw Engine::ContentError(file, PathOf(path->Object(), root) + ".TweenPath.waypoints",
                                       fmt::format("the paths up to here lay {:.0f} yarn pixels (one every {:g}), more than "
                                                   "the {} a level can hold",
                                                   pixels, paintInterval, Tools::kMaxYarnPixels));
    }
}

}  // namespace Kesto
