#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/fx/Haptics.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"

namespace Testing {

// The real level scene ("MainGame") started at one of its steps: the steps before it are
// gathered but never run. The content is the shipped one unless a folder is given, and
// `editRecord` may change the player record before the level reads it.
class MainGameAtStep {
public:
    MainGameAtStep(const std::string& stepName, const std::filesystem::path& content = {},
                   const std::function<void(Kesto::PlayerData&)>& editRecord = {}) {
        Kesto::Game::BootOrThrow(h.Runtime(), {content, Kesto::kMainGameScene});
        if (!h.StepUntil([&] { return h.Scenes().CurrentName() == Kesto::kMainGameScene; }, 10)) {
            ADD_FAILURE() << "the level scene did not load";
            return;
        }
        // The scene is built; its level manager starts in the next frame.
        if (editRecord) {
            Kesto::PlayerData data = Kesto::PlayerData::Load();
            editRecord(data);
            data.Save(false);
        }
        Engine::SceneObject* steps = h.Scenes().Find("LevelManager/Steps");
        for (size_t i = 0; steps && i < steps->ChildCount(); ++i)
            if (steps->Child(i)->Name() == stepName) Level()->firstStepIndex = static_cast<int>(i);
        if (steps->Child(static_cast<size_t>(Level()->firstStepIndex))->Name() != stepName)
            ADD_FAILURE() << "no step " << stepName;
        stepObject = h.Scenes().Find("LevelManager/Steps/" + stepName);
        h.StepUntil([&] { return stepObject->ActiveSelf() && Level()->StepIndex() == Level()->firstStepIndex; }, 30);
    }

    Kesto::LevelManager* Level() { return Kesto::LevelManager::Instance(); }
    Kesto::UI::Hud* Hud() { return Kesto::UI::CurrentHud(); }
    Engine::Haptics& Haptics() { return Engine::Haptics::Of(h.Runtime()); }
    bool CurrentDotDone() {
        auto* indicator = Hud()->StepIndicator();
        auto* dot = indicator->dots[static_cast<size_t>(indicator->CurrentIndex())];
        return dot->GetSprite().texture == indicator->sprites[Kesto::UI::StepIndicator::kDone].texture;
    }

    SceneHarness h;
    Engine::SceneObject* stepObject = nullptr;
};

// A square mask the size of a canvas whose first `opaque` texels from the top row down
// (row by row) count: ratios of exact texel counts.
inline Engine::TexturePtr CountingMask(int size, int opaque) {
    auto t = std::make_shared<Engine::Texture>("CountingMask", size, size, glm::u8vec4(0));
    for (int i = 0; i < opaque; ++i) t->SetPixel(i % size, size - 1 - i / size, {255, 255, 255, 255});
    return t;
}

}  // namespace Testing
