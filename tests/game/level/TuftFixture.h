#pragma once
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/LayoutRect.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/GeneralPool.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/TuftStep.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"
#include "support/UiTap.h"

namespace Testing {

// The real level scene over a small catalogue whose first level's tufting paths and pixel
// holders the test writes. The draw step has no outline, so one tap ends it; Reach() then
// waits until the tuft step runs with its first selector up.
class TuftLevel {
public:
    struct Path {
        glm::vec3 start;
        std::vector<glm::vec3> waypoints;
        float duration = 1.f;
        int color = 0;
    };
    struct Holder {
        int color = 0;
        std::vector<glm::vec3> pixels;   // local (x, 0, z) on the cloth
    };

    explicit TuftLevel(int colors = 2, int levels = 1) {
        WriteTestCatalogue(content.Path(), levels);
        EditJson(content.Path() / "Catalogue/levels.json", [&](nlohmann::json& j) {
            for (auto& level : j["levels"]) {
                level["colors"] = nlohmann::json::array();
                for (int c = 0; c < colors; ++c) level["colors"].push_back({0.1 * c, 0.5, 1.0 - 0.1 * c, 1.0});
                level["skipPixelsHolders"] = false;
            }
        });
        Interval(0.1f);
    }

    void Interval(float interval) {
        EditJson(content.Path() / "Catalogue/tools.json",
                 [&](nlohmann::json& j) { j["tuftGun"]["paintInterval"] = interval; });
    }
    void SkipHolders(bool skip, int level = 0) {
        EditJson(content.Path() / "Catalogue/levels.json", [&](nlohmann::json& j) { j["levels"][level]["skipPixelsHolders"] = skip; });
    }
    // Straight paths (linear, constant speed) and holders of level `level`.
    void Write(const std::vector<Path>& paths, const std::vector<Holder>& holders = {}, int level = 0) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "L%02d", level + 1);
        nlohmann::json p = {{"name", "Tuft_Paths"}, {"children", nlohmann::json::array()}};
        for (size_t i = 0; i < paths.size(); ++i) {
            nlohmann::json wps = nlohmann::json::array();
            for (const glm::vec3& w : paths[i].waypoints) wps.push_back({w.x, w.y, w.z});
            p["children"].push_back({{"name", "Path" + std::to_string(i)},
                                     {"position", {paths[i].start.x, paths[i].start.y, paths[i].start.z}},
                                     {"components",
                                      {{{"type", "TweenPath"}, {"waypoints", wps}, {"duration", paths[i].duration},
                                        {"ease", "Linear"}, {"pathType", "Linear"}},
                                       {{"type", "TuftingPath"}, {"colorIndex", paths[i].color}}}}});
        }
        nlohmann::json h = {{"name", "Tuft_PixelHolders"}, {"euler", {-90, 0, 0}}, {"children", nlohmann::json::array()}};
        for (size_t i = 0; i < holders.size(); ++i) {
            nlohmann::json pixels = nlohmann::json::array();
            for (size_t k = 0; k < holders[i].pixels.size(); ++k) {
                const glm::vec3& at = holders[i].pixels[k];
                pixels.push_back({{"name", "Pixel" + std::to_string(k)},
                                  {"position", {at.x, at.y, at.z}},
                                  {"components", {{{"type", "YarnPixel"}}}}});
            }
            h["children"].push_back({{"name", "Holder" + std::to_string(i)},
                                     {"components", {{{"type", "PixelsHolder"}, {"colorIndex", holders[i].color}}}},
                                     {"children", pixels}});
        }
        const std::string base = std::string("Levels/") + folder + "/";
        WriteFile(base + "Tuft_Paths.json", p);
        WriteFile(base + "Tuft_PixelHolders.json", h);
    }

    void Boot() {
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), Kesto::kMainGameScene});
        h.StepUntil([&] { return h.Scenes().CurrentName() == Kesto::kMainGameScene; }, 10);
        h.StepUntil([&] { return Hud() && Hud()->tapAndHold->Object().ActiveSelf(); }, 180);
        step = h.Scenes().Find("TuftStep")->GetComponent<Kesto::Steps::TuftStep>();
        gun = step->tuftGun;
        selector = step->yarnSelector;
    }
    // Boots, ends the empty draw step with a tap and waits for the tuft step's first selector.
    bool Reach() {
        Boot();
        h.Step(2);   // the advert flow lowers the curtain
        h.Press(kFree);
        h.Step();
        h.Release();
        return h.StepUntil([&] { return step->Object().ActiveSelf() && !Hud()->curtain->ActiveSelf(); }, 240);
    }

    Kesto::UI::Hud* Hud() { return Kesto::UI::CurrentHud(); }
    Kesto::LevelManager* Level() { return Kesto::LevelManager::Instance(); }
    Kesto::CameraMan* Cameras() { return Kesto::CameraMan::Instance(); }
    Engine::ObjectPool& Pool() { return *GeneralPool::Instance()->Pool(); }

    // The button that shows its finger hint, or null.
    Kesto::UI::YarnButton* Highlighted() {
        for (auto* b : selector->YarnButtons())
            if (b->finger->ActiveSelf()) return b;
        return nullptr;
    }
    // Waits for the highlighted button and taps it like a finger would.
    bool TapHighlighted() {
        if (!h.StepUntil([&] { return Highlighted() != nullptr; }, 120)) return false;
        Tap(h, Highlighted()->Object());
        return true;
    }
    // Holds a finger on the frame until the predicate holds (or maxFrames).
    bool HoldUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        h.Press(kFree);
        const bool ok = h.StepUntil(done, maxFrames);
        return ok;
    }

    static constexpr glm::vec2 kFree{540.f, 1000.f};   // the middle of the frame, away from the panel
    TempDir content;
    SceneHarness h;
    Kesto::Steps::TuftStep* step = nullptr;
    Kesto::Tools::TuftGunTracer* gun = nullptr;
    Kesto::UI::YarnSelector* selector = nullptr;

private:
    void WriteFile(const std::string& relative, const nlohmann::json& j) {
        std::ofstream(content.Path() / relative) << j.dump(2);
    }
};

}  // namespace Testing
