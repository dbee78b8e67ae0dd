/*
 * Drives a level through its pause and checks what is frozen, what is restored and what is saved.
 * PausedLevel starts the level at a chosen step, waits until it is playable and looks up the
 * pause's parts by scene path. Two tests resume in place, by the back key and by the GoOn button,
 * and check that a finger still held or used on those buttons does not move the marker. The third
 * leaves for the order scene and starts the level again, so it depends on the saved ResumeAt mark.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "engine/input/Touch.h"
#include "engine/platform/BackKey.h"
#include "game/SceneCaption.h"
#include "game/authoring/OrderScene.h"
#include "game/level/MainGameAtStep.h"
#include "game/level/steps/DrawStep.h"
#include "game/ui/hud/LevelPause.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"
#include "support/UiTap.h"

using namespace Kesto;

namespace {

// The real level over the shipped content, paused the ways a player pauses it.
struct PausedLevel {
    // A constructor cannot use the ASSERT macros, so a timeout after 120 frames is recorded as a
    // failure and the test still runs on.
    explicit PausedLevel(const std::string& step = "DrawStep") : level(step) {
        // Initialised, the step running and the advert's curtain down.
        EXPECT_TRUE(level.h.StepUntil([&] {
            return !level.Level()->StepsList().empty() && level.stepObject->ActiveSelf() && !level.Hud()->curtain->ActiveSelf();
        }, 120));
    }
    Testing::SceneHarness& h() { return level.h; }
    UI::LevelPause* Pause() { return UI::LevelPause::Instance(); }
    Engine::SceneObject& Find(const std::string& path) { return *h().Scenes().Find(path); }
    Engine::SceneObject& PauseButton() { return Find("Pause/SafeArea/PauseButton"); }
    Engine::SceneObject& GoOn() { return Find("Pause/PauseScreen/Panel/GoOn"); }
    Engine::SceneObject& BackToShop() { return Find("Pause/PauseScreen/Panel/BackToShop"); }
    Engine::SoundManager& Sound() { return Engine::SoundManager::Of(h().Runtime()); }
    // Valid only when the level was started at DrawStep, because the component is fetched from the
    // chosen step's object.
    Tools::MarkerTracer* Marker() { return level.stepObject->GetComponent<Steps::DrawStep>()->pen; }
    // Everything a pause holds is held, or everything goes again.
    void ExpectHeld(bool held) {
        EXPECT_EQ(Pause()->IsOpen(), held);
        EXPECT_EQ(Find("Pause/PauseScreen").ActiveSelf(), held);
        EXPECT_EQ(PauseButton().ActiveSelf(), !held);
        EXPECT_EQ(h().Runtime().TimeScale(), held ? 0.f : 1.f);
        EXPECT_EQ(Sound().IsTrackPaused(Engine::SoundTrack::Master), held);
        EXPECT_EQ(Engine::Touch::Of(h().Runtime()).UiOnly(), held);
        EXPECT_EQ(SceneCaption::Of(h().Runtime()).find("Paused") != std::string::npos, held);
        EXPECT_TRUE(Engine::BackKey::Wanted(h().Runtime())) << "back never leaves the game from a level";
    }

    Testing::MainGameAtStep level;
    const glm::vec2 frame{540.f, 900.f};
};

TEST(LevelPauseTest, BackStopsTheLevelsTimeAndSoundAndBackAgainGoesOnAfterANewPress) {
    PausedLevel p;
    p.ExpectHeld(false);
    p.h().Press(p.frame);
    ASSERT_TRUE(p.h().StepUntil([&] { return p.Marker()->PathTweener().IsActive(); }, 60));
    p.h().Step(20);
    ASSERT_TRUE(p.Marker()->IsTouching());
    Engine::BackKey::Press(p.h().Runtime());   // Escape in the window, back on the phone
    p.h().Step();
    p.ExpectHeld(true);
    EXPECT_FALSE(p.Marker()->IsTouching()) << "the held finger was lifted for the level";
    // Taken after the frame that opened the pause, so the 120 paused frames below must leave all
    // three values exactly unchanged, even with the finger dragged.
    const glm::vec3 at = p.Marker()->GetTransform().Position();
    const int points = p.Marker()->PointsCounter();
    const double time = p.h().Runtime().Time();
    p.h().Move(p.frame + glm::vec2(200.f, 100.f));
    p.h().Step(120);
    EXPECT_EQ(p.Marker()->GetTransform().Position(), at);
    EXPECT_EQ(p.Marker()->PointsCounter(), points);
    EXPECT_EQ(p.h().Runtime().Time(), time);

    Engine::BackKey::Press(p.h().Runtime());
    p.h().Step();
    p.ExpectHeld(false);
    // The finger is still down from the first press, since nothing has released it yet; 30 running
    // frames would show any movement.
    p.h().Step(30);
    EXPECT_EQ(p.Marker()->GetTransform().Position(), at) << "the finger held through the pause is not a press";
    // The frame between release and press lets the lift be seen on its own, which makes the next
    // touch a new press.
    p.h().Release();
    p.h().Step();
    p.h().Press(p.frame);
    p.h().Step(10);
    EXPECT_TRUE(p.Marker()->IsTouching());
    EXPECT_NE(p.Marker()->GetTransform().Position(), at);
    EXPECT_GT(p.Marker()->PointsCounter(), points);
}

TEST(LevelPauseTest, ThePauseButtonAndGoOnAreNoPressForTheStep) {
    PausedLevel p;
    ASSERT_TRUE(p.level.Hud()->tapAndHold->Object().ActiveSelf());   // the draw step waits for its first touch
    const glm::vec3 rest = p.Marker()->GetTransform().Position();
    p.h().Press(Testing::ScreenCenter(p.PauseButton()));
    p.h().Step();
    // Checked before the release: the pause opens on the press itself.
    p.ExpectHeld(true) ;
    p.h().Release();
    p.h().Step();
    Testing::Tap(p.h(), p.GoOn());
    p.ExpectHeld(false);
    // Sixty frames give a leaked touch time to show, as the marker's path may begin some frames
    // after a press.
    p.h().Step(60);
    EXPECT_EQ(p.Marker()->GetTransform().Position(), rest);
    EXPECT_TRUE(p.level.Hud()->tapAndHold->Object().ActiveSelf());
    // The next touch on the frame is the step's.
    p.h().Press(p.frame);
    p.h().Step();
    EXPECT_FALSE(p.level.Hud()->tapAndHold->Object().ActiveSelf());
    p.h().StepSeconds(0.6);
    EXPECT_TRUE(p.Marker()->PathTweener().IsActive());
}

TEST(LevelPauseTest, BackToTheShopKeepsTheStepAndTheLevelComesBackThere) {
    PausedLevel p("BrushStep");
    const int brush = p.level.Level()->StepIndex();
    // Being at the step has already written the mark, level 0 and this step's index, before any
    // pause.
    ASSERT_EQ(PlayerData::Load().ResumeAt, (StepMark{0, brush}));
    Testing::Tap(p.h(), p.PauseButton());
    ASSERT_TRUE(p.Pause()->IsOpen());
    Testing::Tap(p.h(), p.BackToShop());
    ASSERT_TRUE(p.h().StepUntil([&] { return p.h().Scenes().CurrentName() == kOrderScene; }, 10));
    EXPECT_EQ(PlayerData::Load().ResumeAt, (StepMark{0, brush}));
    EXPECT_EQ(PlayerData::Load().Level, 0);
    // These three settings are held through the runtime, not the level's scene, so leaving by the
    // shop button has to undo them or the next scene would inherit them.
    EXPECT_EQ(p.h().Runtime().TimeScale(), 1.f);
    EXPECT_FALSE(Engine::Touch::Of(p.h().Runtime()).UiOnly());
    EXPECT_FALSE(p.Sound().IsTrackPaused(Engine::SoundTrack::Master));

    // Start again from the hub, as a player does: a popup that opened by itself is closed first.
    Engine::SceneObject* start = p.h().Scenes().Find("StartButton");
    ASSERT_NE(start, nullptr);
    p.h().Step(2);   // the hub starts: the start button waits for the customer's greeting
    ASSERT_TRUE(p.h().StepUntil([&] { return start->GetComponent<Engine::UiButton>()->IsUsable(); }, 600));
    p.h().Step(30);   // the greeting's end opens the daily bonus on a new login day
    // On other days no popup is open, so both the holder and its current popup are tested before
    // the tap.
    if (auto* popups = p.h().Scenes().FindComponent<UI::PopupsHolder>(); popups && popups->currentPopup())
        Testing::Tap(p.h(), popups->currentPopup()->closeButton->Object());
    p.h().Step(2);
    Testing::Tap(p.h(), *start);
    ASSERT_TRUE(p.h().StepUntil([&] { return p.h().Scenes().CurrentName() == kMainGameScene; }, 10));
    // The instance is tested first because it may be null while the scene comes up; a ResumedStep
    // of zero or more counts as resumed.
    ASSERT_TRUE(p.h().StepUntil([&] { return LevelManager::Instance() && LevelManager::Instance()->ResumedStep() >= 0; }, 240));
    EXPECT_EQ(LevelManager::Instance()->ResumedStep(), brush);
    EXPECT_EQ(LevelManager::Instance()->StepIndex(), brush);
    EXPECT_FALSE(UI::LevelPause::Instance()->IsOpen());
}

}  // namespace
