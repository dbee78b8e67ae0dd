#pragma once
#include "engine/core/Transform.h"
#include "game/level/StepBase.h"
#include "game/tools/TuftGunTracer.h"
#include "game/tools/YarnLineDrawer.h"
#include "game/ui/hud/YarnSelector.h"

namespace Kesto::Steps {

// The player shoots yarn into the burlap colour by colour: the gun runs the level's paths
// and holders, and at each new colour the selector comes up so the player taps that yarn
// before the gun goes on. Ends when the gun has done everything.
class TuftStep : public StepBase {
public:
    Engine::Transform* yarnLineEnd = nullptr;
    Tools::YarnLineDrawer* yarnLineDrawer = nullptr;
    Tools::TuftGunTracer* tuftGun = nullptr;
    UI::YarnSelector* yarnSelector = nullptr;

    Engine::Task<> Initialize() override;
    void CleanUp() override;
    void AutoRun() override;
    // The yarn on the cloth as the gun leaves it, the selector put away.
    void RestoreFinished() override;
    const char* Word() const override { return "Tuft"; }
    // The gun took up a yarn: up with the selector unless it is the colour shown last.
    void OnYarnSelection(int index);

protected:
    Engine::Task<> WillTerminate() override;
};

}  // namespace Kesto::Steps
