// A level's tufting paths read from a template, then walked as the gun walks them at 60
// frames a second, its punch points counted: whatever the numbers say, a level that is
// accepted lays no more than a level's yarn.
#include <cstdlib>

#include "FuzzInput.h"
#include "TemplateHolder.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponents.h"
#include "game/Game.h"
#include "game/core/TuftRules.h"
#include "game/tools/ContentComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::Runtime runtime;
    static Engine::SceneObject* holder = Fuzz::TemplateHolder(runtime);
    constexpr float kInterval = Kesto::Tools::kMinPaintInterval;
    auto& loader = Engine::AssetLoader::Of(runtime);
    const std::string file = "Levels/L01/Fuzz_Tuft_Paths.json";
    Fuzz::Write(Fuzz::ShippedContentCopy() / file, data, size);
    loader.ClearCache();
    try {
        auto tpl = loader.TemplateNow(file);
        Engine::SceneObject* root = tpl->Instantiate(runtime.Scenes(), holder, loader.Registry(), &loader.Content());
        Kesto::CheckColorIndices(*root, 3, file);
        Kesto::CheckYarnLength(*root, kInterval, file);
        size_t punched = 0;
        for (const Engine::TweenPath* path : root->GetComponentsInChildren<Engine::TweenPath>(true)) {
            // The gun's way along the path: its straight segments in steps of a frame's travel.
            glm::vec3 from = path->Object().transform.Position(), last = from;
            const float frames = std::max(1.f, path->duration * 60.f);
            for (const glm::vec3& next : path->Waypoints()) {
                const int steps = int(std::min(frames, 600.f));
                for (int i = 1; i <= steps; ++i) {
                    const glm::vec3 here = glm::mix(last, next, float(i) / float(steps));
                    const auto points = Kesto::Tools::PunchPoints(from, here, kInterval);
                    if (!points.empty()) from = here;
                    punched += points.size();
                }
                last = next;
            }
        }
        // Each frame's points end short of where the gun is, so a path lays a point or so more
        // per frame than its length in intervals.
        if (punched > 2 * size_t(Kesto::Tools::kMaxYarnPixels) + 1000) std::abort();
        root->Destroy();
    } catch (const Engine::ContentError&) {
    }
    runtime.Tick(1.f / 60.f);
    return 0;
}
