#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/GeneralPool.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"
#include "support/SceneHarness.h"
#include "support/UiTap.h"

namespace Testing {

// The hub's popups as authored, over a canvas with the general pool and its slot entries.
// The game boots first with the fixture catalogue (editRewards may change its reward list),
// the clock stands at 10:00 on the 4th of May 2026, and the stack is initialised as the hub
// does at its start.
class PopupsFixture {
public:
    struct Options {
        std::function<void(nlohmann::json& rewards)> editRewards;
        std::function<void(SceneHarness&)> beforeInitialize;   // stored settings, consent...
    };

    PopupsFixture() : PopupsFixture(Options{}) {}
    explicit PopupsFixture(const Options& options) {
        WriteTestCatalogue(content.Path());
        if (options.editRewards)
            EditJson(content.Path() / "Catalogue/rewards.json", [&](nlohmann::json& j) { options.editRewards(j["rewards"]); });
        SetDate(2026, 5, 4);
        h.Scenes().Register("Popups", [this](Engine::SceneManager& s) {
            auto build = s.Build();
            Engine::SceneObject* poolObject = s.CreateObject("GeneralPool");
            auto* pool = poolObject->AddComponent<Engine::ObjectPool>();
            pool->SetPoolName("GeneralPool");
            Kesto::PopupAuthoring::AddSlotEntries(*pool);
            poolObject->AddComponent<GeneralPool>()->pool = pool;
            Engine::SceneObject* canvas = s.CreateObject("Canvas");
            canvas->AddComponent<Engine::LayoutRect>();
            canvas->AddComponent<Engine::UiCanvas>();
            holder = Kesto::PopupAuthoring::BuildPopups(s, canvas);
        });
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), "Popups"});
        h.StepUntil([&] { return h.Scenes().CurrentName() == "Popups"; }, 10);
        if (options.beforeInitialize) options.beforeInitialize(h);
        holder->Initialize();
        h.Step();
    }

    void SetDate(int year, int month, int day) { h.Runtime().GetClock().Set({year, month, day, 10, 0, 0}, "UTC"); }

    template <class P>
    P* Popup(const std::string& name) {
        return holder->popupRefsDict.at(Kesto::UI::PopupsHolder::KeyOf(name))->Object().template GetComponent<P>();
    }
    // Opens a popup as the hub's button does and lets it settle (layout, the first tab).
    void Open(const std::string& name, int frames = 2) {
        holder->Show(name);
        h.Step(frames);
    }
    // Closes the popup in front with its close button.
    void Close() {
        Tap(h, holder->currentPopup()->closeButton->Object());
        h.Step();
    }
    Engine::SceneObject& Find(const std::string& popup, const std::string& path) {
        Engine::SceneObject* o = holder->popupRefsDict.at(Kesto::UI::PopupsHolder::KeyOf(popup))->Object().Find(path);
        if (!o) throw std::logic_error("no " + path + " in " + popup);
        return *o;
    }

    TempDir content;
    SceneHarness h;
    Kesto::UI::PopupsHolder* holder = nullptr;
};

}  // namespace Testing
