#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "game/Game.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/PlayerData.h"
#include "support/SceneHarness.h"

namespace Testing {

// The shipped scenes headless on the fixture catalogue: the record is set before the boot,
// the game boots into `scene`, and the finger taps what a player sees.
class SceneFixture {
public:
    explicit SceneFixture(int levels = 10) { WriteTestCatalogue(content.Path(), levels); }

    // Replaces the reward catalogue: {type, conditionType, condition} each.
    void Rewards(const std::vector<nlohmann::json>& items) {
        EditJson(content.Path() / "Catalogue/rewards.json", [&](nlohmann::json& j) {
            j["rewards"] = nlohmann::json::array();
            for (nlohmann::json item : items) {
                item["thumbnail"] = "Rewards/item.png";
                item["conditionDescriptionFormat"] = "Lv - {0}";
                if (!item.contains("amountToGive")) item["amountToGive"] = 0;
                j["rewards"].push_back(item);
            }
        });
    }
    // Tools earned by level, two tables bought with gold, the seven login days.
    static std::vector<nlohmann::json> HubRewards() {
        auto r = [](const char* type, const char* cond, int c, int amount = 0) {
            return nlohmann::json{{"type", type}, {"conditionType", cond}, {"condition", c}, {"amountToGive", amount}};
        };
        return {r("GUN", "LEVEL", 0),      r("GUN", "LEVEL", 2),        r("SCISSORS", "LEVEL", 0),
                r("SHAVER", "LEVEL", 1),   r("TABLE", "GOLD", 100),     r("TABLE", "GOLD", 200),
                r("GOLD", "RETENTION", 0, 50), r("GOLD", "RETENTION", 1, 60), r("GOLD", "RETENTION", 2, 70),
                r("GOLD", "RETENTION", 3, 80), r("GOLD", "RETENTION", 4, 90), r("GOLD", "RETENTION", 5, 100),
                r("GOLD", "RETENTION", 6, 110)};
    }
    // Writes the record the boot will find.
    void Record(int level, int maxLevelUnlocked, int customer, std::vector<Kesto::Inventory> items = {}) {
        Kesto::PlayerData d = Kesto::PlayerData::Load();
        d.Level = level;
        d.MaxLevelUnlocked = maxLevelUnlocked;
        d.CustomerIndex = customer;
        d.Inventories = std::move(items);
        d.Save(false);
    }
    // Boots into the scene and steps until its first frame has run.
    void Boot(const std::string& scene) {
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), scene});
        h.StepUntil([&] { return h.Scenes().CurrentName() == scene; }, 10);
        h.Step();
    }

    // The screen centre of a UI object (pixels, origin bottom-left).
    glm::vec2 Center(const Engine::SceneObject* o) const {
        const auto c = o->GetComponent<Engine::LayoutRect>()->WorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    Engine::SceneObject* Find(const std::string& name) { return h.Scenes().Find(name); }
    // A tap on the named UI object: down, two frames, up, one frame.
    void Tap(const std::string& name) {
        Engine::SceneObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        h.Press(Center(o));
        h.Step(2);
        h.Release();
        h.Step();
    }
    // How many times a clip of the sound table started ("progressUpSfx", ...).
    int Started(const std::string& sound) {
        int n = 0;
        for (const auto& c : Engine::SoundManager::Of(h.Runtime()).NullBackend()->Calls())
            n += c.op == "start" && c.clip.find(sound) != std::string::npos;
        return n;
    }

    TempDir content;
    SceneHarness h;
};

}  // namespace Testing
