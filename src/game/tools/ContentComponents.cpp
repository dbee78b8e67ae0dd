#include "game/tools/ContentComponents.h"

#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"

namespace Kesto {

namespace {

int ReadColorIndex(const Engine::JsonField& entry) {
    int index = entry.Int("colorIndex", 0);
    if (index < 0) entry["colorIndex"].Fail("a colour index cannot be negative");
    return index;
}

std::string PathOf(const Engine::SceneObject& o, const Engine::SceneObject& root) {
    std::string path = o.Name();
    for (const Engine::SceneObject* p = o.Parent(); p && &o != &root && p != &root; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

}  // namespace

void RegisterContentComponents(Engine::ComponentRegistry& registry) {
    registry.Register("YarnPixel", [](Engine::SceneObject& o, const Engine::JsonField& e, Engine::ComponentContext& ctx) -> Engine::Component* {
        Engine::MaterialPtr material = ctx.Material(e["material"]);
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
    registry.Register<Tools::TuftingPath>("TuftingPath", [](Tools::TuftingPath& t, const Engine::JsonField& e, Engine::ComponentContext&) {
        t.ColorIndex = ReadColorIndex(e);
        t.IsOneWay = e.Bool("isOneWay", false);
    });
}

void CheckColorIndices(const Engine::SceneObject& root, int colorCount, const std::string& file) {
    auto check = [&](const Engine::Component& c, int index, const char* type) {
        if (index >= 0 && index < colorCount) return;
        throw Engine::ContentError(file, PathOf(c.Object(), root) + "." + type + ".colorIndex",
                                   fmt::format("colour {} is not one of the level's {} colours", index, colorCount));
    };
    for (auto* t : root.GetComponentsInChildren<Tools::TuftingPath>()) check(*t, t->ColorIndex, "TuftingPath");
    for (auto* h : root.GetComponentsInChildren<Tools::PixelsHolder>()) check(*h, h->colorIndex, "PixelsHolder");
}

}  // namespace Kesto
