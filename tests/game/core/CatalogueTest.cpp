/*
 * Feeds catalogue folders to GameContent and checks the outcome for good, broken and damaged JSON.
 * A ContentReader is opened on a folder and passed to Load, which fills the levels, rewards,
 * sounds and tool settings that the tests then read. GameContent is reached through a harness's
 * runtime, so the harness has to exist before the load. The failure tests start from the valid
 * fixture set and damage one file at a time, so that a report can be tied to that file. A broken
 * field must stop the load with a ContentError, while an unreadable picture or clip must cost only
 * a warning.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "engine/assets/ContentReader.h"
#include "engine/core/Log.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/Events.h"
#include "game/core/GameContent.h"
#include "support/MutantRun.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using namespace Kesto;
using Engine::ContentError;
using Engine::ContentReader;
using nlohmann::json;
namespace fs = std::filesystem;

TEST(CatalogueTest, ShippedCataloguesReadWithEverythingTheyName) {
    Testing::SceneHarness h;
    ContentReader reader(KESTO_SOURCE_CONTENT);
    auto& content = GameContent::Of(h.Runtime());
    // The checks below dereference what Load fills, so a throw has to end the test here.
    ASSERT_NO_THROW(content.Load(reader));
    ASSERT_GE(content.levels->Entries().size(), 3u);
    for (const auto& level : content.levels->Entries()) {
        SCOPED_TRACE(level.FolderName());
        EXPECT_TRUE(level.AlbedoTexture());
        EXPECT_TRUE(level.RugMaterial());
        EXPECT_FALSE(level.Colors().empty());
        // Asks only whether the tufting template exists at the path built from the level's folder;
        // the template itself is not parsed here.
        EXPECT_TRUE(reader.Exists(content.levels->AssetPath(level.FolderName(), "Tuft_Paths")));
    }
    // The retention conditions are collected in file order and sorted, so the rewards may be
    // listed in any order. The comparison with 0 to 6 then demands one reward for each value: a
    // gap, a duplicate or an eighth entry fails it.
    std::vector<int> days;
    for (const auto& r : content.rewards->Entries())
        if (r.ConditionType() == RewardItem::ConditionTypes::RETENTION) days.push_back(r.Condition());
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Walks the sound table's own field list through member pointers, so a sound added to that
    // list is checked for a clip without a change here.
    for (const auto& f : MasterData::SeAndBgmMasterData::Fields()) EXPECT_TRUE(((*content.sounds).*(f.member)).clip) << f.name;
    EXPECT_EQ(content.sounds->MainBgm().playOptions.track, Engine::SoundTrack::Music);
    EXPECT_TRUE(content.tuftGun->PixelMaterial());
}

TEST(CatalogueTest, FixtureReadsWithAuthoredValuesAndDefaults) {
    Testing::TempDir dir;
    Testing::WriteTestCatalogue(dir.Path());
    Testing::SceneHarness h;
    ContentReader reader(dir.Path());
    auto& c = GameContent::Of(h.Runtime());
    c.Load(reader);
    // Index 1 is the second level, L02. The values expected below mirror what WriteTestCatalogue
    // writes or the defaults for what it omits, so a change to the fixture has to be matched here.
    const auto& l = c.levels->Entries().at(1);
    EXPECT_EQ(l.FolderName(), "L02");
    EXPECT_TRUE(l.SkipPixelsHolders());
    EXPECT_FLOAT_EQ(l.ProjectorRadius(), 4.5f);
    EXPECT_FLOAT_EQ(l.ProjectorOpacity(), 0.6f);
    EXPECT_FALSE(l.PerfectCutoutTexture());
    EXPECT_EQ(l.Colors().at(1), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(l.GlueColor(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(l.RugMaterial()->Name(), "Rug");
    EXPECT_EQ(l.AlbedoTexture()->GetPixel(0, 0), glm::u8vec4(0, 11, 0, 255));  // bottom row first
    EXPECT_EQ(c.levels->PerfectCutout()->Name(), "PerfectCutout");
    EXPECT_EQ(c.rewards->OfType(Item::Types::GUN).size(), 3u);
    EXPECT_EQ(c.sounds->ShaverSfx().playOptions.id, "shaver");
    EXPECT_FLOAT_EQ(c.sounds->ShaverSfx().playOptions.volume, 0.7f);
    EXPECT_TRUE(c.sounds->ShaverSfx().playOptions.loop);
    EXPECT_EQ(c.sounds->ButtonSfx().playOptions.track, Engine::SoundTrack::Master);
    EXPECT_FLOAT_EQ(c.tuftGun->PaintInterval(), 0.05f);
    EXPECT_EQ(c.tuftGun->ColorParameterName(), "_BaseColor");
    EXPECT_EQ(c.tuftGun->DelayFrames(), 10);
    EXPECT_FLOAT_EQ(c.penLikeDraggable->DropAnimLength(), 0.15f);
}

// Applies one edit to an otherwise valid set, so the error raised can only come from that edit.
// The report must carry the path of the edited file and the exact field.
TEST(CatalogueTest, BadCataloguesNameTheFileAndTheField) {
    struct Case {
        std::string file;
        std::function<void(json&)> edit;
        std::string field;
    };
    // Field paths count array entries from 0, and their depth depends on the fault. A colour
    // replaced by the numbers 1, 2, 3 is reported at its second number, as levels[1].colors[0][1],
    // whereas a pixelScale with two numbers, or with a zero among three, is reported as the whole
    // field. A missing key is reported under the path it would have had.
    const Case cases[] = {
        {"levels.json", [](json& j) { j["levels"][0].erase("colors"); }, "levels[0].colors"},
        {"levels.json", [](json& j) { j["levels"][1]["colors"][0] = {1, 2, 3}; }, "levels[1].colors[0][1]"},
        {"levels.json", [](json& j) { j["levels"][0]["rugMaterial"] = "NoSuchMaterial"; }, "levels[0].rugMaterial"},
        {"levels.json", [](json& j) { j["levels"][0]["reward"].erase("thumbnail"); }, "levels[0].reward.thumbnail"},
        {"levels.json", [](json& j) { j["levels"] = json::array(); }, "levels"},
        {"levels.json", [](json& j) { j["assetPathFormat"] = "Levels/{0}/{2}"; }, "assetPathFormat"},
        {"rewards.json", [](json& j) { j["rewards"][3]["type"] = "GUNS"; }, "rewards[3].type"},
        {"rewards.json", [](json& j) { j["rewards"][0]["condition"] = "two"; }, "rewards[0].condition"},
        {"rewards.json", [](json& j) { j["rewards"][1].erase("conditionType"); }, "rewards[1].conditionType"},
        {"sounds.json", [](json& j) { j.erase("cutoutSfx"); }, "cutoutSfx"},
        {"sounds.json", [](json& j) { j["mainBgm"]["track"] = "radio"; }, "mainBgm.track"},
        {"sounds.json", [](json& j) { j["likeItSfx"]["volume"] = 2; }, "likeItSfx.volume"},
        {"tools.json", [](json& j) { j["tuftGun"]["pixelScale"] = {1, 2}; }, "tuftGun.pixelScale"},
        {"tools.json", [](json& j) { j.erase("tuftGun"); }, "tuftGun"},
        {"tools.json", [](json& j) { j["tuftGun"]["paintInterval"] = 0; }, "tuftGun.paintInterval"},
        {"tools.json", [](json& j) { j["tuftGun"]["pixelScale"] = {0.1, 0, 0.1}; }, "tuftGun.pixelScale"},
        {"levels.json", [](json& j) { j["levels"][1]["folder"] = "../L02"; }, "levels[1].folder"},
        {"levels.json", [](json& j) { j["levels"][1]["folder"] = "L 02"; }, "levels[1].folder"},
        {"settings.json", [](json& j) { j["privacyPolicyUrl"] = "http://kesto.example/privacy"; }, "privacyPolicyUrl"},
        {"settings.json", [](json& j) { j["termsOfUseUrl"] = "https://kesto.example/terms of use"; }, "termsOfUseUrl"},
        {"settings.json", [](json& j) { j.erase("termsOfUseUrl"); }, "termsOfUseUrl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.field);
        // Folder, harness and reader are made anew for each case, so one case's edit cannot reach
        // the next.
        Testing::TempDir dir;
        Testing::WriteTestCatalogue(dir.Path());
        Testing::EditJson(dir.Path() / "Catalogue" / c.file, c.edit);
        Testing::SceneHarness h;
        ContentReader reader(dir.Path());
        auto& content = GameContent::Of(h.Runtime());
        // Caught by hand because the file and field inside the exception are compared. ADD_FAILURE
        // does not end the test, so the remaining cases still run when one loads without an error.
        try {
            content.Load(reader);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // The error gives its path with forward slashes, hence generic_string on the expected
            // side.
            EXPECT_EQ(e.File(), (dir.Path() / "Catalogue" / c.file).generic_string()) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
        // A refused load must not leave the content marked as loaded.
        EXPECT_FALSE(content.Loaded());
    }
}

// A picture or clip that cannot be read (missing, or a path out of the content folder, which
// is never opened) costs only itself: one warning naming the file and the field, and the
// catalogues load with a plain picture or a silent sound in its place.
TEST(CatalogueTest, AnUnreadablePictureOrClipIsOneWarningNamingTheFileAndTheField) {
    struct Case {
        std::string file;
        std::function<void(json&)> edit;
        std::string field;
        std::string problem;
    };
    // The last column is a part of the warning that tells the causes apart: a file that is not
    // there, or a path that climbs out with "..".
    const Case cases[] = {
        {"levels.json", [](json& j) { j["levels"][2]["outlineTex"] = "Levels/L03/none.png"; }, "levels[2].outlineTex", "file not found"},
        {"levels.json", [](json& j) { j["levels"][0]["outlineTex"] = "../outside.png"; }, "levels[0].outlineTex", "may not contain \"..\""},
        {"sounds.json", [](json& j) { j["buttonSfx"]["clip"] = "Sounds/missing.wav"; }, "buttonSfx.clip", "file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.field);
        Testing::TempDir dir;
        Testing::WriteTestCatalogue(dir.Path());
        Testing::EditJson(dir.Path() / "Catalogue" / c.file, c.edit);
        Testing::SceneHarness h;
        ContentReader reader(dir.Path());
        auto& content = GameContent::Of(h.Runtime());
        // The capture has to start before Load, since the warning is logged during it.
        Engine::LogCapture log;
        content.Load(reader);
        EXPECT_TRUE(content.Loaded());
        ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        // The warning begins with file, field and "cannot read the ", joined by colons; what
        // follows depends on the kind of asset.
        EXPECT_TRUE(log.ContainsPart((dir.Path() / "Catalogue" / c.file).generic_string() + ": " + c.field + ": cannot read the "));
        EXPECT_TRUE(log.ContainsPart(c.problem));
    }
}

// Entry 2 starts as a GUN reward for 99 GOLD and must come out as ART for LEVEL 2, its own index.
// Entries 0 and 1 start from defaults and must follow the same rule.
TEST(CatalogueTest, InitializeMakesEveryRewardTheLevelsArtItem) {
    MasterData::LevelDetailMasterData m;
    m.entries.resize(3);
    m.entries[2].reward.Type(Item::Types::GUN);
    m.entries[2].reward.ConditionType(RewardItem::ConditionTypes::GOLD);
    m.entries[2].reward.Condition(99);
    m.entries[2].reward.ConditionDescriptionFormat("x");
    m.entries[2].reward.amountToGive = 7;
    // The second pass shows that Initialize can be repeated without changing the result.
    for (int pass = 0; pass < 2; ++pass) {
        m.Initialize();
        for (int i = 0; i < 3; ++i) {
            const auto& r = m.Entries()[size_t(i)].Reward();
            EXPECT_EQ(r.Type(), Item::Types::ART);
            EXPECT_EQ(r.Condition(), i);
            EXPECT_EQ(r.ConditionType(), RewardItem::ConditionTypes::LEVEL);
            EXPECT_EQ(r.ConditionDescriptionFormat(), "Lv - {0}");
        }
        // The amount is the one authored value set here that Initialize must keep.
        EXPECT_EQ(m.Entries()[2].Reward().AmountToGive(), 7);
    }
    // The format string is known only at run time, so fmt needs fmt::runtime to accept it.
    EXPECT_EQ(fmt::format(fmt::runtime(m.Entries()[2].Reward().ConditionDescriptionFormat()), 3), "Lv - 3");
}

TEST(CatalogueTest, AddressAndTextForms) {
    // No catalogue is loaded, so this path comes from the default format.
    MasterData::LevelDetailMasterData m;
    EXPECT_EQ(m.AssetPath("L07", "Paths"), "Levels/L07/Paths.json");
    struct Case { Item::Types type; const char* name; };
    const Case types[] = {{Item::Types::GOLD, "GOLD"},         {Item::Types::ART, "ART"},
                          {Item::Types::GUN, "GUN"},           {Item::Types::SCISSORS, "SCISSORS"},
                          {Item::Types::SHAVER, "SHAVER"},     {Item::Types::TABLE, "TABLE"},
                          {Item::Types::INTERIOR, "INTERIOR"}, {Item::Types::EXTERIOR, "EXTERIOR"}};
    // Each type's name must survive formatting and parsing, and also ends its slot event: GUN
    // gives on_slot_GUN.
    for (const auto& c : types) {
        EXPECT_EQ(fmt::format("{0}", c.type), c.name);
        EXPECT_EQ(ParseItemType(c.name), c.type);
        EXPECT_EQ(Events::OnSlot(c.type), std::string("on_slot_") + c.name);
    }
    EXPECT_EQ(fmt::format("{0}", RewardItem::ConditionTypes::RETENTION), "RETENTION");
    EXPECT_EQ(ParseConditionType("LEVEL"), RewardItem::ConditionTypes::LEVEL);
    // Names are case-sensitive; an unknown one gives an empty result instead of an exception.
    EXPECT_FALSE(ParseItemType("gun"));
}

// 1,000 damaged level catalogues and 1,000 of the other three: each reads or is refused with
// a ContentError naming the file, never a crash, a hang or another exception.
TEST(CatalogueTest, MutatedCataloguesAreReadOrRefusedCleanly) {
    Testing::TempDir root;
    Testing::WriteTestCatalogue(root.Path(), 3);
    struct Catalogue { const char* file; int count; std::function<void(Engine::ContentReader&)> read; };
    // The last three counts, 334 + 333 + 333, make up the second thousand.
    const Catalogue catalogues[] = {
        {Kesto::GameContent::kLevelsFile, 1000, [](Engine::ContentReader& r) { Kesto::GameContent::ReadLevels(r); }},
        {Kesto::GameContent::kRewardsFile, 334, [](Engine::ContentReader& r) { Kesto::GameContent::ReadRewards(r); }},
        {Kesto::GameContent::kSoundsFile, 333, [](Engine::ContentReader& r) { Kesto::GameContent::ReadSounds(r); }},
        {Kesto::GameContent::kToolsFile, 333, [](Engine::ContentReader& r) {
             Kesto::Config::PenLikeDraggableConfig pen;
             Kesto::Config::TuftGunConfig gun;
             Kesto::GameContent::ReadTools(r, pen, gun);
         }},
    };
    for (const auto& c : catalogues) {
        const fs::path file = root.Path() / c.file;
        const std::string good = Testing::FileText(file);
        Testing::Mutator mutator(good, Testing::Mutator::Kind::Text);
        // The callback returns true for a mutant that was read and false for one that was refused.
        // Only ContentError is caught, so any other exception escapes to the runner.
        Testing::RunMutants(c.file, mutator, c.count, [&](const std::string& m) {
            Testing::WriteText(file, m);
            Engine::ContentReader reader(root.Path());
            try {
                c.read(reader);
                return true;
            } catch (const Engine::ContentError& e) {
                EXPECT_NE(std::string(e.what()).find(".json"), std::string::npos) << e.what();
                return false;
            }
        });
        // Puts the valid text back, so the next catalogue is damaged in an otherwise intact
        // folder.
        Testing::WriteText(file, good);
    }
}
