/*
 * Sets up the tufting gun, its yarn line and the yarn selector with the level's colours and lets
 * the gun decide when the step is over. The gun reports back through two callbacks, one that
 * finishes the step and one that brings a newly taken yarn to the selector. AutoRun opens the
 * selector and puts the target picture on the HUD; WillTerminate takes both away again.
 */
#include "game/level/steps/TuftStep.h"

#include <stdexcept>

#include "engine/async/Scheduler.h"
#include "engine/core/SceneObject.h"
#include "game/core/GeneralPool.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

Engine::Task<> TuftStep::Initialize() {
    if (!tuftGun || !yarnLineDrawer || !yarnSelector || !yarnLineEnd) throw std::logic_error("tuft step without its gun, line or selector");
    LevelManager* level = LevelManager::Instance();
    if (!level) throw std::logic_error("tuft step outside a level");
    const std::vector<glm::vec4> colors = level->LevelDetail().Colors();
    // The gun is initialized first and awaited, because the line drawer is then given the points
    // the gun provides.
    co_await tuftGun->InitializeWith(colors, [this] { Finish(); }, [this](int index) { OnYarnSelection(index); });
    yarnLineDrawer->Initialize(colors, yarnLineEnd->Position(), tuftGun->PointsForLineDrawer());
    yarnSelector->Initialize(colors);
    // Kept out of sight until AutoRun, when the player can choose.
    yarnSelector->Object().SetActive(false);
}

void TuftStep::OnYarnSelection(int index) { yarnSelector->Show(index); }

void TuftStep::AutoRun() {
    StepBase::AutoRun();
    LevelManager* level = LevelManager::Instance();
    if (level) level->ShowPerfectOutline();
    ResetProgress();
    if (UI::Hud* hud = UI::CurrentHud(); hud && level) hud->TargetImageSprite(level->LevelDetail().Reward().Thumbnail());
    ShowDescription(LevelManager::isNeedTutorial() ? "pick the color" : "");
    yarnSelector->Object().SetActive(true);
    tuftGun->ShowStartPoint();
    // The gun's current colour is read after its start point is shown, and the selector is already
    // active by then.
    yarnSelector->Show(tuftGun->ColorIndex());
}

void TuftStep::RestoreFinished() {
    tuftGun->RestoreFinished();
    yarnSelector->Object().SetActive(false);
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Activate("front_vcam");
}

Engine::Task<> TuftStep::WillTerminate() {
    yarnSelector->Object().SetActive(false);
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Activate("front_vcam");
    // The front camera has a second to show the finished yarn before the celebration.
    co_await Engine::Seconds(1.0);
    LikeIt();
    if (UI::Hud* hud = UI::CurrentHud()) hud->TargetImageSprite(nullptr);
    co_await StepBase::WillTerminate();
}

void TuftStep::CleanUp() {
    // The null checks let this run for a step whose Initialize threw because a part was not set.
    if (tuftGun) tuftGun->CleanUp();
    if (yarnLineDrawer) yarnLineDrawer->CleanUp();
    if (GeneralPool* pool = GeneralPool::Instance()) pool->DespawnAll();
}

}  // namespace Kesto::Steps
