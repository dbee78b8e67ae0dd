/*
 * Runs the game's pixel grid generator in a scene without a display and saves the surviving pixels
 * as a holder template. Loading the scene builds the pool, the optional existing yarn and the
 * generator; that yarn is then revealed and given colliders. The platform runs until the
 * generator's task should be done, and only then are overlapping pixels dropped and the rest
 * written.
 */
#include "PixelMatrix.h"

#include <stdexcept>

#include <fmt/format.h>

#include "Level.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/TweenComponents.h"
#include "game/core/GeneralPool.h"
#include "game/core/TuftRules.h"
#include "game/tools/ContentComponents.h"
#include "game/tools/PixelMatrixGenerator.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/YarnPixel.h"

namespace ContentGen {

int RunPixelMatrix(const PixelMatrixRequest& rq) {
    if (rq.columns <= 0 || rq.rows <= 0) throw std::runtime_error("pixel-matrix: columns and rows must be positive");
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    Engine::ContentReader reader(rq.contentRoot);
    Engine::ComponentRegistry registry;
    Engine::RegisterTweenComponents(registry);
    Kesto::RegisterContentComponents(registry);
    auto entry = std::make_shared<Engine::ObjectTemplate>(
        Engine::ObjectTemplate::Parse(reader.ReadJson("Templates/YarnPixel_COL.json"), "Templates/YarnPixel_COL.json"));

    // Both are filled in by the scene callback during LoadNow, so they are usable only after it.
    // existingRoot stays null when no template was named.
    Kesto::Tools::PixelMatrixGenerator* generator = nullptr;
    Engine::SceneObject* existingRoot = nullptr;
    runtime.Scenes().Register("PixelMatrix", [&](Engine::SceneManager& scenes) {
        Engine::SceneObject* poolObject = scenes.CreateObject("Pool");
        auto* pool = poolObject->AddComponent<Engine::ObjectPool>();
        pool->SetPoolName("Authoring");
        pool->AddEntry(GeneralPool::YarnPixelCollider, entry, registry, &reader);
        poolObject->AddComponent<GeneralPool>();
        if (!rq.over.empty()) {
            std::string file = Engine::AssetLoader::FileOf(rq.over);
            auto existing = Engine::ObjectTemplate::Parse(reader.ReadJson(file), file);
            existingRoot = existing.Instantiate(scenes, nullptr, registry, &reader);
        }
        Engine::SceneObject* g = scenes.CreateObject("Generator");
        // In front of the cloth, so each pixel's forward ray meets the yarn behind it.
        g->transform.SetPosition({rq.origin.x, rq.origin.y, -0.5f});
        generator = g->AddComponent<Kesto::Tools::PixelMatrixGenerator>();
        generator->columns = rq.columns;
        generator->rows = rq.rows;
        std::vector<std::string> folders;
        // The folder of the existing template joins the material search: "A/B/C" adds "A/B", and
        // an address without a slash adds nothing.
        if (auto slash = rq.over.rfind('/'); slash != std::string::npos) folders.push_back(rq.over.substr(0, slash));
        generator->pixelMaterial = reader.FindMaterial(rq.material, folders);
    });
    runtime.Scenes().LoadNow("PixelMatrix");
    if (existingRoot) {
        // The existing yarn shows (its holders hid it when they woke) and catches rays.
        for (auto* h : existingRoot->GetComponentsInChildren<Kesto::Tools::PixelsHolder>()) {
            h->RevealAll();
            for (YarnPixel* p : h->pixles) {
                auto* box = p->Object().AddComponent<Engine::BoxCollider>();
                // The piece lies flat in its local x-z plane, so the y of its size goes to z and
                // 0.08 is the thickness.
                box->size = {Kesto::Tools::kYarnPieceSize.x, 0.08f, Kesto::Tools::kYarnPieceSize.y};
            }
        }
    }
    auto task = generator->Generate();
    platform.Run(75);  // the turn and the second's wait
    if (!task.IsDone()) throw std::runtime_error("pixel-matrix: the generator did not finish");
    task.Result();
    // Must follow the colliders added above, since yarn without them would not be hit.
    generator->DespawnOverlapped();

    nlohmann::json pixels = nlohmann::json::array();
    int kept = 0;
    for (Engine::Transform* t : generator->pixels) {
        // A dropped pixel can still be in the list, so the active flag decides what is written.
        if (!t->Object().ActiveSelf()) continue;
        glm::vec3 w = t->Position();
        // kept rises only for written pixels, so the names run from Pixel_000 without gaps. World
        // y becomes local z: a pixel at (1.5, 2, -0.5) is stored as (1.5, 0, 2).
        pixels.push_back({{"name", fmt::format("Pixel_{:03}", kept++)}, {"tag", "YarnPixel"},
                          {"position", Vec3Json({w.x, 0.f, w.y})},
                          {"components", nlohmann::json::array({{{"type", "YarnPixel"}, {"material", rq.material}}})}});
    }
    // The holder is written even if no pixel is left, with an empty list of children.
    WriteJson({{"name", "Holder"},
               {"components", nlohmann::json::array({{{"type", "PixelsHolder"}, {"colorIndex", rq.colorIndex}}})},
               {"children", pixels}},
              rq.out);
    return kept;
}

}  // namespace ContentGen
