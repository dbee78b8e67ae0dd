/*
 * Checks how the level manager takes a level from its first step to its last, and what the player
 * meets when the level's content cannot be read. The first tests build a small level in code,
 * where RecordingStep writes the calls it gets into the list behind g_events, so the order of
 * calls can be compared as strings. The content tests boot on a temporary copy of the shipped
 * content with one file damaged, then judge the outcome by the log, the current scene and the
 * notice.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/AssetLoader.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/platform/Analytics.h"
#include "game/core/Events.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelFixture.h"
#include "game/ui/Notice.h"
#include "support/ShippedContent.h"

using namespace Kesto;

namespace {

// The steps are created inside the scene by AddComponent, with no way to hand them the test's
// list, so they reach it through this pointer. It has to be set before the level starts, because a
// step writes through it as soon as it initialises.
std::vector<std::string>* g_events = nullptr;

// A step that takes a few frames to initialise and records what the level manager asks.
class RecordingStep : public Steps::StepBase {
public:
    int id = 0;
    // The wait keeps each initialisation open for a tenth of a second. If the manager went on
    // without awaiting it, the list would read "init 1", "init 2" before "ready 1".
    Engine::Task<> Initialize() override {
        g_events->push_back("init " + std::to_string(id));
        co_await Engine::Seconds(0.1);
        g_events->push_back("ready " + std::to_string(id));
    }
    void AutoRun() override {
        g_events->push_back("run " + std::to_string(id));
        StepBase::AutoRun();
    }
};

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }

    // Five steps under the holder plus an inactive sixth that is not part of the level.
    void StartFive(int firstStepIndex = 1) {
        // Start waits until the scene is current, so this callback has run by the time it returns,
        // and the line after it may use likeIt and level.worldSpaceUi. The 4 is the number of
        // indicator dots, one each for steps 1 to 4 when the first step index is 1.
        level.Start(4, [&](Engine::SceneManager&, Engine::SceneObject* holder) {
            for (int i = 0; i < 6; ++i) {
                Engine::SceneObject* o = holder->CreateChild("Step" + std::to_string(i));
                auto* step = o->AddComponent<RecordingStep>();
                step->id = i;
                if (i == 5) o->SetActive(false);
                else steps.push_back(step);
            }
            Engine::SceneObject* fx = holder->Scenes().CreateObject("LikeIt");
            likeIt = fx->AddComponent<Engine::ParticleEffect>();
            likeIt->playOnEnable = true;
            fx->SetActive(false);
        }, firstStepIndex);
        level.worldSpaceUi->likeItFxs.push_back(likeIt);
    }
    // Counts the sent events of this name whose step_index equals stepIndex; an event without that
    // parameter adds nothing. The key is compared first because std::get<int> throws when the
    // value holds another type.
    int Count(const std::string& event, int stepIndex) {
        int n = 0;
        for (auto& e : Engine::Analytics::Of(level.h.Runtime()).Sent()) {
            if (e.name != event) continue;
            for (auto& [k, v] : e.params)
                if (k == "step_index" && std::get<int>(v) == stepIndex) ++n;
        }
        return n;
    }

    std::vector<std::string> events;
    std::vector<RecordingStep*> steps;
    Engine::ParticleEffect* likeIt = nullptr;
    Testing::LevelFixture level;
};

// With a first step index of 1, step 0 is neither initialised nor run, and ends up inactive. Four
// initialisations of 0.1 s take about 0.4 s, well within the second stepped here, and step 1 runs
// only once the last of them is ready.
TEST_F(LevelManagerTest, StepsFromTheFirstIndexInitialiseInOrderThenTheFirstRuns) {
    StartFive();
    level.h.StepSeconds(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"init 1", "ready 1", "init 2", "ready 2", "init 3", "ready 3",
                                                "init 4", "ready 4", "run 1"}));
    EXPECT_EQ(level.manager->StepsList().size(), 5u);  // the inactive sixth is not gathered
    EXPECT_FALSE(steps[0]->Object().ActiveSelf());
    EXPECT_TRUE(steps[1]->Object().ActiveSelf());
    EXPECT_EQ(level.Hud()->StepIndicator()->CurrentIndex(), 0);
    EXPECT_EQ(level.Cameras()->CurrentCamName(), "front_vcam");
}

TEST_F(LevelManagerTest, EachNextStepRunsTheNextAndTheLastEndsTheLevel) {
    StartFive();
    level.h.StepSeconds(1.0);
    for (int i = 1; i <= 3; ++i) {
        steps[i]->Finish();
        level.h.Step();
        EXPECT_FALSE(steps[i]->Object().ActiveSelf());
        EXPECT_TRUE(steps[i + 1]->Object().ActiveSelf());
        // The indicator counts from the first step index, here 1: with step i + 1 running it shows
        // (i + 1) - 1 = i.
        EXPECT_EQ(level.Hud()->StepIndicator()->CurrentIndex(), i);
    }
    steps[4]->Finish();
    level.h.Step();
    EXPECT_EQ(level.Cameras()->CurrentCamName(), "result_vcam");
    EXPECT_FALSE(likeIt->Object().ActiveSelf());
    level.h.StepSeconds(1.0);
    EXPECT_TRUE(likeIt->Object().ActiveSelf());  // like-it 1 s after the end
    // Stops one frame short of the two seconds to catch a load that comes too early. The two
    // frames that follow pass the mark and let the next scene become current.
    level.h.StepSeconds(2.0 - 1.0 / 60);
    EXPECT_EQ(level.h.Scenes().CurrentName(), "Level");
    level.h.Step(2);
    EXPECT_EQ(level.h.Scenes().CurrentName(), "Done");  // 2 s after the like-it

    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Count("STEP_BEGINS", i), 1) << i;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Count("STEP_ENDS", i), 1) << i;
    EXPECT_EQ(Count("STEP_ENDS", 4), 0);
    EXPECT_EQ(Count("STEP_BEGINS", 0), 0);
}

TEST_F(LevelManagerTest, LeavingTheLevelEarlyLeavesNoListenerBehind) {
    StartFive();
    level.h.StepSeconds(1.0);
    auto& bus = Engine::MessageBus::Of(level.h.Runtime());
    EXPECT_EQ(bus.ListenerCount(Events::NEXT_STEP), 1u);
    // LoadNow switches scenes without a frame in between, so the count has to be zero straight
    // after it: the listener must end together with its manager.
    level.h.Scenes().LoadNow("Done");   // no clean-up runs on this way out
    EXPECT_EQ(bus.ListenerCount(Events::NEXT_STEP), 0u);
    bus.Send(Events::NEXT_STEP);        // would reach the destroyed manager otherwise
}

TEST_F(LevelManagerTest, CleanUpEndsTheLevelsOwnListenersOnly) {
    StartFive();
    level.h.StepSeconds(1.0);
    auto& bus = Engine::MessageBus::Of(level.h.Runtime());
    std::vector<std::string> heard;
    // Listeners of other owners, on the level's message and on another.
    Engine::Connection other = bus.Listen(Events::NEXT_STEP, [&](Engine::Message&) { heard.push_back("next"); });
    Engine::Connection closed = bus.Listen(Events::POPUP_CLOSED, [&](Engine::Message&) { heard.push_back("closed"); });
    EXPECT_EQ(bus.ListenerCount(Events::NEXT_STEP), 2u);
    level.manager->CleanUp();
    EXPECT_EQ(bus.ListenerCount(Events::NEXT_STEP), 1u) << "the manager's own listener ends";
    bus.Send(Events::NEXT_STEP);   // would reach the cleaned-up manager otherwise
    bus.Send(Events::POPUP_CLOSED);
    EXPECT_EQ(heard, (std::vector<std::string>{"next", "closed"}));
    EXPECT_EQ(level.Hud()->StepIndicator()->CurrentIndex(), 0);
}

TEST_F(LevelManagerTest, FirstStepIndexAtOrPastTheStepsRunsNothing) {
    // Five active steps have the indices 0 to 4, so 5 is the first index past them. Below, rfind
    // from position 0 matches only at the start of an entry, which makes it a test for the prefix
    // "run".
    StartFive(5);
    level.h.StepSeconds(1.0);
    for (const std::string& e : events) EXPECT_EQ(e.rfind("run", 0), std::string::npos) << e;
}

TEST_F(LevelManagerTest, ThePerfectOutlineKeepsTheProjectionRadiusAtFullOpacity) {
    // Edited before the start because the boot reads the catalogue. The two values differ from
    // each other and from 1, so a mix-up of radius and opacity, or an opacity left as it was,
    // would show.
    Testing::EditJson(level.content.Path() / "Catalogue/levels.json", [](nlohmann::json& j) {
        j["levels"][0]["projectorRadius"] = 3.25;
        j["levels"][0]["projectorOpacity"] = 0.4;
    });
    StartFive();
    level.h.StepSeconds(1.0);
    Engine::Projector* projector = level.manager->Projector();
    level.manager->ShowProjection();
    EXPECT_TRUE(projector->Object().ActiveSelf());
    EXPECT_EQ(projector->Texture(), level.manager->LevelDetail().AlbedoTexture());
    EXPECT_FLOAT_EQ(projector->radius, 3.25f);
    EXPECT_FLOAT_EQ(projector->opacity, 0.4f);
    projector->Object().SetActive(false);  // shown again by the outline
    level.manager->ShowPerfectOutline();
    EXPECT_TRUE(projector->Object().ActiveSelf());
    EXPECT_EQ(projector->Texture(), level.manager->LevelDetail().OutlineTexture());
    EXPECT_FLOAT_EQ(projector->radius, 3.25f);
    EXPECT_FLOAT_EQ(projector->opacity, 1.f);
}

TEST(LevelRecordTest, ARecordPastTheCatalogueOfALevelPlaysLevelZeroWithAWarning) {
    struct Case { int recorded; const char* folder; bool warned; };
    // The catalogue has three levels, so 2 is the last valid index and plays L03. A record of 3,
    // the first past the end, or of 7 is brought back to level 0, whose folder is L01.
    const Case cases[] = {{2, "L03", false}, {3, "L01", true}, {7, "L01", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        std::vector<std::string> events;
        g_events = &events;
        Testing::LevelFixture level(3);
        // The record is written before Start, which boots the game, since the boot is what repairs
        // it. The log capture has to be open by then for the same reason.
        PlayerData data = PlayerData::Load();
        data.Level = c.recorded;
        data.MaxLevelUnlocked = 3;
        data.Save(false);
        Engine::LogCapture log;
        level.Start(1, [](Engine::SceneManager&, Engine::SceneObject* holder) {
            holder->CreateChild("Step")->AddComponent<RecordingStep>();
        }, 0);
        level.h.StepSeconds(0.5);
        EXPECT_EQ(level.manager->LevelDetail().FolderName(), c.folder);
        // The boot's repair brings the record into the catalogue and says so.
        EXPECT_EQ(log.ContainsPart(fmt::format("Level {0} -> 0", c.recorded)), c.warned);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "run 0");  // the level plays
        g_events = nullptr;
    }
}

TEST_F(LevelManagerTest, CleanUpDestroysTheCopiesOfLoadedLevelAssets) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the level starts. It creates no folder: L01 has to be there from the fixture.
    std::ofstream(level.content.Path() / "Levels/L01/Thing.json")
        << R"({"name": "Thing", "children": [{"name": "Part"}]})";
    StartFive();
    level.h.StepSeconds(1.0);
    // Both loads are under way before either has finished, and each must still hand out a copy of
    // its own, which leaves the clean-up two copies to destroy.
    Engine::Task<Engine::SceneObject*> a = level.manager->LoadLevelAsset("Thing");
    Engine::Task<Engine::SceneObject*> b = level.manager->LoadLevelAsset("Thing");
    ASSERT_TRUE(level.h.StepUntil([&] { return a.IsDone() && b.IsDone(); }, 60));
    ASSERT_NE(a.Result(), b.Result());
    EXPECT_EQ(a.Result()->Name(), "Thing");
    EXPECT_NE(level.h.Scenes().Find("Thing/Part"), nullptr);
    level.manager->CleanUp();
    level.h.Step();
    EXPECT_EQ(level.h.Scenes().Find("Thing"), nullptr);
    EXPECT_EQ(level.h.Scenes().Find("Part"), nullptr);
    // Another copy after the clean-up is the only one.
    Engine::Task<Engine::SceneObject*> c = level.manager->LoadLevelAsset("Thing");
    ASSERT_TRUE(level.h.StepUntil([&] { return c.IsDone(); }, 60));
    level.h.Step();
    EXPECT_EQ(level.h.Scenes().Find("Thing"), c.Result());
}

TEST(LevelTutorialTest, NeedTutorialOnlyOnTheVeryFirstLevel) {
    struct Case { int levels; int completions; bool expected; };
    // With three levels, one completion ends the need for the tutorial, and completing all three
    // does not bring it back. With a single level it is still needed after four completions.
    const Case cases[] = {{3, 0, true}, {3, 1, false}, {3, 3, false}, {1, 0, true}, {1, 1, true}, {1, 4, true}};
    for (const Case& c : cases) {
        Testing::SceneHarness h;
        for (int i = 0; i < c.completions; ++i) PlayerData::Load().LevelComplete(c.levels);
        EXPECT_EQ(LevelManager::isNeedTutorial(), c.expected) << c.levels << " levels, " << c.completions << " done";
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(LevelManagerContentTest, AnUnreadableLevelTellsThePlayerAndGoesBackToTheHubWithTheRecordUnchanged) {
    struct Case { const char* name; std::function<std::string(const std::string&)> damage; const char* problem; };
    // Each damage function gets the file's text and returns what is written in its place. The
    // number 1e400 lies beyond the largest double, about 1.8e308, so the parser refuses it. The
    // last case stays valid JSON, and its problem shows only when the picture path is used.
    const Case cases[] = {
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }, "not valid JSON"},
        {"a number out of range", [](const std::string&) { return std::string("1e400"); }, "not valid JSON"},
        {"nested too deep", [](const std::string&) { return std::string(5000, '[') + std::string(5000, ']'); },
         "nested deeper"},
        {"a picture path naming a folder",
         [](const std::string& t) {
             nlohmann::json j = nlohmann::json::parse(t);
             j["components"] = {{{"type", "UiImage"}, {"texture", "Levels/"}}};
             return j.dump();
         },
         "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir content;
        Testing::CopyShippedContent(content.Path());
        const fs::path damaged = content.Path() / "Levels/L01/Draw_Paths.json";
        Testing::WriteText(damaged, c.damage(Testing::FileText(damaged)));

        Testing::SceneHarness h;
        // The boot succeeds with the damaged file in place, because a level's templates are read
        // when the level is played. The game therefore reaches MainGame first and turns back from
        // there.
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), "MainGame"});
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "MainGame"; }, 30));
        auto record = [&] {
            return nlohmann::json::parse(Testing::FileText(h.DataDir().Path() / "save.json")).at("player_data");
        };
        const nlohmann::json before = record();
        Engine::LogCapture log;
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 600));

        const auto* notice = UI::Notice::Find(h.Runtime());
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->IsShowing());
        EXPECT_EQ(notice->Text(), LevelManager::kUnreadableLevelText);
        EXPECT_TRUE(log.ContainsPart("Level L01 cannot be played, its content cannot be read: "));
        EXPECT_TRUE(log.ContainsPart("Levels/L01/Draw_Paths.json: "));
        EXPECT_TRUE(log.ContainsPart(c.problem));
        // The read error has to be caught and reported as an unplayable level, not escape from the
        // task that was reading.
        EXPECT_FALSE(log.ContainsPart("Unhandled error in a task"));
        EXPECT_EQ(record(), before);   // the hub may add its badge list beside it
        // The notice goes by itself and play goes on in the hub.
        h.StepSeconds(notice->seconds + 0.1);
        EXPECT_FALSE(notice->IsShowing());
        EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");
    }
}

// Numbers no level can use (a far waypoint, a huge position, paths that would lay more yarn
// than a level holds) are refused when the level's templates are read, naming file and
// field, and the player is back in the hub a few frames later, however big the numbers.
TEST(LevelManagerContentTest, AFarWaypointOrHugePositionRefusesTheLevelNamingFileAndField) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case { const char* name; const char* file; Edit edit; const char* where; };
    nlohmann::json zigzag = nlohmann::json::array();
    // Forty points alternate between -99 and 99, which makes 39 stretches of 198 units, 7722 in
    // all. Each number is within -100 to 100, so only the limit on the total yarn can refuse this
    // path.
    for (int i = 0; i < 40; ++i) zigzag.push_back({i % 2 ? 99.0 : -99.0, 0.0, 0.0});
    // Each edit changes one place in the template, and the expected text names that same place:
    // waypoints[1][0] is the first number of the second waypoint.
    const Case cases[] = {
        {"a waypoint a billion units away", "Tuft_Paths.json",
         [](nlohmann::json& t) { t["children"][0]["components"][0]["waypoints"][1][0] = 1e9; },
         "Levels/L01/Tuft_Paths.json: children[0].components[0].waypoints[1][0]: expected a number from -100 to 100"},
        {"a waypoint at 65536", "Tuft_Paths.json",
         [](nlohmann::json& t) { t["children"][2]["components"][0]["waypoints"][0][1] = 65536.0; },
         "Levels/L01/Tuft_Paths.json: children[2].components[0].waypoints[0][1]: expected a number from -100 to 100"},
        {"a child at 1.8e19", "Draw_Paths.json", [](nlohmann::json& t) { t["children"][0]["position"][0] = 1.8e19; },
         "Levels/L01/Draw_Paths.json: children[0].position[0]: expected a number from -100 to 100"},
        {"a huge scale", "Cutout_Paths.json", [](nlohmann::json& t) { t["scale"] = {1e30, 1, 1}; },
         "Levels/L01/Cutout_Paths.json: scale[0]: expected a number from -100 to 100"},
        {"paths longer than a level's yarn", "Tuft_Paths.json",
         [&zigzag](nlohmann::json& t) { t["children"][1]["components"][0]["waypoints"] = zigzag; },
         "Levels/L01/Tuft_Paths.json: Tuft_c0_01.TweenPath.waypoints: the paths up to here lay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir content;
        Testing::CopyShippedContent(content.Path());
        const fs::path damaged = content.Path() / "Levels/L01" / c.file;
        nlohmann::json t = nlohmann::json::parse(Testing::FileText(damaged));
        c.edit(t);
        Testing::WriteText(damaged, t.dump());

        Testing::SceneHarness h;
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), "MainGame"});
        Engine::LogCapture log;
        // The limit of 120 frames is part of the check: work that grew with the size of the
        // numbers would not be over in time.
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 120));
        EXPECT_TRUE(log.ContainsPart("Level L01 cannot be played, its content cannot be read: "));
        EXPECT_TRUE(log.ContainsPart(c.where));
        const auto* notice = UI::Notice::Find(h.Runtime());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->Text(), LevelManager::kUnreadableLevelText);
    }
}

TEST(LevelManagerContentTest, ADamagedPoolTemplateStopsTheBootNotTheTap) {
    for (const char* name : {"YarnPixel", "YarnPixel_COL"}) {
        SCOPED_TRACE(name);
        Testing::TempDir content;
        Testing::CopyShippedContent(content.Path());
        const fs::path damaged = content.Path() / "Templates" / (std::string(name) + ".json");
        const std::string text = Testing::FileText(damaged);
        Testing::WriteText(damaged, text.substr(0, text.size() / 2));
        Testing::SceneHarness h;
        Engine::LogCapture log;
        // The pool templates are read at boot, so Boot itself returns false here, whereas a
        // damaged level file lets it succeed. The capture opens before the call because the
        // message is logged during it.
        EXPECT_FALSE(Kesto::Game::Boot(h.Runtime(), {content.Path(), "MainGame"}));
        EXPECT_TRUE(log.ContainsPart(damaged.generic_string() + ": not valid JSON"));
    }
}

// The level's pictures are read when the level is played, not at boot, and the ones of the
// level played before give their memory back at the end of a frame, beyond a budget of one
// level's pictures: each level shows its own pictures, and so does the first one again.
TEST(LevelPicturesTest, ALevelsPicturesAreReadAfterTheLevelBeforeWasPlayed) {
    std::vector<std::string> events;
    g_events = &events;
    Testing::LevelFixture level(3);
    level.Start(1, [](Engine::SceneManager&, Engine::SceneObject* holder) {
        holder->CreateChild("Step")->AddComponent<RecordingStep>();
    }, 0);
    Engine::ContentReader& reader = Engine::AssetLoader::Of(level.h.Runtime()).Content();
    // Three pictures of 2 x 2 texels at 4 bytes each come to 48 bytes, so the pictures of just one
    // level fit at a time.
    reader.SetPictureBudget(3 * 2 * 2 * 4);   // a level's target, outline and cut-out
    EXPECT_EQ(reader.ResidentPictureBytes(), 0u);
    // Plays the level at index and returns its target picture. The record is saved before LoadNow
    // because the new scene takes its level from it, and the manager is looked up afresh because
    // the scene has been built again.
    auto play = [&](int index) {
        PlayerData data = PlayerData::Load();
        data.Level = index;
        data.Save(false);
        level.h.Scenes().LoadNow("Level");
        level.h.StepSeconds(0.5);
        auto* manager = level.h.Scenes().FindComponent<LevelManager>();
        const MasterData::LevelDetail& detail = manager->LevelDetail();
        EXPECT_EQ(detail.FolderName(), fmt::format("L{0:02}", index + 1));
        // What the steps show: the target (its bottom row is green at the level's shade), the outline, the cut-out.
        EXPECT_EQ(detail.AlbedoTexture()->GetPixel(0, 0), glm::u8vec4(0, 10 + index, 0, 255));
        EXPECT_EQ(detail.OutlineTexture()->GetPixel(1, 1), glm::u8vec4(1, 0, 0, 255));
        EXPECT_EQ(detail.CutoutTexture()->GetPixel(1, 0), glm::u8vec4(0, 2, 0, 255));
        level.h.Step();
        EXPECT_LE(reader.ResidentPictureBytes(), reader.PictureBudget());
        EXPECT_TRUE(detail.AlbedoTexture()->Resident());
        return detail.AlbedoTexture();
    };
    Engine::TexturePtr first = play(0);
    play(1);
    // The pointer held here keeps the texture object but not its pixels, as the second level's
    // pictures need the whole budget.
    EXPECT_FALSE(first->Resident());
    play(2);
    // Going back gives the same texture object with its pixels read in again; play has compared
    // them before it returns.
    EXPECT_EQ(play(0), first);
    g_events = nullptr;
}
