#pragma once
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/Singleton.h"
#include "engine/paint/Projector.h"
#include "game/core/LevelInPlay.h"
#include "game/core/MasterData.h"
#include "game/level/StepBase.h"
#include "game/level/WoodFrame.h"
#include "game/ui/hud/WorldSpaceUi.h"

namespace Kesto {

// Runs one level of the level scene: picks it from the player record, prepares the
// camera, the frame and the HUD, initialises the steps under stepsHolder in order and
// advances one step per "next_step"; after the last it celebrates and loads nextScene.
class LevelManager : public Engine::SceneSingleton<LevelManager>, public LevelInPlay {
public:
    Engine::Transform* stepsHolder = nullptr;
    Kesto::WoodFrame* woodFrame = nullptr;
    UI::WorldSpaceUi* worldSpaceUi = nullptr;
    Engine::Projector* projector = nullptr;
    std::string nextScene = "ResultScene";
    std::string hubScene = "OrderScene";   // where a level that cannot be read goes back to
    float changeSceneDelayInSec = 2.f;
    int firstStepIndex = 1;

    Kesto::WoodFrame* WoodFrame() const { return woodFrame; }
    UI::WorldSpaceUi* WorldSpaceUi() const { return worldSpaceUi; }
    Engine::Projector* Projector() const { return projector; }
    const MasterData::LevelDetail& LevelDetail() const override { return levelDetail; }
    // The very first level, never completed yet.
    static bool isNeedTutorial();

    const std::vector<Steps::StepBase*>& StepsList() const { return steps; }
    int StepIndex() const { return stepIndex; }
    // The catalogue index of the level being played.
    int LevelIndex() const { return levelIndex; }
    // The step this level was brought back to from the record's mark, or -1 when it began
    // from its first step.
    int ResumedStep() const { return resumedStep; }

    Engine::Task<> Initialize();
    void OnNextStep(Engine::Message& message);
    // The step analytics for the step that begins now: the end of the one before it unless
    // the level was brought back to this step (its end was reported before).
    void SendStepProgressLog(bool resumed = false);
    Engine::Task<> GotoResult();
    void CleanUp();
    void ShowProjection();
    void ShowPerfectOutline();
    // The last step is over: the level celebrates on its way to the result.
    bool IsOver() const override { return over_; }
    // The player leaves mid-level: cleans up and loads the hub. The record keeps the mark of
    // the running step, so the level comes back there the next time it is played.
    void LeaveToHub() override;
    // A level whose content cannot be read: logs the error (file and field), tells the
    // player, and goes back to the hub with the record unchanged.
    void LeaveUnreadableLevel(const std::string& error);
    static constexpr const char* kUnreadableLevelText = "This rug's pattern could not be loaded. Back to the shop!";
    // Loads "<folder>/<assetName>" of the current level and instantiates it into the scene.
    Engine::Task<Engine::SceneObject*> LoadLevelAsset(std::string assetName) override;
    // The content file LoadLevelAsset reads for that name, as its errors name it.
    std::string LevelAssetFile(const std::string& assetName) const override;
    Engine::Transform* BurlapTransform() const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;

private:
    // Marks the step that begins in the record, so a boot after an interruption comes back to it.
    void RecordStep();
    void RunStep(bool resumed);

    MasterData::LevelDetail levelDetail;
    int levelIndex = 0;
    int markedStep = -1;    // the record's mark for this level, read at the start
    int resumedStep = -1;
    std::vector<Engine::SceneObject*> instantiatedObjects;
    std::vector<Steps::StepBase*> steps;
    int stepIndex = 0;
    bool over_ = false;
    Engine::Task<> initialize_;
    Engine::Task<> gotoResult_;
    Engine::Connection nextStep_;   // gone with the manager, also when the scene is left early
};

}  // namespace Kesto
