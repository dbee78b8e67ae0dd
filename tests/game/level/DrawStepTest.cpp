#include <gtest/gtest.h>

#include "engine/fx/ParticleEffect.h"
#include "engine/paint/PaintableTexture.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/DrawStep.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

// The real level scene with the shipped content, its first level.
class DrawStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::BootOrThrow(h.Runtime(), {{}, kMainGameScene});
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == kMainGameScene; }, 10));
        // Steps initialise (content loads by address), the advert flow ends, the hint shows.
        ASSERT_TRUE(h.StepUntil([&] { return Hud()->tapAndHold->Object().ActiveSelf(); }, 120));
        step = h.Scenes().Find("DrawStep")->GetComponent<Steps::DrawStep>();
    }
    UI::Hud* Hud() { return UI::CurrentHud(); }
    LevelManager* Level() { return LevelManager::Instance(); }
    bool Tracing() { return step->pen->PathTweener().IsActive(); }

    Testing::SceneHarness h;
    Steps::DrawStep* step = nullptr;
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
    h.StepSeconds(0.6);
    EXPECT_TRUE(Tracing());
}

TEST_F(DrawStepTest, LiftingDuringTheMoveToTheStartNeedsASecondTouch) {
    h.Press(finger);
    h.Step(10);
    h.Release();
    h.StepSeconds(1.0);
    EXPECT_FALSE(Tracing());
    h.Press(finger);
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
    for (size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(burlap->Texture()->Pixels()[i], 0) << "ink left at " << i;
    auto* fx = Level()->WorldSpaceUi()->likeItFxs.front();
    h.StepSeconds(1.0 - 2.0 / 60);
    EXPECT_FALSE(fx->Object().ActiveSelf());
    h.Step(2);
    EXPECT_TRUE(fx->Object().ActiveSelf());  // like-it 1 s after the outline swap
}

}  // namespace
