// A level left half done (the game killed, the phone's battery gone) comes back at the step
// the player was in: the shipped game boots with a record that marks that step, and the level
// scene shows what the earlier steps made, then runs the step from its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>


#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Analytics.h"
#include "engine/paint/PaintSurface.h"
#include "game/Game.h"
#include "game/core/Autoplayer.h"
#include "game/core/GameContent.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/BrushStep.h"
#include "game/level/steps/CutoutStep.h"
#include "game/level/steps/ShaveStep.h"
#include "game/level/steps/TuftStep.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using namespace Kesto;

namespace {

// The third shipped level: three yarns and a reveal phase, so both kinds of yarn show.
constexpr int kLevel = 2;
enum Step { kDraw, kTuft, kBrush, kCutout, kShave, kSteps };
const char* const kStepNames[kSteps] = {"DrawStep", "TuftStep", "BrushStep", "CutoutStep", "ShaveStep"};

void WriteRecord(int level, std::optional<StepMark> mark) {
    PlayerData data = PlayerData::Load();
    data.Level = level;
    data.MaxLevelUnlocked = level + 1;
    data.CustomerIndex = level % PlayerData::TOTAL_CUSTOMERS;
    data.ResumeAt = mark;
    data.Save(false);
}

int OpaqueTexels(const Engine::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) n += t.GetPixel(x, y).a > 0;
    return n;
}

struct Cloth {
    int pooled = 0;        // pixels punched along the paths
    int holderShown = 0;   // pixels of the holders shown
    int holderTotal = 0;
};

// The yarn on the burlap, judged by each object's own flag: once the rug is cut out the whole
// burlap is hidden, with the yarn on it as it was.
Cloth YarnOnCloth(LevelManager& level) {
    Cloth c;
    Engine::SceneObject& burlap = level.WoodFrame()->Burlap()->Object();
    for (Tools::PixelsHolder* holder : burlap.GetComponentsInChildren<Tools::PixelsHolder>(false)) {
        c.holderTotal += static_cast<int>(holder->pixles.size());
        if (holder->Object().ActiveSelf())
            for (YarnPixel* p : holder->pixles) c.holderShown += p->Object().ActiveSelf();
    }
    for (Engine::SceneObject* child : burlap.Children())
        if (child->GetComponent<YarnPixel>() && child->ActiveSelf()) ++c.pooled;
    return c;
}

int Count(Engine::Runtime& rt, const std::string& event, int stepIndex = -1) {
    int n = 0;
    for (const auto& e : Engine::Analytics::Of(rt).Sent()) {
        if (e.name != event) continue;
        bool match = stepIndex < 0;
        for (const auto& [k, v] : e.params)
            if (k == "step_index" && std::get<int>(v) == stepIndex) match = true;
        n += match;
    }
    return n;
}

// The shipped game booted as a player starts it, with a record that marks `step` of kLevel.
class Resumed {
public:
    explicit Resumed(int step) {
        WriteRecord(kLevel, StepMark{kLevel, step});
        Game::BootOrThrow(h.Runtime());
        reached = h.StepUntil([&] { return Level() && Level()->ResumedStep() == step; }, 600);
        // Its first frame: the projector draws, the step's start has run.
        h.Step(2);
    }
    LevelManager* Level() { return h.Scenes().CurrentName() == "MainGame" ? LevelManager::Instance() : nullptr; }
    WoodFrame& Frame() { return *Level()->WoodFrame(); }
    int OutlineTexels() { return OpaqueTexels(*Level()->Projector()->target->Target()->Texture()); }

    Testing::SceneHarness h;
    bool reached = false;
};

// The yarn the gun lays along the paths when the tuft step is played (by the autoplayer, from
// a boot into that step), counted as it hands over.
int PlayedPathPixels() {
    static const int played = [] {
        Resumed r(kTuft);
        if (!r.reached) return -1;
        Autoplayer::Start(r.h.Scenes(), 1);
        if (!r.h.StepUntil([&] { return r.Level()->StepIndex() > kTuft; }, 60 * 60 * 2)) return -1;
        return YarnOnCloth(*r.Level()).pooled;
    }();
    return played;
}

class LevelManagerResumeTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelManagerResumeTest, ABootWithAMarkShowsTheEarlierStepsDoneAndStartsThatStep) {
    const int step = GetParam();
    // Measured first, in a game of its own.
    const int played = step > kTuft ? PlayedPathPixels() : 0;
    Resumed r(step);
    ASSERT_TRUE(r.reached) << "no resume at step " << step << " (scene " << r.h.Scenes().CurrentName() << ")";
    LevelManager& level = *r.Level();
    EXPECT_EQ(level.LevelIndex(), kLevel);

    // The step itself begins as usual, and only it.
    EXPECT_EQ(level.StepIndex(), step);
    for (int i = 0; i < kSteps; ++i)
        EXPECT_EQ(level.StepsList()[static_cast<size_t>(i)]->Object().ActiveSelf(), i == step) << kStepNames[i];
    EXPECT_EQ(UI::CurrentHud()->StepIndicator()->CurrentIndex(), step);

    // Draw: the perfect outline on a cleared burlap (while drawing, the target picture).
    const Engine::Texture* shown = level.Projector()->Texture().get();
    EXPECT_TRUE(level.Projector()->Object().ActiveSelf());
    EXPECT_EQ(shown, step > kDraw ? level.LevelDetail().OutlineTexture().get() : level.LevelDetail().AlbedoTexture().get());
    EXPECT_GT(r.OutlineTexels(), 1000);
    if (step > kDraw && step <= kBrush) {
        EXPECT_EQ(OpaqueTexels(*r.Frame().Burlap()->Texture()), 0);
    }

    // Tuft: the yarn along every path and every holder's pixels, or none at all.
    const Cloth cloth = YarnOnCloth(level);
    if (step > kTuft) {
        EXPECT_GT(cloth.holderTotal, 0);
        EXPECT_EQ(cloth.holderShown, cloth.holderTotal);
        EXPECT_NEAR(cloth.pooled, played, 0.05 * played) << "laid by a played tuft step: " << played;
    } else {
        EXPECT_EQ(cloth.holderShown + cloth.pooled, 0);
    }

    // Brush: glue over the rug's shape, or none yet.
    auto* brush = dynamic_cast<Steps::BrushStep*>(level.StepsList()[kBrush]);
    if (step > kBrush) {
        EXPECT_GE(r.Frame().CheckGlueRatio(), brush->minRatioToComplete);
    } else {
        EXPECT_EQ(r.Frame().CheckGlueRatio(), 0.f);
    }

    // Cut out: the frame turned and gone, the rug cut to its shape.
    const bool cut = step > kCutout;
    EXPECT_EQ(r.Frame().rugSurface->GetMaterial()->GetFloat("_GrassCut"), cut ? 1.f : 0.f);
    EXPECT_EQ(r.Frame().rugBlackBg->Object().ActiveSelf(), cut);
    EXPECT_EQ(r.Frame().frame->ActiveSelf(), !cut);
    EXPECT_EQ(r.Frame().Burlap()->Object().ActiveSelf(), !cut);

    // The analytics hear the step begin again, nothing else: the level and the steps before
    // it were reported when they were played.
    Engine::Runtime& rt = r.h.Runtime();
    EXPECT_EQ(Count(rt, "STEP_BEGINS", step), 1);
    EXPECT_EQ(Count(rt, "STEP_BEGINS"), 1);
    EXPECT_EQ(Count(rt, "STEP_ENDS"), 0);
    EXPECT_EQ(Count(rt, "level_start"), 0);

    // The mark stays on this step until the next begins.
    EXPECT_EQ(PlayerData::Load().ResumeAt, (StepMark{kLevel, step}));
}

INSTANTIATE_TEST_SUITE_P(EachStep, LevelManagerResumeTest, ::testing::Range(0, static_cast<int>(kSteps)),
                         [](const auto& info) { return std::string(kStepNames[info.param]); });

// The cut-out step is brought back with the frame where the turn left it, so the shave step's
// move to its pose starts from there; its scissors ride the path again from the start.
TEST(LevelManagerResumeTest, TheCutOutStepStartsAgainFromAFrameTurnedFront) {
    Resumed r(kCutout);
    ASSERT_TRUE(r.reached);
    auto* cutout = dynamic_cast<Steps::CutoutStep*>(r.Level()->StepsList()[kCutout]);
    EXPECT_EQ(cutout->PointsCounter(), 0);
    EXPECT_TRUE(cutout->model->ActiveSelf());
    ASSERT_TRUE(r.h.StepUntil([&] { return cutout->PointsCounter() >= 1; }, 120));
    EXPECT_NEAR(r.Frame().GetTransform().EulerAngles().y, 180.f, 0.5f);
}

// The last step's own outcome, put in place as a later step would need it: the frame in its
// shaving pose, the perfect cut-out shown and the shaver put away.
TEST(LevelManagerResumeTest, TheShaveStepsFinishedOutcomeIsTheFrameInItsPoseWithThePerfectCutOut) {
    Resumed r(kShave);
    ASSERT_TRUE(r.reached);
    auto* shave = dynamic_cast<Steps::ShaveStep*>(r.Level()->StepsList()[kShave]);
    EXPECT_FALSE(shave->perfectCutout->Object().ActiveSelf());
    shave->RestoreFinished();
    EXPECT_TRUE(shave->perfectCutout->Object().ActiveSelf());
    EXPECT_FALSE(shave->colorCounter->Object().ActiveSelf());
    EXPECT_FALSE(shave->shaver->Object().ActiveSelf());
    EXPECT_FALSE(shave->shaver->IsInteractable());
    const Engine::Transform& frame = r.Frame().GetTransform();
    EXPECT_LT(glm::distance(frame.Position(), shave->placeHolder->Position()), 1e-4f);
    EXPECT_LT(glm::distance(frame.EulerAngles(), shave->placeHolder->EulerAngles()), 1e-2f);
}

// Brought back at the last step, the autoplayer (which knows only the screen) finishes the
// level; the result scene takes the mark away in the write that moves the level on, so the
// level is counted once and the next step of the game is the hub.
TEST(LevelManagerResumeTest, ResumedAtTheLastStepTheLevelIsPlayedOutAndCountedOnce) {
    Testing::SceneHarness h;
    WriteRecord(kLevel, StepMark{kLevel, kShave});
    const PlayerData before = PlayerData::Load();
    Game::BootOrThrow(h.Runtime());
    Autoplayer* player = Autoplayer::Start(h.Scenes(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "MainGame"; }, 60));
    ASSERT_TRUE(h.StepUntil([&] { return h.Runtime().QuitRequested(); }, 60 * 60 * 2));
    EXPECT_EQ(player->CompletedCycles(), 1);
    const PlayerData after = PlayerData::Load();
    EXPECT_EQ(after.Level, kLevel + 1);
    EXPECT_EQ(after.MaxLevelUnlocked, before.MaxLevelUnlocked + 1);
    EXPECT_EQ(after.CustomerIndex, before.CustomerIndex + 1);
    EXPECT_EQ(after.Balance, before.Balance);
    EXPECT_FALSE(after.ResumeAt.has_value());
    // Only the shave step was played in this run.
    EXPECT_EQ(Count(h.Runtime(), "STEP_BEGINS"), 1);
    EXPECT_EQ(Count(h.Runtime(), "STEP_ENDS", kShave), 0);
}

// A catalogue that changed since the mark was written: it is dropped with a warning and the
// hub opens, the rest of the record as it was.
TEST(LevelManagerResumeTest, AMarkOfALevelOrStepTheGameNoLongerHasIsDroppedAndTheHubOpens) {
    struct Case {
        const char* name;
        int recordLevel;
        StepMark mark;
    };
    const Case cases[] = {
        {"level past the catalogue", kLevel, {99, 1}},
        {"another level than the record's", kLevel, {kLevel - 1, 1}},
        {"step past the level's", kLevel, {kLevel, kSteps}},
        {"negative step", kLevel, {kLevel, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SceneHarness h;
        WriteRecord(c.recordLevel, c.mark);
        Engine::LogCapture log;
        Game::BootOrThrow(h.Runtime());
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 60));
        h.Step(30);
        EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");
        EXPECT_TRUE(log.ContainsPart("is not in the game any more"));
        const PlayerData data = PlayerData::Load();
        EXPECT_FALSE(data.ResumeAt.has_value());
        EXPECT_EQ(data.Level, c.recordLevel);
    }
}

// A level brought back whose content has since been damaged goes back to the hub as any
// unreadable level does, and takes its mark along: the next boot opens the hub.
TEST(LevelManagerResumeTest, AnUnreadableLevelDropsItsMarkAsItGoesBackToTheHub) {
    Testing::TempDir content;
    Testing::CopyShippedContent(content.Path());
    const std::filesystem::path damaged = content.Path() / "Levels/L03/Tuft_Paths.json";
    Testing::WriteText(damaged, Testing::FileText(damaged).substr(0, 100));
    Testing::SceneHarness h;
    WriteRecord(kLevel, StepMark{kLevel, kBrush});
    Game::BootOrThrow(h.Runtime(), {content.Path(), ""});
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "MainGame"; }, 60));
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 600));
    const PlayerData data = PlayerData::Load();
    EXPECT_FALSE(data.ResumeAt.has_value());
    EXPECT_EQ(data.Level, kLevel);
}

// Asked for a scene by name, the game goes there whatever the record marks.
TEST(LevelManagerResumeTest, AnExplicitFirstSceneWinsOverTheMark) {
    Testing::SceneHarness h;
    WriteRecord(kLevel, StepMark{kLevel, kBrush});
    Game::BootOrThrow(h.Runtime(), {{}, "ResultScene"});
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "ResultScene"; }, 60));
}

}  // namespace
