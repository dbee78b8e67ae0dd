/*
 * Takes the level from the player record through its steps to the next scene. OnStart picks the
 * catalogue entry and starts the Initialize coroutine, which gathers the steps, initialises them
 * one after another and runs the first one or the one the record marks. From then on each
 * NEXT_STEP message moves stepIndex on by one, until it passes the last step and GotoResult takes
 * over. stepIndex counts from the start of the steps list, whereas the HUD's indicator counts from
 * firstStepIndex. The result, the hub and unreadable content are the three ways out, and each runs
 * CleanUp before it loads a scene.
 */
#include "game/level/LevelManager.h"

#include "engine/assets/AssetLoader.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/services/AnalyticsManager.h"
#include "game/tools/ContentComponents.h"
#include "game/ui/Notice.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto {

// Both conditions must hold: level 0 played again once MaxLevelUnlocked has gone past 1 is no
// tutorial.
bool LevelManager::isNeedTutorial() {
    PlayerData data = PlayerData::Load();
    return data.Level == 0 && data.MaxLevelUnlocked == 1;
}

// The level in play is the scene's instance.
void LevelManager::OnCreate() {
    SceneSingleton::OnCreate();
    // Comes after the base's OnCreate, so that a manager which did not become the instance leaves
    // the claim alone.
    if (Instance() == this) Claim();
}

void LevelManager::OnDestroy() {
    Release();
    SceneSingleton::OnDestroy();
}

void LevelManager::OnStart() {
    PlayerData data = PlayerData::Load();
    // A level brought back after an interruption has been reported as started already.
    const bool marked = data.ResumeAt && data.ResumeAt->Level == data.Level;
    if (marked) {
        // Taken over unchecked: the steps are not gathered yet, so Initialize compares it with
        // their number.
        markedStep = data.ResumeAt->Step;
    } else {
        ProgressionEvents::MissionStarted(data);
        AnalyticsManager::OnLevelBegins(data.Level);
    }
    GameDirector* director = GameDirector::Instance();
    if (!director || director->LevelDetails().empty()) {
        Engine::Log::Error("LevelManager: no level catalogue");
        return;
    }
    int level = data.Level;
    if (level < 0 || level >= director->TotalLevels()) {
        // The catalogue shrank since the record was written: play the first level.
        Engine::Log::Warning(fmt::format("LevelManager: level {0} is not in the catalogue, playing level 0", level));
        // The mark belongs to the level that is gone, so it is dropped too and level 0 begins at
        // its first step.
        level = 0;
        markedStep = -1;
    }
    levelIndex = level;
    levelDetail = director->LevelDetails()[static_cast<size_t>(level)];
    initialize_ = Initialize();
}

Engine::Task<> LevelManager::Initialize() {
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Initialize();
    if (woodFrame) woodFrame->Initialize();
    if (UI::Hud* hud = UI::CurrentHud()) hud->CleanUp();
    if (worldSpaceUi) worldSpaceUi->ShowInfinityAndFinger(false);
    if (stepsHolder) steps = stepsHolder->Object().GetComponentsInChildren<Steps::StepBase>(true);
    // Every later use of steps[stepIndex] rests on this check. An empty list ends here as well (1
    // >= 0 with the default first step), and then no step runs and NEXT_STEP is not listened for.
    if (firstStepIndex < 0 || firstStepIndex >= static_cast<int>(steps.size())) {
        Engine::Log::Error(fmt::format("LevelManager: first step {0} of {1} steps", firstStepIndex, steps.size()));
        co_return;
    }
    // The error text is carried out of the catch block, because leaving the level clears the steps
    // list that the loop is still walking.
    std::string unreadable;
    try {
        for (size_t i = 0; i < steps.size(); ++i) {
            // Every step is switched off, but those before firstStepIndex are not initialised:
            // with the default of 1, step 0 just stays inactive.
            steps[i]->Object().SetActive(false);
            if (static_cast<int>(i) >= firstStepIndex) co_await steps[i]->Initialize();
        }
    } catch (const Engine::ContentError& e) {
        unreadable = e.what();
    }
    if (!unreadable.empty()) {
        LeaveUnreadableLevel(unreadable);
        co_return;
    }
    stepIndex = firstStepIndex;
    if (markedStep >= 0) {
        // With a first step of 1, six steps and a mark of 3, steps 1 and 2 are restored, stepIndex
        // becomes 3 and the indicator shows 2. A mark of 6 is out of range, so the level starts at
        // step 1.
        if (markedStep >= firstStepIndex && markedStep < static_cast<int>(steps.size())) {
            // Back to the step the player was in: what the steps before it made is put in place
            // as they left it, without their animations.
            std::string restored;
            for (int i = firstStepIndex; i < markedStep; ++i) {
                steps[static_cast<size_t>(i)]->RestoreFinished();
                restored += (restored.empty() ? "" : ", ") + steps[static_cast<size_t>(i)]->Object().Name();
            }
            stepIndex = resumedStep = markedStep;
            Engine::Log::Debug(fmt::format("LevelManager: level {0} resumed at step {1} after {2}", levelIndex, stepIndex,
                                           restored.empty() ? "no finished step" : restored));
        } else {
            Engine::Log::Warning(fmt::format("LevelManager: the saved step {0} of level {1} is not one of its {2} steps; "
                                             "the level starts from its first step",
                                             markedStep, levelIndex, steps.size()));
        }
    }
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepIndicator() && resumedStep >= 0) hud->StepIndicator()->CurrentIndex(stepIndex - firstStepIndex);
    RunStep(resumedStep >= 0);
    nextStep_ = Engine::MessageBus::Of(GetRuntime()).Listen(Events::NEXT_STEP, [this](Engine::Message& m) { OnNextStep(m); }, LifeToken());
}

// stepIndex must be inside the list; both callers see to that. The mark is saved before the step
// starts, so an interruption during its opening already comes back to it.
void LevelManager::RunStep(bool resumed) {
    RecordStep();
    SendStepProgressLog(resumed);
    Steps::StepBase* step = steps[static_cast<size_t>(stepIndex)];
    step->Object().SetActive(true);
    step->AutoRun();
}

void LevelManager::RecordStep() {
    PlayerData data = PlayerData::Load();
    const StepMark mark{levelIndex, stepIndex};
    // Saves nothing when the mark is already there, as for the step a level was resumed at. A
    // record without a mark never compares equal, so it gets one.
    if (data.ResumeAt == mark) return;
    data.ResumeAt = mark;
    data.Save(false);
}

void LevelManager::LeaveUnreadableLevel(const std::string& error) {
    Engine::Log::Error("Level " + levelDetail.FolderName() + " cannot be played, its content cannot be read: " + error);
    UI::Notice::Show(GetRuntime(), kUnreadableLevelText);
    // The record still names this level, as it did before the tap; only a mark that would
    // bring the next boot back here goes.
    PlayerData data = PlayerData::Load();
    if (data.ResumeAt) {
        data.ResumeAt.reset();
        data.Save(false);
    }
    CleanUp();
    Scenes().Load(hubScene);
}

void LevelManager::LeaveToHub() {
    Engine::Log::Debug(fmt::format("LevelManager: level {0} left for the hub at step {1}", levelIndex, stepIndex));
    CleanUp();
    Scenes().Load(hubScene);
}

void LevelManager::OnNextStep(Engine::Message& message) {
    message.handled = true;
    ++stepIndex;
    // The indicator is moved after the last step too: with six steps and a first step of 1 it then
    // gets 5, one more than the last step had.
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepIndicator()) hud->StepIndicator()->CurrentIndex(stepIndex - firstStepIndex);
    if (stepIndex < static_cast<int>(steps.size())) {
        RunStep(false);
        return;
    }
    over_ = true;
    Engine::Log::Debug(fmt::format("LevelManager: the level ends at frame {0}", GetRuntime().FrameCount()));
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Activate("result_vcam");
    gotoResult_ = GotoResult();
}

void LevelManager::SendStepProgressLog(bool resumed) {
    PlayerData data = PlayerData::Load();
    // The first step has none before it to end. Going from step 2 to step 3 reports the end of 2
    // and then the beginning of 3.
    if (stepIndex > firstStepIndex && !resumed) AnalyticsManager::OnStepEnds(data.Uuid(), stepIndex - 1, data.Level, data.MaxLevelUnlocked);
    AnalyticsManager::OnStepBegins(data.Uuid(), stepIndex, data.Level, data.MaxLevelUnlocked);
    if (stepIndex >= 0 && stepIndex < static_cast<int>(steps.size()))
        Engine::Log::Debug(fmt::format("LevelManager: step {0} ({1}) begins at frame {2}", stepIndex,
                                       steps[static_cast<size_t>(stepIndex)]->Object().Name(), GetRuntime().FrameCount()));
}

Engine::Task<> LevelManager::GotoResult() {
    // With the default changeSceneDelayInSec of 2, the scene changes three seconds after the last
    // step handed over.
    co_await Engine::Seconds(1.0);
    if (worldSpaceUi) worldSpaceUi->LikeIt();
    co_await Engine::Seconds(changeSceneDelayInSec);
    CleanUp();
    Scenes().Load(nextScene);
}

// Runs inside the Initialize coroutine when content is unreadable and inside GotoResult at the
// end, so it must not reset initialize_ or gotoResult_: that would destroy a coroutine while it is
// executing.
void LevelManager::CleanUp() {
    Engine::MessageBus::Of(GetRuntime()).ClearPending();
    nextStep_.Reset();   // the level's own listener; the steps' go with the steps
    // The list holds all the steps, so a step's CleanUp must also cope with an Initialize that
    // failed halfway or never ran.
    for (Steps::StepBase* step : steps) step->CleanUp();
    steps.clear();
    if (woodFrame) woodFrame->CleanUp();
    // Both lists are emptied after use, so a second call does not touch the same steps or objects
    // again.
    for (Engine::SceneObject* o : instantiatedObjects) o->Destroy();
    instantiatedObjects.clear();
}

void LevelManager::ShowProjection() {
    if (!projector) return;
    projector->SetTexture(levelDetail.AlbedoTexture());
    projector->opacity = levelDetail.ProjectorOpacity();
    projector->radius = levelDetail.ProjectorRadius();
    projector->Object().SetActive(true);
}

// Sets texture and opacity but not the radius, which stays as it was, for instance as
// ShowProjection left it.
void LevelManager::ShowPerfectOutline() {
    if (!projector) return;
    projector->Object().SetActive(true);
    projector->SetTexture(levelDetail.OutlineTexture());
    projector->opacity = 1.f;
}

Engine::Task<Engine::SceneObject*> LevelManager::LoadLevelAsset(std::string assetName) {
    GameDirector* director = GameDirector::Instance();
    if (!director) throw std::logic_error("LoadLevelAsset: no game director");
    std::string address = director->LevelDetailMasterData()->AssetPath(levelDetail.FolderName(), assetName);
    Engine::SceneObject* copy = co_await Engine::AssetLoader::Of(GetRuntime()).Instantiate(address, nullptr);
    // Listed before the colour check: if that throws, CleanUp still finds the copy and destroys
    // it.
    instantiatedObjects.push_back(copy);
    // Paths and holders name yarns by index into this level's colours.
    CheckColorIndices(*copy, static_cast<int>(levelDetail.Colors().size()), Engine::AssetLoader::FileOf(address));
    co_return copy;
}

Engine::Transform* LevelManager::BurlapTransform() const {
    return woodFrame && woodFrame->Burlap() ? &woodFrame->Burlap()->GetTransform() : nullptr;
}

// Without a director it falls back to the bare name instead of throwing as LoadLevelAsset does,
// since the result only serves to name the file.
std::string LevelManager::LevelAssetFile(const std::string& assetName) const {
    GameDirector* director = GameDirector::Instance();
    if (!director) return assetName;
    return Engine::AssetLoader::FileOf(director->LevelDetailMasterData()->AssetPath(levelDetail.FolderName(), assetName));
}

}  // namespace Kesto
