#include "game/tools/TuftGunTracer.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/async/Scheduler.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameContent.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/services/SaveAndLoad.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/tools/ContentComponents.h"
#include "game/tools/GeneralPool.h"
#include "game/tools/TuftRules.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Tools {

namespace {
const MasterData::SoundSetting* TuftingSound() {
    GameDirector* director = GameDirector::Instance();
    return director && director->SeAndBgm() ? &director->SeAndBgm()->TuftingSfx() : nullptr;
}

Engine::Transform* BurlapTransform() {
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->WoodFrame() || !level->WoodFrame()->Burlap()) return nullptr;
    return &level->WoodFrame()->Burlap()->GetTransform();
}

// A path as the gun travels it, from its object's position through its waypoints, walked by
// shares of its length at constant speed (the tween's own motion), forwards only.
class PathWalk {
public:
    explicit PathWalk(const Engine::TweenPath& path) : line_{path.Object().transform.Position()} {
        line_.insert(line_.end(), path.Waypoints().begin(), path.Waypoints().end());
        for (size_t i = 1; i < line_.size(); ++i) length_ += glm::distance(line_[i - 1], line_[i]);
    }
    glm::vec3 Start() const { return line_.front(); }
    // The point at share `done` (0..1) of the length; `done` never goes back.
    glm::vec3 At(float done) {
        const float target = std::clamp(done, 0.f, 1.f) * length_;
        for (; segment_ + 1 < line_.size(); ++segment_) {
            const float d = glm::distance(line_[segment_], line_[segment_ + 1]);
            if (target <= passed_ + d && d > 0.f) return glm::mix(line_[segment_], line_[segment_ + 1], (target - passed_) / d);
            passed_ += d;
        }
        return line_.back();
    }

private:
    std::vector<glm::vec3> line_;
    float length_ = 0.f;
    size_t segment_ = 0;   // the segment the walk is on, and the length before it
    float passed_ = 0.f;
};

bool SkipsPixelsHolders() {
    LevelManager* level = LevelManager::Instance();
    return level && level->LevelDetail().SkipPixelsHolders();
}
}  // namespace

Engine::Task<> TuftGunTracer::InitializeWith(std::vector<glm::vec4> levelColors, std::function<void()> onFinish,
                                             std::function<void(int)> onChangeYarn) {
    if (!config) config = GameContent::Of(GetRuntime()).tuftGun;
    const Config::TuftGunConfig* cfg = Config();
    if (!cfg) throw std::logic_error("tufting gun without its configuration");
    if (const MasterData::SoundSetting* sound = TuftingSound()) sfxId = sound->playOptions.id;
    if (feedbacks)
        if (Engine::FeedbackEntry* haptics = feedbacks->Find("Haptics")) haptics->active = SaveAndLoad::ShouldVibrate();

    colors = levelColors;
    pixelMaterials.clear();
    for (const glm::vec4& c : levelColors) {
        Engine::MaterialPtr m = cfg->PixelMaterial() ? cfg->PixelMaterial()->Instantiate()
                                                     : std::make_shared<Engine::Material>("YarnPixel", "lit");
        if (!cfg->PixelMaterial()) m->SetName("YarnPixel_Instance");
        m->SetColor(cfg->ColorParameterName(), c);
        pixelMaterials.push_back(std::move(m));
    }

    co_await DraggablePathTracer::Initialize();
    if (pathsHolder)
        if (LevelManager* level = LevelManager::Instance())
            CheckYarnLength(pathsHolder->Object(), cfg->PaintInterval(), level->LevelAssetFile(assetName));
    co_await ReadPixelsHolders();
    onFinishCallback = std::move(onFinish);
    onChangeYarnCallback = std::move(onChangeYarn);

    // The equipped skin; an index the authored guns do not have (a catalogue that shrank) shows gun 0.
    const PlayerData data = PlayerData::Load();
    const Inventory* inUse = data.InUse(Item::Types::GUN);
    int index = inUse ? inUse->Index : 0;
    if (index < 0 || index >= static_cast<int>(guns.size())) index = 0;
    for (size_t i = 0; i < guns.size(); ++i) guns[i]->Object().SetActive(static_cast<int>(i) == index);
    if (!guns.empty()) {
        model = &guns[static_cast<size_t>(index)]->GetTransform();
        gunAnimator = guns[static_cast<size_t>(index)]->anim;
    }
}

Engine::Task<> TuftGunTracer::ReadPixelsHolders() {
    if (!pixelsHolderTrans) {
        LevelManager* level = LevelManager::Instance();
        if (!level) throw std::logic_error("tufting gun: no level manager to load " + pixelHoldersAssetName);
        Engine::SceneObject* loaded = co_await level->LoadLevelAsset(pixelHoldersAssetName);
        if (Engine::Transform* burlap = BurlapTransform()) loaded->transform.SetParent(burlap, true);
        pixelsHolderTrans = &loaded->transform;
    }
    pixelsHolders = pixelsHolderTrans->Object().GetComponentsInChildren<PixelsHolder>(true);
    pixelsHolderIndex = -1;
    pixelIndex = 0;
    co_await Engine::EndOfFrame();
    const bool skip = SkipsPixelsHolders();
    for (PixelsHolder* holder : pixelsHolders) {
        if (skip) holder->Object().SetActive(false);
        else totalPoints += static_cast<int>(holder->pixles.size());
    }
}

const std::vector<Engine::Transform*>& TuftGunTracer::PointsForLineDrawer() const {
    static const std::vector<Engine::Transform*> kNone;
    TuftingGun* gun = model ? model->Object().GetComponent<TuftingGun>() : nullptr;
    return gun ? gun->PointsForLineDrawer() : kNone;
}

void TuftGunTracer::ColorIndex(int index) {
    colorIndex = index;
    if (aim && index >= 0 && index < static_cast<int>(colors.size())) aim->color = colors[static_cast<size_t>(index)];
    if (aimSymbol) aimSymbol->SetColorIndex(index);
}

bool TuftGunTracer::IsPunching() const { return gunAnimator && gunAnimator->Flag(kPunchingFlag); }

void TuftGunTracer::SetPunching(bool on) {
    if (gunAnimator) gunAnimator->SetFlag(kPunchingFlag, on);
}

void TuftGunTracer::PlaySound() {
    if (const MasterData::SoundSetting* sound = TuftingSound()) SoundAndHapticManager::Play(*sound);
}

void TuftGunTracer::Progress() {
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar() && totalPoints > 0)
            hud->StepProgressBar()->Percentage(static_cast<float>(pointsCounter) / static_cast<float>(totalPoints));
}

void TuftGunTracer::ShowStartPoint() {
    ReleaseModel();
    SetPunching(false);
    TuftingPath* tag = nullptr;
    if (Engine::TweenPath* path = CurrentPath()) tag = path->Object().GetComponent<TuftingPath>();
    const int pathColor = tag ? tag->ColorIndex : 0;
    if (!paths.empty() && pathColor != colorIndex) {
        // A new yarn shows the whole frame; the same yarn keeps the close-up on the gun.
        if (CameraMan* cameras = CameraMan::Instance()) {
            cameras->Activate(defaultCam);
            cameras->TargetToFollow(nullptr);
        }
    }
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
    SetPunching(true);
}

void TuftGunTracer::OnFingerUp(Engine::Finger& finger) {
    DraggablePathTracer::OnFingerUp(finger);
    SetPunching(false);
}

void TuftGunTracer::OnTouched() {
    DraggablePathTracer::OnTouched();
    if (IsPunching() && feedbacks) feedbacks->Play();
    if (pixelsHolderIndex < 0) OnPunch();
}

void TuftGunTracer::OnPunch() {
    const glm::vec3 here = GetTransform().Position();
    // previousPosition stays while nothing fell: the distance adds up over frames.
    if (PunchAlong(previousPosition, here, [this] { Punched(); })) previousPosition = here;
}

bool TuftGunTracer::PunchAlong(glm::vec3 from, glm::vec3 to, const std::function<void()>& onPixel) {
    const Config::TuftGunConfig* cfg = Config();
    GeneralPool* pool = GeneralPool::Instance();
    Engine::Transform* burlap = BurlapTransform();
    if (!cfg || !pool || !burlap) return false;
    const std::vector<glm::vec3> points = PunchPoints(from, to, cfg->PaintInterval());
    if (points.empty()) return false;
    const Engine::MaterialPtr* material =
        colorIndex >= 0 && colorIndex < static_cast<int>(pixelMaterials.size()) ? &pixelMaterials[static_cast<size_t>(colorIndex)] : nullptr;
    for (const glm::vec3& p : points) {
        if (HasPunchPoint(prev)) {
            Engine::Transform& pixel = pool->Spawn(GeneralPool::YarnPixel);
            pixel.SetPosition(p);
            pixel.SetRotation(Engine::LookRotation(prev - p, {0.f, 0.f, -1.f}));
            pixel.SetParent(burlap, true);
            glm::vec3 local = pixel.LocalPosition();
            local.y = 0.f;
            pixel.SetLocalPosition(local);
            pixel.SetLocalScale(cfg->PixelScale());
            pixel.SetLocalEulerAngles(FoldedYarnEuler(pixel.LocalEulerAngles()));
            if (material)
                if (auto* yarn = pixel.Object().GetComponent<YarnPixel>()) yarn->Material(*material);
            if (onPixel) onPixel();
        }
        prev = p;
    }
    return true;
}

void TuftGunTracer::RestoreFinished() {
    int laid = 0, shown = 0;
    for (pathIndex = 0; pathIndex < static_cast<int>(paths.size()); ++pathIndex) {
        const Engine::TweenPath* path = paths[static_cast<size_t>(pathIndex)];
        const TuftingPath* tag = path->Object().GetComponent<TuftingPath>();
        ColorIndex(tag ? tag->ColorIndex : 0);
        prev = glm::vec3(0.f);
        // The path held through at 60 frames a second: one punch per frame, where the path's
        // tween has the gun then, so the yarn lies as densely as a played run lays it.
        PathWalk walk(*path);
        const float duration = std::max(path->Duration(), kRestoreFrame);
        glm::vec3 from = walk.Start();
        for (int frame = 1;; ++frame) {
            const float done = std::min(static_cast<float>(frame) * kRestoreFrame / duration, 1.f);
            const glm::vec3 here = walk.At(Engine::Evaluate(path->GetEase(), done));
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
    pixelsHolderIndex = static_cast<int>(pixelsHolders.size());
    pointsCounter = totalPoints;
    ReleaseModel();
    SetPunching(false);
}

void TuftGunTracer::Punched() {
    const MasterData::SoundSetting* punch = SoundAndHapticManager::Setting("tuftPunchSfx");
    if (punch && punch->clip) SoundAndHapticManager::PlayAccent(*punch);
}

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

void TuftGunTracer::CleanUp() {
    pixelMaterials.clear();
    colors.clear();
    pixelsHolders.clear();
}

void TuftGunTracer::OnDestroy() {
    UnsubscribeReveal();
    DraggablePathTracer::OnDestroy();
}

// ---- the reveal phase ----

PixelsHolder* TuftGunTracer::CurrentHolder() const {
    return pixelsHolderIndex >= 0 && pixelsHolderIndex < static_cast<int>(pixelsHolders.size())
               ? pixelsHolders[static_cast<size_t>(pixelsHolderIndex)]
               : nullptr;
}

int TuftGunTracer::CurrentPixelCount() const {
    PixelsHolder* holder = CurrentHolder();
    return holder ? static_cast<int>(holder->pixles.size()) : 0;
}

YarnPixel* TuftGunTracer::CurrentPixel() const {
    PixelsHolder* holder = CurrentHolder();
    if (!holder || pixelIndex < 0 || pixelIndex >= static_cast<int>(holder->pixles.size())) return nullptr;
    return holder->pixles[static_cast<size_t>(pixelIndex)];
}

void TuftGunTracer::ShowStartPointForPixelsHolders() {
    pixelIndex = 0;
    PixelsHolder* holder = CurrentHolder();
    ColorIndex(holder->colorIndex);
    if (onChangeYarnCallback) onChangeYarnCallback(colorIndex);
    YarnPixel* first = CurrentPixel();
    if (!first) {
        // A holder without pixels has nothing to reveal: on to the next.
        ++pixelsHolderIndex;
        if (pixelsHolderIndex >= static_cast<int>(pixelsHolders.size())) {
            if (onFinishCallback) onFinishCallback();
        } else {
            ShowStartPointForPixelsHolders();
        }
        return;
    }
    Engine::TweenMove(GetTransform(), first->GetTransform().Position(), 0.5f)
        .SetEase(Engine::Ease::OutCubic)
        .SetOwner(*this)
        .OnComplete([this] { revealLater_ = StartRevealLater(); });
    isInBreak = false;
}

Engine::Task<> TuftGunTracer::StartRevealLater() {
    co_await Engine::EndOfFrame();
    pendingReveal_.Await(*this, [this](Engine::Finger& f) { PauseReveal(f); }, Steps::StepPress::Where::OffTheUi);
    if (pendingReveal_.Waiting()) AskForHold();
}

void TuftGunTracer::PauseReveal(Engine::Finger&) {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(false);
    RevealPixels();
}

void TuftGunTracer::RevealPixels() {
    YarnPixel* pixel = CurrentPixel();
    if (!pixel) return;
    GetTransform().SetPosition(pixel->GetTransform().Position());
    DropModel();
    pixel->Object().SetActive(true);
    Punched();
    if (CameraMan* cameras = CameraMan::Instance()) {
        cameras->Activate("focus_vcam");
        cameras->TargetToFollow(model);
    }
    SubscribeRevealUp();
    ++pixelIndex;
    ++pointsCounter;
    Progress();
    PlaySound();
    SetPunching(true);
    reveal_ = GoReveal();
}

Engine::Task<> TuftGunTracer::GoReveal() {
    isInBreak = false;
    const float rowStep = RevealRowStep(LevelManager::Instance() ? LevelManager::Instance()->LevelDetail().Reward().Condition() : 0);
    while (!isInBreak && pixelsHolderIndex < static_cast<int>(pixelsHolders.size()) && pixelIndex < CurrentPixelCount()) {
        const int index = pixelIndex;
        Engine::TweenMove(GetTransform(), CurrentPixel()->GetTransform().Position(), kRevealStepTime).SetOwner(*this);
        co_await Engine::Seconds(kRevealStepTime);
        // Looked up again after every wait: a clean-up in between leaves nothing to show.
        PixelsHolder* holder = CurrentHolder();
        if (!holder || index >= static_cast<int>(holder->pixles.size())) co_return;
        const int count = static_cast<int>(holder->pixles.size());
        YarnPixel* current = holder->pixles[static_cast<size_t>(index)];
        current->Object().SetActive(true);
        Punched();
        if (index + 1 < count - 1) {
            YarnPixel* next = holder->pixles[static_cast<size_t>(index + 1)];
            const Engine::Transform& c = current->GetTransform();
            const Engine::Transform& n = next->GetTransform();
            if (!IsAdjacentPixel(c.Position().x, c.LocalPosition().z, n.Position().x, n.LocalPosition().z, rowStep)) {
                ReleaseModel();
                Engine::TweenMove(GetTransform(), n.Position(), kRevealJumpTime).SetOwner(*this);
                co_await Engine::Seconds(kRevealJumpTime);
                if (!CurrentHolder()) co_return;
                DropModel();
            }
        }
        ++pixelIndex;
        ++pointsCounter;
        Progress();
        // The holder's last pixel is shown whatever the finger does.
        if (pixelIndex == CurrentPixelCount() - 1) revealUp_.Reset();
    }
    // In a break the next finger-down goes on; after a clean-up there is nothing left to do.
    if (!CurrentHolder() || pixelIndex < CurrentPixelCount()) co_return;
    ReleaseModel();
    SetPunching(false);
    Engine::SoundManager::Of(GetRuntime()).Free(sfxId);
    // Small holders never reach the unsubscription above.
    UnsubscribeReveal();
    ++pixelsHolderIndex;
    if (pixelsHolderIndex >= static_cast<int>(pixelsHolders.size())) {
        if (onFinishCallback) onFinishCallback();
    } else {
        ShowStartPointForPixelsHolders();
    }
}

void TuftGunTracer::OnFingerUpForPixels(Engine::Finger&) {
    SubscribeRevealDown();
    ReleaseModel();
    Engine::SoundManager::Of(GetRuntime()).Pause(sfxId);
    isInBreak = true;
    SetPunching(false);
    ReleasedEarly();
}

void TuftGunTracer::OnFingerDownForPixels(Engine::Finger&) {
    SubscribeRevealUp();
    DropModel();
    Engine::SoundManager::Of(GetRuntime()).Resume(sfxId);
    SetPunching(true);
    PressedAgain();
    // A run still inside one of its waits goes on by itself; only a stopped one starts again.
    if (reveal_.Valid() && !reveal_.IsDone()) isInBreak = false;
    else reveal_ = GoReveal();
}

void TuftGunTracer::SubscribeRevealUp() {
    revealDown_.Reset();
    if (!revealUp_.Connected())
        revealUp_ = Engine::Touch::Of(GetRuntime()).fingerUp.Listen([this](Engine::Finger& f) { OnFingerUpForPixels(f); }, LifeToken());
}

void TuftGunTracer::SubscribeRevealDown() {
    revealUp_.Reset();
    if (!revealDown_.Connected())
        revealDown_ =
            Engine::Touch::Of(GetRuntime()).fingerDown.Listen([this](Engine::Finger& f) { OnFingerDownForPixels(f); }, LifeToken());
}

void TuftGunTracer::UnsubscribeReveal() {
    revealUp_.Reset();
    revealDown_.Reset();
    pendingReveal_.Cancel();
}

bool TuftGunTracer::ShouldStartRevealPixels() const {
    if (pixelsHolderIndex > 0) return false;
    PixelsHolder* holder = CurrentHolder();
    if (!holder || holder->pixles.empty()) return false;
    return glm::distance(GetTransform().Position(), holder->pixles.front()->GetTransform().Position()) < activeAreaRadius;
}

}  // namespace Kesto::Tools
