#include <gtest/gtest.h>

#include "game/level/MainGameAtStep.h"
#include "game/level/steps/BrushStep.h"
#include "game/level/steps/CutoutStep.h"
#include "game/level/steps/DrawStep.h"
#include "game/level/steps/ShaveStep.h"
#include "game/tools/GlueBrush.h"

using namespace Kesto;

namespace {

// A finger kept down from the step before, into a step that waits for a press: the held
// finger is the press, and the step goes on without a new one.
struct HeldCase {
    const char* step;
    // The step has taken the press: its tool works.
    bool (*going)(Engine::SceneObject& step);
};

const HeldCase kHeld[] = {
    {"DrawStep", [](Engine::SceneObject& s) { return s.GetComponent<Steps::DrawStep>()->pen->PathTweener().IsActive(); }},
    {"BrushStep", [](Engine::SceneObject& s) { return s.GetComponent<Steps::BrushStep>()->glueBrush->IsInteractable(); }},
    {"CutoutStep",
     [](Engine::SceneObject& s) {
         auto* cut = s.GetComponent<Steps::CutoutStep>();
         return cut->PointsCounter() > 2 && cut->CutPath()->GetTween().IsPlaying();
     }},
    {"ShaveStep", [](Engine::SceneObject& s) { return s.GetComponent<Steps::ShaveStep>()->shaver->IsInteractable(); }},
};

class HeldFingerTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldFingerTest, AFingerHeldIntoTheStepIsItsPress) {
    const HeldCase& c = GetParam();
    Testing::MainGameAtStep level(c.step);
    level.h.Press({540.f, 900.f});   // down before the step asks, and never lifted
    level.h.Step();
    ASSERT_TRUE(level.h.StepUntil([&] { return c.going(*level.stepObject); }, 60 * 5));
    // Nothing asks for a press that has been made.
    EXPECT_FALSE(level.Hud()->tapAndHold->Object().ActiveSelf());
    EXPECT_FALSE(level.Level()->WorldSpaceUi()->infinityAndFinger->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Steps, HeldFingerTest, ::testing::ValuesIn(kHeld),
                         [](const auto& info) { return std::string(info.param.step); });

// A free tool let go of in the middle of its rubbing: the rubbing hint comes back after a
// moment, the next touch takes it away.
class LiftedFingerTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(LiftedFingerTest, ALiftBringsTheRubbingHintBackAndATouchTakesItAway) {
    const HeldCase& c = GetParam();
    Testing::MainGameAtStep level(c.step);
    auto hint = [&] { return level.Level()->WorldSpaceUi()->infinityAndFinger->ActiveSelf(); };
    ASSERT_TRUE(level.h.StepUntil(hint, 60 * 5));   // the tool is ready and asks to be rubbed
    level.h.Press({540.f, 900.f});
    level.h.Step();
    ASSERT_TRUE(c.going(*level.stepObject));
    EXPECT_FALSE(hint());
    level.h.Release();
    level.h.StepSeconds(Steps::LiftHint::kGraceSeconds - 0.1);
    EXPECT_FALSE(hint()) << "a quick re-grip shows nothing";
    level.h.StepSeconds(0.15);
    EXPECT_TRUE(hint());
    level.h.Press({540.f, 900.f});
    level.h.Step(2);
    EXPECT_FALSE(hint());
    EXPECT_TRUE(c.going(*level.stepObject));
}

INSTANTIATE_TEST_SUITE_P(Steps, LiftedFingerTest, ::testing::Values(kHeld[1], kHeld[3]),
                         [](const auto& info) { return std::string(info.param.step); });

}  // namespace
