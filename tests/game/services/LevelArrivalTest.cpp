// A page's first visit: a level's own files (its pictures and paths) arrive after the hub's
// first frame. The shipped game boots on a copy of its content with the first level's files
// held back, and is played as a player would while they are away and once they are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/ui/UiButton.h"
#include "game/Game.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/services/LevelContent.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"
#include "support/SceneHarness.h"
#include "support/UiTap.h"

namespace fs = std::filesystem;
using namespace Kesto;

namespace {

// The shipped content with the first level's own files and the tools' sounds moved aside:
// what the page's boot package holds (the level's materials and target picture stay, and so
// does the hub's button click).
class HeldBackLevel {
public:
    HeldBackLevel() {
        content_ = folder_.Path() / "content";
        fs::copy(Engine::ContentReader::DefaultRoot(), content_, fs::copy_options::recursive);
        fs::create_directories(folder_.Path() / "away" / "Levels" / "L01");
        fs::create_directories(folder_.Path() / "away" / "Sounds");
        for (const auto& entry : fs::directory_iterator(content_ / "Levels" / "L01")) {
            const std::string name = entry.path().filename().string();
            if (name != "target.png" && !name.ends_with(".mat.json")) level_.push_back("Levels/L01/" + name);
        }
        for (const auto& entry : fs::directory_iterator(content_ / "Sounds")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".wav") && name != "button_click.wav") effects_.push_back("Sounds/" + name);
        }
        for (const auto* files : {&level_, &effects_})
            for (const auto& file : *files) fs::rename(content_ / file, folder_.Path() / "away" / file);
    }
    GameOptions Options() const {
        GameOptions options;
        options.contentRoot = content_;
        options.laterContent = level_;
        options.laterContent.insert(options.laterContent.end(), effects_.begin(), effects_.end());
        return options;
    }
    void LevelArrives() { Arrive(level_); }
    void EffectsArrive() { Arrive(effects_); }

private:
    void Arrive(const std::vector<std::string>& files) {
        for (const auto& file : files) fs::rename(folder_.Path() / "away" / file, content_ / file);
    }
    Testing::TempDir folder_;
    fs::path content_;
    std::vector<std::string> level_;
    std::vector<std::string> effects_;
};

}  // namespace

// The start tapped before the level is there: the hub stays, its start button waits and the
// wait is named for the page; the level opens by itself in the frame its files and the
// tools' sounds are there, with the pictures and clips the boot could not read.
TEST(LevelArrival, TheHubsStartWaitsForTheLevelThenOpensIt) {
    HeldBackLevel level;
    Testing::SceneHarness h;
    Game::BootOrThrow(h.Runtime(), level.Options());
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 30));
    const auto& detail = GameDirector::Instance()->LevelDetails()[0];
    EXPECT_EQ(detail.OutlineTexture(), nullptr);
    EXPECT_FALSE(LevelContent::Of(h.Runtime()).Arrived(0));
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Missing(0), "L01");
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Missing(1), LevelContent::kEffects) << "the second level has its files";
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Next(), "L01");
    h.StepSeconds(2.0);   // the greeting, then the daily bonus of a first day
    auto* popups = h.Scenes().Find("PopupsHolder")->GetComponent<UI::PopupsHolder>();
    ASSERT_NE(popups->currentPopup(), nullptr);
    popups->currentPopup()->Hide();
    h.Step(2);

    Engine::SceneObject* start = h.Scenes().Find("StartButton");
    Testing::Tap(h, *start);
    h.StepSeconds(1.0);
    EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Waiting(), "L01");
    EXPECT_FALSE(start->GetComponent<Engine::UiButton>()->Interactable());

    // The level's files alone are not enough: the level scene's sounds come too.
    level.LevelArrives();
    h.Step(3);
    EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Waiting(), LevelContent::kEffects);
    EXPECT_EQ(GameDirector::Instance()->SeAndBgm()->TuftPunchSfx().clip, nullptr);

    level.EffectsArrive();
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "MainGame"; }, 5));
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Waiting(), "");
    EXPECT_NE(GameDirector::Instance()->SeAndBgm()->TuftPunchSfx().clip, nullptr);
    EXPECT_NE(GameDirector::Instance()->SeAndBgm()->TuftingSfx().clip, nullptr);
    EXPECT_NE(detail.OutlineTexture(), nullptr);
    EXPECT_NE(detail.CutoutTexture(), nullptr);
    EXPECT_NE(detail.PerfectCutoutTexture(), nullptr);
    EXPECT_GT(detail.OutlineTexture()->Width(), 1);   // the picture itself, not the grey stand-in
}

// A boot that resumes a level left half done waits for the level in the intro, never
// showing the hub, and then goes straight into the marked step.
TEST(LevelArrival, AResumeWaitsForTheLevelThenGoesStraightIntoItsStep) {
    HeldBackLevel level;
    Testing::SceneHarness h;
    PlayerData data = PlayerData::Load();
    data.ResumeAt = StepMark{0, 1};
    data.Save(false);
    Game::BootOrThrow(h.Runtime(), level.Options());
    h.StepSeconds(1.0);
    const std::string waitingIn = h.Scenes().CurrentName();
    EXPECT_NE(waitingIn, "OrderScene");
    EXPECT_NE(waitingIn, "MainGame");
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Waiting(), "L01");
    ASSERT_TRUE(PlayerData::Load().ResumeAt.has_value()) << "the mark stays while the level is on its way";

    level.LevelArrives();
    level.EffectsArrive();
    bool sawHub = false;
    ASSERT_TRUE(h.StepUntil([&] {
        sawHub = sawHub || h.Scenes().CurrentName() == "OrderScene";
        return h.Scenes().CurrentName() == "MainGame";
    }, 5));
    EXPECT_FALSE(sawHub);
    EXPECT_EQ(LevelContent::Of(h.Runtime()).Waiting(), "");
    h.StepSeconds(1.0);
    ASSERT_TRUE(PlayerData::Load().ResumeAt.has_value());
    EXPECT_EQ(PlayerData::Load().ResumeAt->Step, 1) << "the marked step runs";
}
