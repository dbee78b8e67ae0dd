#pragma once
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/core/MasterData.h"
#include "game/level/LiftHint.h"
#include "game/level/StepBase.h"
#include "game/tools/GlueBrush.h"

namespace Kesto::Steps {

// Gluing: the brush comes in on its stand and settles on the frame; at the first touch the
// player rubs it over the frame until the glue covers minRatioToComplete of the rug's shape.
class BrushStep : public StepBase {
public:
    Tools::GlueBrush* glueBrush = nullptr;   // its parent is the brush holder the entry moves
    Engine::SceneObject* blurBrush = nullptr;
    Engine::Transform* placeHolder = nullptr;
    float appearAnimDuration = 0.75f;
    float appearAnimDelay = 0.2f;
    float minRatioToComplete = 0.65f;

    BrushStep() : StepBase(&MasterData::SeAndBgmMasterData::BrushSfx) {}

    Engine::Task<> Initialize() override;
    void AutoRun() override;
    // The glue spread over the rug's shape.
    void RestoreFinished() override;
    const char* Word() const override { return "Glue"; }

protected:
    void OnUpdate() override;

private:
    void EnableUserAction();

    LiftHint liftHint_;
    Engine::Tween entry_;
};

}  // namespace Kesto::Steps
