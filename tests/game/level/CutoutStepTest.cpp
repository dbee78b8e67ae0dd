#include <gtest/gtest.h>

#include <iterator>

#include "game/authoring/ToolSkins.h"

#include <cmath>
#include <fstream>

#include "engine/fx/ParticleEffect.h"
#include "game/core/CatalogueFixture.h"
#include "game/level/MainGameAtStep.h"
#include "game/level/steps/CutoutStep.h"

using namespace Kesto;

namespace {

// A cut path with n waypoints, running along the bottom of the rug, 0.2 s per segment.
void WriteCutPath(const std::filesystem::path& content, int waypoints) {
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i < waypoints; ++i) points.push_back({-3.f + 0.5f * static_cast<float>(i), -4.7f, -0.6f});
    std::ofstream(content / "Levels/L01/Cutout_Paths.json")
        << nlohmann::json{{"name", "Cutout_Paths"},
                          {"position", {-3.5, -5.5, -0.6}},
                          {"components", {{{"type", "TweenPath"}, {"waypoints", points},
                                           {"duration", 0.2 * (waypoints + 1)}, {"pathType", "Linear"},
                                           {"autoPlay", false}}}}}
               .dump();
}

// The real level scene from its cutting step, over the test catalogue with a cut path of
// its own; the record may put another scissors skin in use.
struct CutoutLevel {
    explicit CutoutLevel(int waypoints, std::function<void(PlayerData&)> record = {}) {
        Testing::WriteTestCatalogue(content.Path(), 1);
        WriteCutPath(content.Path(), waypoints);
        level = std::make_unique<Testing::MainGameAtStep>("CutoutStep", content.Path(), std::move(record));
        step = level->stepObject->GetComponent<Steps::CutoutStep>();
    }
    Engine::Tween Path() { return step->CutPath()->GetTween(); }
    bool HintShown() { return level->Hud()->tapAndHold->Object().ActiveSelf(); }
    // Held by the step after it began to play (the path waits paused until the frame has turned).
    bool Paused() {
        played = played || Path().IsPlaying();
        return played && Path().IsActive() && !Path().IsPlaying();
    }
    bool played = false;
    void Tap() {
        level->h.Press({540.f, 900.f});
        level->h.Step();
        level->h.Release();
        level->h.Step();
    }

    Testing::TempDir content;
    std::unique_ptr<Testing::MainGameAtStep> level;
    Steps::CutoutStep* step = nullptr;
};

TEST(CutoutStepTest, NineWaypointsGiveTenPointsAndTheBarFillsAtTheLast) {
    CutoutLevel cut(9);
    EXPECT_EQ(cut.step->TotalPoints(), 10);
    EXPECT_TRUE(cut.level->Hud()->StepProgressBar()->Object().ActiveSelf());
    EXPECT_FALSE(cut.level->Hud()->curtain->ActiveSelf());   // no advert in this step
    // The frame turns round in 0.5 s, then the scissors head for the rug.
    WoodFrame* frame = cut.level->Level()->WoodFrame();
    ASSERT_TRUE(cut.level->h.StepUntil([&] { return cut.Paused(); }, 120));
    EXPECT_NEAR(frame->GetTransform().EulerAngles().y, 180.f, 1e-3f);
    EXPECT_TRUE(cut.HintShown());
    EXPECT_FLOAT_EQ(cut.level->Hud()->StepProgressBar()->Percentage(), 0.2f);   // the start and waypoint 1
    EXPECT_FALSE(cut.level->CurrentDotDone());
    cut.level->h.Step(30);
    EXPECT_TRUE(cut.Paused());   // waits for the player

    cut.Tap();
    EXPECT_FALSE(cut.HintShown());
    EXPECT_TRUE(cut.step->kasFx->IsEmitting());
    ASSERT_TRUE(cut.level->h.StepUntil([&] { return !cut.Path().IsActive(); }, 120));
    EXPECT_FLOAT_EQ(cut.level->Hud()->StepProgressBar()->Percentage(), 1.f);
    EXPECT_TRUE(cut.level->CurrentDotDone());
    // The wrap-up, at the end of that frame: frame hidden, the rug cut out.
    cut.level->h.Step();
    EXPECT_FALSE(frame->frame->ActiveSelf());
    EXPECT_TRUE(frame->rugBlackBg->Object().ActiveSelf());
    EXPECT_EQ(frame->rugSurface->GetMaterial()->GetFloat("_GrassCut"), 1.f);
    EXPECT_FALSE(cut.step->model->ActiveSelf());
    EXPECT_FALSE(cut.step->kasFx->IsEmitting());
}

TEST(CutoutStepTest, WithoutWaypointsThereIsNoPauseAndNoHint) {
    CutoutLevel cut(0);
    EXPECT_EQ(cut.step->TotalPoints(), 1);
    bool paused = false, hinted = false;
    const bool ended = cut.level->h.StepUntil([&] {
        paused = paused || cut.Paused();
        hinted = hinted || cut.HintShown();
        return !cut.level->stepObject->ActiveSelf();
    }, 240);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(paused);
    EXPECT_FALSE(hinted);
    EXPECT_EQ(cut.level->Level()->StepIndex(), cut.level->Level()->firstStepIndex + 1);
}

TEST(CutoutStepTest, TwoTapsDuringThePauseResumeOnlyOnce) {
    CutoutLevel cut(4);
    ASSERT_TRUE(cut.level->h.StepUntil([&] { return cut.Paused(); }, 120));
    cut.Tap();
    EXPECT_TRUE(cut.Path().IsPlaying());
    cut.Tap();   // a second toggle would pause the scissors again
    EXPECT_TRUE(cut.Path().IsPlaying());
    EXPECT_TRUE(cut.level->h.StepUntil([&] { return !cut.Path().IsActive(); }, 120));
}

TEST(CutoutStepTest, TheScissorsOfTheItemInUseShowModelZeroOtherwise) {
    struct Case { const char* name; std::vector<Inventory> scissors; int shown; };
    const Case cases[] = {
        {"item 2 in use", {{0, "SCISSORS", "LEVEL", false, ""}, {2, "SCISSORS", "LEVEL", true, ""}}, 2},
        {"item 1 in use", {{1, "SCISSORS", "LEVEL", true, ""}}, 1},
        {"none in use", {{1, "SCISSORS", "LEVEL", false, ""}}, 0},
        {"index beyond the models", {{7, "SCISSORS", "LEVEL", true, ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutoutLevel cut(2, [&](PlayerData& d) {
            std::erase_if(d.Inventories, [](const Inventory& e) { return e.Type == "SCISSORS"; });
            for (const Inventory& e : c.scissors) d.Inventories.push_back(e);
        });
        ASSERT_EQ(cut.step->scissorsModels.size(), std::size(Kesto::ToolSkins::kScissors)) << "one model per skin";
        for (size_t i = 0; i < std::size(Kesto::ToolSkins::kScissors); ++i)
            EXPECT_EQ(cut.step->scissorsModels[i]->ActiveSelf(), int(i) == c.shown) << i;
        // The holder rides the loaded path.
        EXPECT_EQ(cut.step->model->Parent(), &cut.step->CutPath()->Object());
        EXPECT_TRUE(cut.step->model->ActiveInHierarchy());
    }
}

}  // namespace
