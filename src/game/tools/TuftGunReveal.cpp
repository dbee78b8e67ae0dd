// TuftGunTracer, the reveal phase: the gun shows the pixel holders' hidden yarn while the finger is held.
#include "game/tools/TuftGunTracer.h"

#include <glm/geometric.hpp>

#include "engine/async/Scheduler.h"
#include "engine/audio/SoundManager.h"
#include "game/core/LevelInPlay.h"
#include "game/core/TuftRules.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Tools {

// Null means no holder is current: the index is still -1, it has passed the last holder, or
// CleanUp() has emptied the list. GoReveal() relies on this null to notice a clean-up that
// happened while it was waiting.
PixelsHolder* TuftGunTracer::CurrentHolder() const {
    return pixelsHolderIndex >= 0 && pixelsHolderIndex < static_cast<int>(pixelsHolders.size())
               ? pixelsHolders[static_cast<size_t>(pixelsHolderIndex)]
               : nullptr;
}

int TuftGunTracer::CurrentPixelCount() const {
    PixelsHolder* holder = CurrentHolder();
    return holder ? static_cast<int>(holder->pixles.size()) : 0;
}

// Also null for a holder without pixels, which is how ShowStartPointForPixelsHolders() finds one
// to pass over.
YarnPixel* TuftGunTracer::CurrentPixel() const {
    PixelsHolder* holder = CurrentHolder();
    if (!holder || pixelIndex < 0 || pixelIndex >= static_cast<int>(holder->pixles.size())) return nullptr;
    return holder->pixles[static_cast<size_t>(pixelIndex)];
}

// Starts the holder at pixelsHolderIndex: announces its yarn colour, glides the gun to its first
// pixel in half a second, then arms the press that begins the run. The index must already be in
// range, because the holder is read before any check; both calls in this phase test it first.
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
            // With holders of 0, 0 and 4 pixels, starting at index 0, this recurses twice and
            // settles on index 2.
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

// Runs once the gun has arrived. The hold is asked for only if the press is still outstanding
// after Await() returns.
Engine::Task<> TuftGunTracer::StartRevealLater() {
    co_await Engine::EndOfFrame();
    pendingReveal_.Await(*this, [this](Engine::Finger& f) { PauseReveal(f); }, Steps::StepPress::Where::OffTheUi);
    if (pendingReveal_.Waiting()) AskForHold();
}

void TuftGunTracer::PauseReveal(Engine::Finger&) {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(false);
    RevealPixels();
}

// Shows the holder's first pixel itself and leaves the rest to GoReveal(). If a clean-up came
// between arming the press and the press, there is no pixel and nothing happens.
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
    // The finger is already down here, so its release is the next event to listen for.
    SubscribeRevealUp();
    ++pixelIndex;
    ++pointsCounter;
    Progress();
    PlaySound();
    SetPunching(true);
    reveal_ = GoReveal();
}

// Reveals one pixel per step, from pixelIndex on. A break ends the run but keeps pixelIndex, so a
// later run continues there; a clean-up ends it for good; the end of the holder leads to the next
// holder or to the finish callback.
Engine::Task<> TuftGunTracer::GoReveal() {
    isInBreak = false;
    const float rowStep = RevealRowStep(LevelInPlay::Current() ? LevelInPlay::Current()->LevelDetail().Reward().Condition() : 0);
    while (!isInBreak && pixelsHolderIndex < static_cast<int>(pixelsHolders.size()) && pixelIndex < CurrentPixelCount()) {
        const int index = pixelIndex;
        // The wait lasts as long as the move, so the pixel appears as the gun gets to it.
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
            // A next pixel that is not adjacent gets its own 0.5 s move with the model released,
            // instead of the usual 0.016 s step.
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
        // With 3 pixels, RevealPixels() shows pixel 0 and this holds after pixel 1, when
        // pixelIndex is 2. With 2 pixels, pixelIndex goes from 1 straight to 2 and never equals 1
        // here.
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

// GoReveal() tests isInBreak at the top of its loop, so a pixel it is already waiting for still
// appears after the release.
void TuftGunTracer::OnFingerUpForPixels(Engine::Finger&) {
    SubscribeRevealDown();
    ReleaseModel();
    Engine::SoundManager::Of(GetRuntime()).Pause(sfxId);
    isInBreak = true;
    SetPunching(false);
    ReleasedEarly();
}

// Two runs at once would both advance pixelIndex, so a new one starts only when the last has
// ended.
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

// Dropping the other listener first keeps the two from coexisting, and the Connected() test keeps
// a repeated call from registering twice.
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

// True only for holder 0: index -1 yields no holder, and later ones are refused outright. The gun
// must be closer to the first pixel than activeAreaRadius; exactly on the radius does not count.
bool TuftGunTracer::ShouldStartRevealPixels() const {
    if (pixelsHolderIndex > 0) return false;
    PixelsHolder* holder = CurrentHolder();
    if (!holder || holder->pixles.empty()) return false;
    return glm::distance(GetTransform().Position(), holder->pixles.front()->GetTransform().Position()) < activeAreaRadius;
}

}  // namespace Kesto::Tools
