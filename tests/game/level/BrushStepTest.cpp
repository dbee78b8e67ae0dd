#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Stamper.h"
#include "game/level/MainGameAtStep.h"
#include "game/level/steps/BrushStep.h"

using namespace Kesto;

namespace {

// The real level scene from its gluing step, with the shipped content.
class BrushStepTest : public ::testing::Test {
protected:
    explicit BrushStepTest(std::function<void(PlayerData&)> record = {}) : level("BrushStep", {}, std::move(record)) {
        step = level.stepObject->GetComponent<Steps::BrushStep>();
    }
    bool HintShown() { return level.Level()->WorldSpaceUi()->infinityAndFinger->ActiveSelf(); }
    // Waits out the entry: the hint shows once the brush lies on the frame.
    void AwaitBrushOnFrame() { ASSERT_TRUE(level.h.StepUntil([&] { return HintShown(); }, 120)); }
    void Touch() {
        level.h.Press(finger);
        level.h.Step();
    }
    Engine::PaintableTexture* Glue() {
        return level.Level()->WoodFrame()->glueCounter->Object().GetComponent<Engine::PaintableTexture>();
    }
    int BrushSoundsStarted() {
        auto* backend = Engine::SoundManager::Of(level.h.Runtime()).NullBackend();
        return static_cast<int>(std::count_if(backend->Calls().begin(), backend->Calls().end(), [](const auto& c) {
            return c.op == "start" && c.clip.find("brush") != std::string::npos;
        }));
    }

    Testing::MainGameAtStep level;
    Steps::BrushStep* step = nullptr;
    glm::vec2 finger{540.f, 900.f};
};

TEST_F(BrushStepTest, TheBrushComesInOnItsStandAndSettlesOnTheGlue) {
    EXPECT_TRUE(step->placeHolder->Object().ActiveSelf());   // out since the level prepared its steps
    EXPECT_FALSE(step->glueBrush->IsInteractable());
    // A touch while the brush is still coming in is not heard.
    Touch();
    level.h.Release();
    AwaitBrushOnFrame();
    EXPECT_FLOAT_EQ(step->placeHolder->Position().x, 0.f);
    EXPECT_FALSE(step->glueBrush->IsInteractable());
    EXPECT_EQ(level.Hud()->descriptionLabel->Text(), "apply glue");   // the player's first level
    // The tip rests on the glue layer, over the rug's square.
    auto* surface = step->glueBrush->model->Object().GetComponent<Engine::Stamper>()->target;
    const Engine::PaintSurface::Hit rest = surface->Locate(step->glueBrush->model->Position());
    EXPECT_TRUE(rest.inside);
    EXPECT_LT(std::abs(rest.height), 0.02f);

    Touch();
    EXPECT_TRUE(step->glueBrush->IsInteractable());
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(level.Hud()->descriptionLabel->Object().ActiveSelf());
    level.h.Step();
    EXPECT_NEAR(step->glueBrush->tipOrigin->LocalEulerAngles().x, 360.f + step->glueBrush->tipAngle, 1e-3f);
    EXPECT_EQ(BrushSoundsStarted(), 1);
    // A second touch does nothing more.
    level.h.Release();
    level.h.Step();
    Touch();
    EXPECT_EQ(BrushSoundsStarted(), 1);
    EXPECT_FALSE(HintShown());
}

TEST_F(BrushStepTest, TheBarIsTheGlueRatioOverTheThresholdAndCompletesAtIt) {
    AwaitBrushOnFrame();
    Touch();
    // Exactly 1000 texels count from here on, far from where the brush rests.
    const int size = Glue()->Canvas().Width();
    auto mask = Testing::CountingMask(size, 1000);
    level.Level()->WoodFrame()->glueCounter->SetMaskTexture(mask);
    level.Level()->WoodFrame()->glueMask->SetTexture(mask);
    struct Case { int glued; float bar; bool completes; };
    const Case cases[] = {{520, 0.8f, false}, {649, 0.649f / 0.65f, false}, {650, 1.f, true}};
    int painted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glued);
        for (; painted < c.glued; ++painted) Glue()->Canvas().SetTexel(painted % size, size - 1 - painted / size, {255, 255, 255, 255});
        level.h.Step();
        EXPECT_NEAR(level.Hud()->StepProgressBar()->Percentage(), c.bar, 1e-5f);
        EXPECT_EQ(level.CurrentDotDone(), c.completes);
        EXPECT_EQ(step->glueBrush->IsInteractable(), !c.completes);
        EXPECT_EQ(step->blurBrush->ActiveSelf(), c.completes);
    }
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(level.Hud()->StepProgressBar()->Object().ActiveSelf());   // the wrap-up has begun
    // The hand-over comes after the step's delay.
    level.h.StepSeconds(step->delayBeforeTerminate + 0.05);
    EXPECT_FALSE(level.stepObject->ActiveSelf());
    EXPECT_EQ(level.Level()->StepIndex(), level.Level()->firstStepIndex + 1);
}

TEST_F(BrushStepTest, OnlyFramesInWhichTheBrushMovesBeyondItsThresholdVibrate) {
    AwaitBrushOnFrame();
    Touch();
    level.h.Step(3);
    level.Haptics().ClearRecord();
    // Screen pixels moved in one frame; the brush lies 19 units from the camera, some 88 px per
    // unit. The step hears the brush's drag test in its next update: each move is followed by a
    // still frame, and the pair vibrates once when the move went beyond the threshold.
    struct Case { float pixels; bool dragging; };
    const Case cases[] = {{0.f, false}, {2.f, false}, {4.f, false}, {8.f, true}, {40.f, true}, {-40.f, true}, {0.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        finger.x += c.pixels;
        level.h.Move(finger);
        level.h.Step();
        EXPECT_EQ(step->glueBrush->IsDragging(), c.dragging);
        level.h.Step();
        EXPECT_FALSE(step->glueBrush->IsDragging());
        EXPECT_EQ(level.Haptics().Played(), std::vector<std::string>(c.dragging ? 1 : 0, "Warning"));
        level.Haptics().ClearRecord();
    }
}

class BrushStepLaterLevelTest : public BrushStepTest {
protected:
    BrushStepLaterLevelTest()
        : BrushStepTest([](PlayerData& d) {
              d.Level = 1;
              d.MaxLevelUnlocked = 2;
          }) {}
};

TEST_F(BrushStepLaterLevelTest, NoDescriptionOutsideTheFirstLevel) {
    AwaitBrushOnFrame();
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(level.Hud()->descriptionLabel->Object().ActiveSelf());
}

}  // namespace
