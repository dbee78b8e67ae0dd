/*
 * Moves a tool along a list of tween paths, one at a time, for as long as a finger holds it.
 * Initialize must finish before ShowStartPoint, which needs the paths it collects. Each path then
 * goes through the same round: glide to the start, wait for a press, play the tween, and on
 * completion move to the next path or finish. During play the lift and press listeners take turns,
 * pausing and resuming the tween, the sound and the model's pose together.
 */
#include "game/tools/DraggablePathTracer.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/LevelInPlay.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Tools {

void DraggablePathTracer::OnCreate() {
    if (manualTranslate) manualTranslate->ResetPosition();
    // The raised pose is taken from the scene here, and ReleaseModel puts it back after each drop.
    if (model) modelDefaultLocalPosition = model->LocalPosition();
}

Engine::Task<> DraggablePathTracer::Initialize() {
    pathIndex = 0;
    isTouching = false;
    // Zeroed before the read, which adds to it: paths of 3 and 5 waypoints give 4 + 6 = 10 points.
    totalPoints = 0;
    pointsCounter = 0;
    co_await ReadPathsFromAsset();
}

Engine::Task<> DraggablePathTracer::ReadPathsFromAsset() {
    // A holder that is already set, by the scene or by an earlier load, is used as it is, so the
    // asset is loaded only when there is none.
    if (!pathsHolder) {
        LevelInPlay* level = LevelInPlay::Current();
        if (!level) throw std::logic_error("path tracer: no level manager to load " + assetName);
        Engine::SceneObject* loaded = co_await level->LoadLevelAsset(assetName);
        pathsHolder = &loaded->transform;
        loaded->SetParent(Object().Parent(), true);
    }
    paths = pathsHolder->Object().GetComponentsInChildren<Engine::TweenPath>(true);
    // The path tween reports its start (index 0) and then every waypoint, so a path
    // earns its waypoint count plus one point and the bar ends exactly at 1.
    for (Engine::TweenPath* path : paths) totalPoints += path->WaypointCount() + 1;
}

Engine::TweenPath* DraggablePathTracer::CurrentPath() const {
    return pathIndex >= 0 && pathIndex < static_cast<int>(paths.size()) ? paths[static_cast<size_t>(pathIndex)] : nullptr;
}

void DraggablePathTracer::ShowStartPoint() {
    // Without paths there is no start to glide to and CurrentPath would be null below, so the work
    // counts as finished at once.
    if (paths.empty()) {
        OnAllPathsTraced();
        return;
    }
    if (pathIndex == 0 && manualTranslate) manualTranslate->SetEnabled(false);
    Engine::TweenMove(GetTransform(), CurrentPath()->Object().transform.Position(), 0.5f)
        .SetEase(Engine::Ease::OutCubic)
        .SetOwner(*this)
        .OnComplete([this] { later_ = StartTraceLater(); });
    pathTweener = {};
}

Engine::Task<> DraggablePathTracer::StartTraceLater() {
    co_await Engine::EndOfFrame();
    pending_.Await(*this, [this](Engine::Finger& f) { PauseMove(f); }, Steps::StepPress::Where::OffTheUi);
    // Await may call PauseMove straight away for a finger already down. Then nothing is waiting
    // any more and the hint must not appear over a running trace.
    if (pending_.Waiting()) AskForHold();
}

void DraggablePathTracer::AskForHold() {
    const Engine::Screen& screen = GetRuntime().GetScreen();
    const glm::vec2 middle{screen.width * 0.5f, screen.height * 0.5f};
    if (Engine::Touch::Of(GetRuntime()).IsOverUi(middle)) return;
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(true);
}

// The count works as a ticket. A lift makes it 1 and hands 1 to the task; a press within the half
// second makes it 2, so the task wakes, finds its number stale and leaves hint and camera alone.
void DraggablePathTracer::ReleasedEarly() { released_ = ShowReleasedLater(++release_); }

Engine::Task<> DraggablePathTracer::ShowReleasedLater(int release) {
    co_await Engine::Seconds(kReleaseGrace);
    if (release != release_) co_return;
    AskForHold();
    if (CameraMan* cameras = CameraMan::Instance()) {
        cameras->Activate(defaultCam);
        cameras->TargetToFollow(nullptr);
    }
}

void DraggablePathTracer::PressedAgain() {
    ++release_;
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(false);
    if (CameraMan* cameras = CameraMan::Instance()) {
        cameras->Activate("focus_vcam");
        cameras->TargetToFollow(model);
    }
}

// Despite its name, this is the press handler that starts the trace.
void DraggablePathTracer::PauseMove(Engine::Finger&) {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(false);
    StartTrace();
}

void DraggablePathTracer::StartTrace() {
    Engine::TweenPath* path = CurrentPath();
    if (!path) return;
    // Puts the tool exactly on the start, whatever moved it during the wait.
    GetTransform().SetPosition(path->Object().transform.Position());
    if (manualTranslate) manualTranslate->SetEnabled(false);
    DropModel();
    if (CameraMan* cameras = CameraMan::Instance()) {
        cameras->Activate("focus_vcam");
        cameras->TargetToFollow(model);
    }
    pathTweener = path->PlayOn(GetTransform()).SetOwner(*this).OnComplete([this] { OnPathComplete(); });
    // Listening for the lift comes before the waypoint handler is attached, because that handler
    // may drop the lift listener for good and nothing here should connect it again.
    SubscribeUp();
    pathTweener.OnWaypointChange([this](int index) { OnWaypoint(index); });
}

void DraggablePathTracer::OnWaypoint(int index) {
    // Counts over all paths, so the bar does not fall back when a new path begins: the 4th report
    // of 10 points shows 0.4.
    ++pointsCounter;
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar())
            hud->StepProgressBar()->Percentage(static_cast<float>(pointsCounter) / static_cast<float>(totalPoints));
    Engine::TweenPath* path = CurrentPath();
    // From here on lifting the finger no longer stops the tool.
    if (path && index == std::max(0, path->WaypointCount() - 2))
        up_.Reset();
}

void DraggablePathTracer::OnFingerUp(Engine::Finger&) {
    SubscribeDown();
    ReleaseModel();
    pathTweener.Pause();
    Engine::SoundManager::Of(GetRuntime()).Pause(sfxId);
    ReleasedEarly();
}

void DraggablePathTracer::OnFingerDown(Engine::Finger&) {
    SubscribeUp();
    // A toggle is enough, since this handler listens only after OnFingerUp has paused the tween.
    pathTweener.TogglePause();
    DropModel();
    Engine::SoundManager::Of(GetRuntime()).Resume(sfxId);
    PressedAgain();
}

// Drops the other listener first, so lift and press handlers never both wait, and keeps a live
// connection instead of adding a second.
void DraggablePathTracer::SubscribeUp() {
    down_.Reset();
    if (!up_.Connected())
        up_ = Engine::Touch::Of(GetRuntime()).fingerUp.Listen([this](Engine::Finger& f) { OnFingerUp(f); }, LifeToken());
}

void DraggablePathTracer::SubscribeDown() {
    up_.Reset();
    if (!down_.Connected())
        down_ = Engine::Touch::Of(GetRuntime()).fingerDown.Listen([this](Engine::Finger& f) { OnFingerDown(f); }, LifeToken());
}

void DraggablePathTracer::DropModel() {
    if (model) model->SetLocalPosition(modelDroppedLocalPosition);
    isTouching = true;
    // Praise time starts afresh with each hold, and distance is measured from where the tool comes
    // down.
    timer = 0.f;
    previousPosition = GetTransform().Position();
}

void DraggablePathTracer::ReleaseModel() {
    isTouching = false;
    timer = 0.f;
    if (model) model->SetLocalPosition(modelDefaultLocalPosition);
}

void DraggablePathTracer::OnUpdate() {
    if (!isTouching) return;
    timer += GetRuntime().DeltaTime();
    OnTouched();
}

void DraggablePathTracer::OnTouched() {
    // Called each frame while held; short holds do not add up, because dropping and releasing both
    // clear the timer.
    if (timer < 2.f) return;
    timer = 0.f;
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowPraise();
}

void DraggablePathTracer::OnPathComplete() {
    // The model is raised and the sound freed before the index moves on, so the glide to the next
    // start is made with the tool up and silent.
    ReleaseModel();
    Engine::SoundManager::Of(GetRuntime()).Free(sfxId);
    ++pathIndex;
    if (pathIndex < static_cast<int>(paths.size())) ShowStartPoint();
    else OnAllPathsTraced();
}

void DraggablePathTracer::OnAllPathsTraced() {
    if (CameraMan* cameras = CameraMan::Instance()) {
        cameras->Activate(defaultCam);
        cameras->TargetToFollow(nullptr);
    }
}

// Holds only for the first path, with no tween active and the tool nearer its start than
// activeAreaRadius.
bool DraggablePathTracer::ShouldStartTrace() {
    if (pathIndex > 0) return false;
    if (pathTweener.IsActive()) return false;
    Engine::TweenPath* path = CurrentPath();
    return path && glm::distance(GetTransform().Position(), path->Object().transform.Position()) < activeAreaRadius;
}

}  // namespace Kesto::Tools
