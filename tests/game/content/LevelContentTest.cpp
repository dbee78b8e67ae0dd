// Geometry checks on every shipped level, run on the committed content through the real
// asset layer, the real path tweens and the gun's own punch and reveal rules (the checks
// `make level` runs on a new level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "LevelCheck.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/Game.h"
#include "game/core/GameContent.h"
#include "game/tools/ContentComponents.h"
#include "support/MutantRun.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

namespace {

using ContentGen::LevelCheck;

class LevelContent : public ::testing::Test {
protected:
    void SetUp() override { check_ = std::make_unique<LevelCheck>(KESTO_SOURCE_CONTENT); }

    // Runs one check on every level: each passes, and its measures go to the log.
    void EveryLevel(void (LevelCheck::*run)(int, LevelCheck::Report&), int* holderLevels = nullptr) {
        ASSERT_GT(check_->LevelCount(), 0);
        for (int i = 0; i < check_->LevelCount(); ++i) {
            LevelCheck::Report report;
            ((*check_).*run)(i, report);
            for (const auto& m : report.measures) std::printf("  %s\n", m.c_str());
            std::string failures;
            for (const auto& f : report.failures) failures += "\n  " + f;
            EXPECT_TRUE(report.Passed()) << "level " << i + 1 << failures;
            if (holderLevels && report.holders > 0) ++*holderLevels;
        }
    }

    std::unique_ptr<LevelCheck> check_;
};

TEST_F(LevelContent, ShipsTwelveLevelsWithRevealsLate) {
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    auto levels = Kesto::GameContent::ReadLevels(reader);
    ASSERT_GE(levels->Entries().size(), 12u);
    int revealsLate = 0;
    size_t maxColors = 0;
    for (size_t i = 0; i < levels->Entries().size(); ++i) {
        const auto& d = levels->Entries()[i];
        if (!d.SkipPixelsHolders() && i >= 6) ++revealsLate;
        maxColors = std::max(maxColors, d.Colors().size());
        if (i < 2) {
            EXPECT_LE(d.Colors().size(), 2u) << "early levels stay simple";
        }
    }
    EXPECT_GE(revealsLate, 2);
    EXPECT_EQ(maxColors, 6u);
}

// Punching at 60 frames a second along each tufting path, as the gun does, covers each colour
// area of the picture and spills little outside it; holder pixels cover the holder colours.
TEST_F(LevelContent, TuftingCoversEveryColourArea) { EveryLevel(&LevelCheck::Coverage); }

// The scissors: played through the real path tween from the start, they pause at waypoint 1
// on the edge of the turned rug, then run all the way round just outside it and end there.
TEST_F(LevelContent, CutPathRunsJustOutsideTheTurnedRug) { EveryLevel(&LevelCheck::CutPath); }

// Holders stand in the cloth's turn; their pixels are direct children, one exact x per
// column, rows ascending in local z below the row step, each colour on one shared material.
// Run through the reveal's adjacency rule, the gun glides exactly where a column changes.
TEST_F(LevelContent, HolderRevealGlidesOnlyBetweenColumns) {
    int holderLevels = 0;
    EveryLevel(&LevelCheck::HolderReveal, &holderLevels);
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    auto levels = Kesto::GameContent::ReadLevels(reader);
    int revealLevels = 0;
    for (const auto& d : levels->Entries()) revealLevels += !d.SkipPixelsHolders();
    EXPECT_GE(holderLevels, 4);
    EXPECT_GE(revealLevels, 4);
}

// The outline: closed contours of the silhouette on the cloth, at one z, each path object
// standing at its start, evenly spaced points, drawn at a comfortable speed.
TEST_F(LevelContent, OutlineFollowsTheRugEdge) { EveryLevel(&LevelCheck::Outline); }

}  // namespace

// The level manager's way of reading a level template (load, build, check the colour
// indices) takes 1,000 damaged copies of the shipped ones: each is built or refused with a
// ContentError naming the file, never a crash, a hang or another exception.
TEST(LevelTemplateHostileInput, MutatedTemplatesAreBuiltOrRefusedCleanly) {
    Testing::TempDir content;
    Testing::CopyShippedContent(content.Path());
    Testing::SceneHarness h;
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    Kesto::Game::RegisterComponents(loader.Registry());
    loader.SetContent(std::make_shared<Engine::ContentReader>(content.Path()));
    Engine::SceneObject* holder = nullptr;
    h.Build("Hostile", [&](Engine::SceneManager& s) {
        holder = s.CreateObject("Holder");
        holder->SetActive(false);
    });
    const int colors = static_cast<int>(Kesto::GameContent::ReadLevels(loader.Content())->Entries()[0].Colors().size());
    for (const char* name : {"Draw_Paths", "Tuft_Paths", "Cutout_Paths"}) {
        const std::string file = std::string("Levels/L01/") + name + ".json";
        Testing::Mutator mutator(Testing::FileText(content.Path() / file), Testing::Mutator::Kind::Text);
        Testing::RunMutants(std::string("level template ") + name, mutator, 1000 / 3 + (name[0] == 'D'), [&](const std::string& m) {
            Testing::WriteText(content.Path() / file, m);
            loader.ClearCache();
            try {
                auto tpl = loader.TemplateNow(file);
                Engine::SceneObject* root = tpl->Instantiate(h.Scenes(), holder, loader.Registry(), &loader.Content());
                Kesto::CheckColorIndices(*root, colors, file);
                root->Destroy();
                return true;
            } catch (const Engine::ContentError& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
                return false;
            }
        });
        h.Step();
    }
}
