#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenComponents.h"
#include "game/core/Items.h"
#include "game/core/MasterData.h"
#include "game/level/StepBase.h"

namespace Kesto::Steps {

// Cutting out: the frame turns round, the equipped scissors ride the level's cut path to
// its first waypoint and wait for one touch, then cut all the way round by themselves.
// At the end the frame disappears and the rug shows cut to its shape. No advert here.
class CutoutStep : public StepBase {
public:
    std::string assetName = "Cutout_Paths";
    Engine::ParticleEffect* kasFx = nullptr;
    std::vector<Engine::SceneObject*> scissorsModels;   // in the order of the scissors items
    Engine::SceneObject* model = nullptr;               // the holder of the scissors models

    CutoutStep() : StepBase(&MasterData::SeAndBgmMasterData::CutoutSfx) {}

    Engine::Task<> Initialize() override;
    void AutoRun() override;
    // The frame turned round and gone, the rug cut to its shape.
    void RestoreFinished() override;
    const char* Word() const override { return "Cut"; }

    Engine::TweenPath* CutPath() const { return path_; }
    int TotalPoints() const { return totalPoints; }
    int PointsCounter() const { return pointsCounter; }

protected:
    Engine::Task<> WillTerminate() override;

private:
    // The scissors put away, the frame hidden and the rug shown cut out.
    void ShowCut();
    void OnWaypoint(int index);
    void OnFirstTouch();

    Engine::TweenPath* path_ = nullptr;
    int totalPoints = 0;
    int pointsCounter = 0;
    static constexpr glm::vec3 kTurnedFrame{0.f, 180.f, 0.f};   // the frame's back to the camera
    static constexpr double kSnipInterval = 0.22;   // seconds between snips at the least
    double lastSnip_ = -1.0;
};

}  // namespace Kesto::Steps
