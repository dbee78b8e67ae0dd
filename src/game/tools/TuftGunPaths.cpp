// TuftGunTracer, the paths phase: the gun follows the tufting paths and punches yarn along them.
#include "game/tools/TuftGunTracer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/GeneralPool.h"
#include "game/core/TuftRules.h"
#include "game/tools/PathWalk.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Tools {

// Readies the gun for the current path: tip up, punching off, the path's yarn colour chosen. The
// base class then glides to the start and waits for the hold. A path without a TuftingPath tag
// uses colour 0.
void TuftGunTracer::ShowStartPoint() {
    ReleaseModel();
    SetPunching(false);
    TuftingPath* tag = nullptr;
    if (Engine::TweenPath* path = CurrentPath()) tag = path->Object().GetComponent<TuftingPath>();
    const int pathColor = tag ? tag->ColorIndex : 0;
    // Compared before ColorIndex below takes over the new colour; afterwards the two would always
    // match.
    if (!paths.empty() && pathColor != colorIndex) {
        // A new yarn shows the whole frame; the same yarn keeps the close-up on the gun.
        if (CameraMan* cameras = CameraMan::Instance()) {
            cameras->Activate(defaultCam);
            cameras->TargetToFollow(nullptr);
        }
    }
    // Forgets the last punch, so the new path's first yarn is not turned towards the end of the
    // previous path.
    prev = glm::vec3(0.f);
    if (!paths.empty()) {
        ColorIndex(pathColor);
        if (onChangeYarnCallback) onChangeYarnCallback(colorIndex);
    }
    DraggablePathTracer::ShowStartPoint();
}

void TuftGunTracer::StartTrace() {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(false);
    SetPunching(true);
    PlaySound();
    DraggablePathTracer::StartTrace();
}

void TuftGunTracer::OnFingerDown(Engine::Finger& finger) {
    DraggablePathTracer::OnFingerDown(finger);
    // The base class resumes the tween and lowers the gun first, then punching goes on; a lift
    // likewise ends with punching off.
    SetPunching(true);
}

void TuftGunTracer::OnFingerUp(Engine::Finger& finger) {
    DraggablePathTracer::OnFingerUp(finger);
    SetPunching(false);
}

void TuftGunTracer::OnTouched() {
    DraggablePathTracer::OnTouched();
    if (IsPunching() && feedbacks) feedbacks->Play();
    // A negative holder index means the gun is still on the paths. From 0 on, the yarn comes from
    // the holders and nothing is punched here.
    if (pixelsHolderIndex < 0) OnPunch();
}

void TuftGunTracer::OnPunch() {
    const glm::vec3 here = GetTransform().Position();
    // previousPosition stays while nothing fell: the distance adds up over frames.
    if (PunchAlong(previousPosition, here, [this] { Punched(); })) previousPosition = here;
}

// Lays yarn at the punch points between two positions. False means nothing came of the stretch and
// the caller should keep its starting point; true means the points were used up, even if the only
// one merely set prev.
bool TuftGunTracer::PunchAlong(glm::vec3 from, glm::vec3 to, const std::function<void()>& onPixel) {
    const Config::TuftGunConfig* cfg = Config();
    GeneralPool* pool = GeneralPool::Instance();
    Engine::Transform* burlap = BurlapTransform();
    if (!cfg || !pool || !burlap) return false;
    const std::vector<glm::vec3> points = PunchPoints(from, to, cfg->PaintInterval());
    if (points.empty()) return false;
    // A colour outside the material list gives null, and the spawned pixel keeps the material it
    // has.
    const Engine::MaterialPtr* material =
        colorIndex >= 0 && colorIndex < static_cast<int>(pixelMaterials.size()) ? &pixelMaterials[static_cast<size_t>(colorIndex)] : nullptr;
    for (const glm::vec3& p : points) {
        // A piece needs an earlier point to face, so the first point after a reset only sets prev:
        // three points then lay two pixels.
        if (HasPunchPoint(prev)) {
            Engine::Transform& pixel = pool->Spawn(GeneralPool::YarnPixel);
            pixel.SetPosition(p);
            pixel.SetRotation(Engine::LookRotation(prev - p, {0.f, 0.f, -1.f}));
            pixel.SetParent(burlap, true);
            // Read after parenting, so y is measured from the burlap; zeroing it puts the yarn on
            // the burlap's own plane. The fold below likewise works on angles relative to the
            // burlap.
            glm::vec3 local = pixel.LocalPosition();
            local.y = 0.f;
            pixel.SetLocalPosition(local);
            pixel.SetLocalScale(cfg->PixelScale());
            pixel.SetLocalEulerAngles(FoldedYarnEuler(pixel.LocalEulerAngles()));
            if (material)
                if (auto* yarn = pixel.Object().GetComponent<YarnPixel>()) yarn->Material(*material);
            // Runs once per pixel laid, not per point: play passes Punched, and the restore passes
            // a counter.
            if (onPixel) onPixel();
        }
        prev = p;
    }
    return true;
}

// Rebuilds the finished rug in one call, without tweens or input, by sending every path through
// the same PunchAlong as play, then showing all holder pixels and setting the counters to their
// end values.
void TuftGunTracer::RestoreFinished() {
    int laid = 0, shown = 0;
    // The member itself is the loop variable, so it ends one past the last path and CurrentPath
    // gives null, as after a played run.
    for (pathIndex = 0; pathIndex < static_cast<int>(paths.size()); ++pathIndex) {
        const Engine::TweenPath* path = paths[static_cast<size_t>(pathIndex)];
        const TuftingPath* tag = path->Object().GetComponent<TuftingPath>();
        ColorIndex(tag ? tag->ColorIndex : 0);
        prev = glm::vec3(0.f);
        // The path held through at 60 frames a second: one punch per frame, where the path's
        // tween has the gun then, so the yarn lies as densely as a played run lays it.
        PathWalk walk(*path);
        // At least one frame long, so the division below never meets zero and a path without
        // duration is done in a single step.
        const float duration = std::max(path->Duration(), kRestoreFrame);
        glm::vec3 from = walk.Start();
        for (int frame = 1;; ++frame) {
            // A 2 s path takes about 120 steps, and step 60 stands at 0.5. The cap at 1 makes the
            // last step land on the end of the walk.
            const float done = std::min(static_cast<float>(frame) * kRestoreFrame / duration, 1.f);
            const glm::vec3 here = walk.At(Engine::Evaluate(path->GetEase(), done));
            // The start moves on only when points were used, so short steps add up as they do in
            // OnPunch.
            if (PunchAlong(from, here, [&laid] { ++laid; })) from = here;
            if (done >= 1.f) break;
        }
    }
    for (PixelsHolder* holder : pixelsHolders) {
        holder->RevealAll();
        holder->Object().SetActive(true);
        shown += static_cast<int>(holder->pixles.size());
    }
    Engine::Log::Debug(fmt::format("TuftGun: restored {0} yarn pixels along {1} paths and {2} holder pixels", laid,
                                   paths.size(), shown));
    // One past the last holder: the phase reads as over, and OnTouched no longer punches.
    pixelsHolderIndex = static_cast<int>(pixelsHolders.size());
    pointsCounter = totalPoints;
    ReleaseModel();
    SetPunching(false);
}

// Serves as the step to the next holder as well as the end of the paths. Going from -1 with two
// holders, successive calls show holder 0, then holder 1, then finish. If the level skips the
// reveal, all holders appear at once and the finish callback runs in the same call.
void TuftGunTracer::OnAllPathsTraced() {
    SetPunching(false);
    ++pixelsHolderIndex;
    if (pixelsHolderIndex >= static_cast<int>(pixelsHolders.size())) {
        if (onFinishCallback) onFinishCallback();
        return;
    }
    if (!SkipsPixelsHolders()) {
        ShowStartPointForPixelsHolders();
        return;
    }
    for (PixelsHolder* holder : pixelsHolders) {
        holder->RevealAll();
        holder->Object().SetActive(true);
    }
    if (onFinishCallback) onFinishCallback();
}

}  // namespace Kesto::Tools
