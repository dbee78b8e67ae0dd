/*
 * Checks the caption text for the scene that is running: level and step during play, and fixed
 * words for the intro and the hub. The caption is read straight from the runtime, so frames are
 * stepped until the wanted state is reached and the text is then compared.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/SceneCaption.h"
#include "game/authoring/OrderScene.h"
#include "game/level/MainGameAtStep.h"
#include "support/SceneHarness.h"

namespace {

TEST(SceneCaptionTest, NamesTheLevelAndTheStepOnScreen) {
    struct Case {
        const char* step;
        const char* caption;
    };
    const Case cases[] = {
        {"DrawStep", "Level 1 \u00b7 Draw"}, {"TuftStep", "Level 1 \u00b7 Tuft"}, {"BrushStep", "Level 1 \u00b7 Glue"},
        {"CutoutStep", "Level 1 \u00b7 Cut"}, {"ShaveStep", "Level 1 \u00b7 Shave"},
    };
    for (const Case& c : cases) {
        // A fresh level for each row, so no step inherits state from the one before.
        Testing::MainGameAtStep level(c.step);
        // A prefix test: before any frame has run the level is already named, whatever follows it.
        EXPECT_EQ(Kesto::SceneCaption::Of(level.h.Runtime()).rfind("Level 1", 0), 0u) << c.step;
        // The level manager gathers its steps in its first frame; then the step is on screen.
        ASSERT_TRUE(level.h.StepUntil(
            [&] { return !level.Level()->StepsList().empty() && level.stepObject->ActiveInHierarchy(); }, 600))
            << c.step;
        EXPECT_EQ(Kesto::SceneCaption::Of(level.h.Runtime()), c.caption) << c.step;
    }
}

TEST(SceneCaptionTest, TheIntroThenTheHub) {
    Testing::SceneHarness h;
    Kesto::Game::BootOrThrow(h.Runtime());
    // Read before the first Step, so booting alone must be enough to give a caption.
    EXPECT_EQ(Kesto::SceneCaption::Of(h.Runtime()), "Intro");
    // The intro moves on to the order scene by itself, with no input; 600 frames is the limit for
    // that.
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == Kesto::kOrderScene; }, 600));
    EXPECT_EQ(Kesto::SceneCaption::Of(h.Runtime()), "Hub");
}

}  // namespace
