/*
 * Plays the drawing step of a level through simulated presses, releases and frames, and checks
 * what the player would see: hint, progress bar, camera, projected picture and ink on the burlap.
 * The fixture brings the real scene up to the moment the hint shows, and each of its tests takes
 * the marker on from there. A press first sends the marker to the start of the outline, then
 * holding traces it, and completion swaps the projected picture and wipes the ink. The last test
 * boots a catalogue of its own, to cover an outline that has no paths.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/fx/ParticleEffect.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/physics/BoxCollider.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/GeneralPool.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/DrawStep.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

// The real level scene with the shipped content, its first level.
class DrawStepTest : public ::testing::Test {
protected:
    // The order matters: the HUD and the step can only be looked up once the scene is current.
    // Tests begin on the frame the hint appears, with the curtain still up, so those that need the
    // advert flow over step two more frames first. A failed assertion here keeps the test body
    // from running with a null step.
    void SetUp() override {
        Game::BootOrThrow(h.Runtime(), {{}, kMainGameScene});
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == kMainGameScene; }, 10));
        // Steps initialise (content loads by address), the advert flow ends, the hint shows.
        ASSERT_TRUE(h.StepUntil([&] { return Hud()->tapAndHold->Object().ActiveSelf(); }, 120));
        step = h.Scenes().Find("DrawStep")->GetComponent<Steps::DrawStep>();
    }
    UI::Hud* Hud() { return UI::CurrentHud(); }
    LevelManager* Level() { return LevelManager::Instance(); }
    // Read from the pen's path tween, so it stays false while the marker is still travelling to
    // the start, even with the finger down.
    bool Tracing() { return step->pen->PathTweener().IsActive(); }

    Testing::SceneHarness h;
    Steps::DrawStep* step = nullptr;
    // The finger is never moved in these tests; holding it down is enough to carry the marker
    // along the outline.
    const glm::vec2 finger{540.f, 900.f};
};

TEST_F(DrawStepTest, TheFirstTouchHidesTheHintAndResetsTheBarBeforeTheMarkerArrives) {
    EXPECT_TRUE(Hud()->curtain->ActiveSelf());  // until the advert flow has ended, a later frame
    h.Step(2);
    EXPECT_FALSE(Hud()->curtain->ActiveSelf());
    EXPECT_TRUE(Level()->Projector()->Object().ActiveSelf());
    EXPECT_EQ(Level()->Projector()->Texture(), Level()->LevelDetail().AlbedoTexture());
    h.Press(finger);
    h.Step();
    EXPECT_FALSE(Hud()->tapAndHold->Object().ActiveSelf());
    EXPECT_TRUE(Hud()->StepProgressBar()->Object().ActiveSelf());
    EXPECT_EQ(Hud()->StepProgressBar()->Percentage(), 0.f);
    EXPECT_FALSE(Tracing());
    // Longer than the marker's move to the start, so the finger still being down now begins the
    // trace.
    h.StepSeconds(0.6);
    EXPECT_TRUE(Tracing());
}

TEST_F(DrawStepTest, LettingGoEarlyBringsTheHintAndTheWholeFrameBackAndAPressTakesThemAway) {
    h.Step(2);
    h.Press(finger);
    ASSERT_TRUE(h.StepUntil([&] { return Tracing(); }, 60));
    h.Step(20);
    CameraMan* cameras = CameraMan::Instance();
    ASSERT_EQ(cameras->CurrentCamName(), "focus_vcam");
    h.Release();
    h.Step();
    // A quick re-grip changes nothing: the close-up stays a moment.
    h.StepSeconds(Tools::DraggablePathTracer::kReleaseGrace - 0.1);
    EXPECT_EQ(cameras->CurrentCamName(), "focus_vcam");
    EXPECT_FALSE(Hud()->tapAndHold->Object().ActiveSelf());
    // Together with the wait above this ends 0.05 s plus one frame past the grace time, just
    // enough for the release to count.
    h.StepSeconds(0.15);
    EXPECT_EQ(cameras->CurrentCamName(), "front_vcam");
    EXPECT_EQ(cameras->TargetToFollow(), nullptr);
    EXPECT_TRUE(Hud()->tapAndHold->Object().ActiveSelf());
    // The marker is already on the outline, so the close-up returns within one frame, without
    // another move to the start.
    h.Press(finger);
    h.Step();
    EXPECT_FALSE(Hud()->tapAndHold->Object().ActiveSelf());
    EXPECT_EQ(cameras->CurrentCamName(), "focus_vcam");
    EXPECT_EQ(cameras->TargetToFollow(), step->pen->model);
}

TEST_F(DrawStepTest, LiftedBeforeTheMarkerArrivesTheHintComesBack) {
    h.Step(2);
    h.Press(finger);
    h.Step();
    h.Release();
    h.StepSeconds(0.6);
    EXPECT_FALSE(Tracing());
    EXPECT_TRUE(Hud()->tapAndHold->Object().ActiveSelf()) << "the marker waits at the start for a new press";
}

TEST_F(DrawStepTest, TheScenePoolSpawnsYarnPixelsWithAndWithoutACollider) {
    GeneralPool* pool = GeneralPool::Instance();
    ASSERT_NE(pool, nullptr);
    for (const char* entry : {GeneralPool::YarnPixel, GeneralPool::YarnPixelCollider}) {
        Engine::Transform& pixel = pool->Spawn(entry);
        EXPECT_TRUE(pixel.Object().ActiveInHierarchy()) << entry;
        EXPECT_NE(pixel.Object().GetComponent<YarnPixel>(), nullptr) << entry;
        // Compared as a string, since comparing two char pointers would compare addresses instead
        // of the entry names.
        EXPECT_EQ(pixel.Object().GetComponent<Engine::BoxCollider>() != nullptr,
                  std::string(entry) == GeneralPool::YarnPixelCollider) << entry;
        pool->Despawn(pixel);
        // The object is still read after the despawn, so the pool must switch it off rather than
        // destroy it.
        EXPECT_FALSE(pixel.Object().ActiveSelf()) << entry;
    }
}

TEST_F(DrawStepTest, LiftingDuringTheMoveToTheStartNeedsASecondTouch) {
    h.Press(finger);
    // Ten frames, about 0.17 s, leave the marker still on its way when the finger lifts.
    h.Step(10);
    h.Release();
    h.StepSeconds(1.0);
    EXPECT_FALSE(Tracing());
    h.Press(finger);
    // Two frames are too short for another move to the start: the marker had arrived during the
    // wait and only needed the new press.
    h.Step(2);
    EXPECT_TRUE(Tracing());
}

TEST_F(DrawStepTest, DrawingTheOutlineSwapsTheInkForThePerfectOutlineThenLikeIt) {
    Engine::PaintableTexture* burlap = Level()->WoodFrame()->Burlap();
    h.Press(finger);
    ASSERT_TRUE(h.StepUntil([&] { return Tracing(); }, 60));
    h.StepSeconds(1.0);
    const auto& pixels = burlap->Texture()->Pixels();
    const bool inked = std::any_of(pixels.begin() + 3, pixels.end(), [](std::uint8_t a) { return a != 0; });
    EXPECT_TRUE(inked);  // the marker leaves ink while it is lowered
    // Hold until the marker has traced the whole outline.
    ASSERT_TRUE(h.StepUntil([&] { return Level()->Projector()->Texture() == Level()->LevelDetail().OutlineTexture(); },
                            60 * 60));
    EXPECT_FLOAT_EQ(Level()->Projector()->opacity, 1.f);
    EXPECT_EQ(Level()->Projector()->radius, Level()->LevelDetail().ProjectorRadius());
    // Checks the fourth byte of each texel, at 3, 7, 11 and so on, and stops at the first one
    // still set.
    for (size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(burlap->Texture()->Pixels()[i], 0) << "ink left at " << i;
    auto* fx = Level()->WorldSpaceUi()->likeItFxs.front();
    // 58 frames after the swap the effect must still be off; the two frames that follow make it
    // 60, which pins the delay to within two frames.
    h.StepSeconds(1.0 - 2.0 / 60);
    EXPECT_FALSE(fx->Object().ActiveSelf());
    h.Step(2);
    EXPECT_TRUE(fx->Object().ActiveSelf());  // like-it 1 s after the outline swap
}

// Runs outside the fixture because the paths file has to be overwritten before the game boots and
// loads it. The temporary directory is declared ahead of the harness, so it is destroyed after it.
TEST(DrawStepOutlineTest, AnOutlineWithoutPathsEndsTheStepRightAfterTheFirstTouch) {
    Testing::TempDir content;
    Testing::WriteTestCatalogue(content.Path(), 1);
    std::ofstream(content.Path() / "Levels/L01/Draw_Paths.json") << R"({"name": "Draw_Paths"})";
    Testing::SceneHarness h;
    Game::BootOrThrow(h.Runtime(), {content.Path(), kMainGameScene});
    // Polling starts before the scene is up, when there may be no HUD yet, hence the null check.
    ASSERT_TRUE(h.StepUntil([&] { return UI::CurrentHud() && UI::CurrentHud()->tapAndHold->Object().ActiveSelf(); }, 180));
    h.Step(2);
    auto* step = h.Scenes().Find("DrawStep")->GetComponent<Steps::DrawStep>();
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(step->pen->Paths().empty());
    const glm::vec3 penAt = step->pen->GetTransform().Position();

    h.Press({540.f, 900.f});
    h.Step();
    // The marker finishes at once: the ink gives way to the perfect outline.
    EXPECT_EQ(level->Projector()->Texture(), level->LevelDetail().OutlineTexture());
    EXPECT_FALSE(UI::CurrentHud()->tapAndHold->Object().ActiveSelf());
    EXPECT_EQ(CameraMan::Instance()->CurrentCamName(), "front_vcam");
    EXPECT_TRUE(step->Object().ActiveSelf());
    // The wrap-up: 1 s to the like-it, then the step's own delay, then the level ends.
    const int wrapUp = 60 + static_cast<int>(std::lround(step->delayBeforeTerminate * 60.f));
    // Counted from the frame of the press, in which the marker finished. With a step delay of 1.5
    // s, for example, the expected total would be 60 + 90 = 150 frames; rounding keeps a product
    // just under a whole number from losing a frame.
    int frames = 0;
    // The cap of 600 turns a step that never ends into a failed comparison instead of an endless
    // loop.
    while (step->Object().ActiveSelf() && frames < 600) {
        h.Step();
        ++frames;
    }
    EXPECT_EQ(frames, wrapUp);
    EXPECT_EQ(level->StepIndex(), 1);  // the level has gone on to its next step
    EXPECT_EQ(step->pen->GetTransform().Position(), penAt);  // never moved
}

}  // namespace
