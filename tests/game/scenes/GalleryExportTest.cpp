/*
 * Checks the gallery export at two levels: which levels a player record counts as finished, and
 * what a whole run writes, reports and leaves alone. Each run gets an output folder, a data folder
 * with the save file and a content folder with the catalogue, all temporary apart from the bad
 * folders tried on purpose. The outcome carries an exit code, an error text and the written paths,
 * and the tests compare these with the files on disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <stb_image.h>

#include "game/core/CatalogueFixture.h"
#include "game/core/PlayerData.h"
#include "game/scenes/GalleryExport.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using namespace Kesto;
namespace fs = std::filesystem;

namespace {

void WriteRecord(const fs::path& data, int level, int maxLevelUnlocked) {
    PlayerData record;
    record.Level = level;
    record.MaxLevelUnlocked = maxLevelUnlocked;
    fs::create_directories(data);
    // The stream is a temporary that closes at the end of the statement, so the record is complete
    // on disk before a run reads it. An earlier save file is overwritten.
    std::ofstream(data / "save.json") << nlohmann::json{{PlayerData::kPLAYER_DATA, record}}.dump();
}

}  // namespace

TEST(GalleryExportTest, TheFinishedLevelsAreThoseBeforeTheLevelToPlayOrAllOnceTheCatalogueStartsOver) {
    struct Case {
        int level, max, total;
        int finished;
    };
    // Where level is one short of max, the levels before it are finished: {4, 5, 10} gives 0 to 3.
    // Where it lags further behind, the catalogue has been played through once, so {3, 10, 10}
    // gives all ten.
    const Case cases[] = {
        {0, 1, 10, 0},    // a new player
        {1, 2, 10, 1},    // after the first level
        {4, 5, 10, 4},
        {9, 10, 10, 9},   // the last level is next
        {0, 10, 10, 10},  // the last one done: the catalogue starts over
        {3, 10, 10, 10},  // and goes round again
        {5, 40, 10, 10},  // a record from a bigger catalogue
        {2, 3, 3, 2},
        {0, 0, 10, 0},    // out of range: nothing finished
        {0, 1, 0, 0},     // no levels
    };
    for (const Case& c : cases) {
        PlayerData record;
        record.Level = c.level;
        record.MaxLevelUnlocked = c.max;
        const std::vector<int> got = GalleryExport::FinishedLevels(record, c.total);
        // Stops on a wrong size, since the loop below indexes up to the expected count.
        ASSERT_EQ(int(got.size()), c.finished) << c.level << " " << c.max << " " << c.total;
        for (int i = 0; i < c.finished; ++i) EXPECT_EQ(got[size_t(i)], i);
    }
}

TEST(GalleryExportTest, EveryFinishedRugIsWrittenAndAnotherRunNeverReplacesOne) {
    Testing::TempDir content, data, work;
    Testing::WriteTestCatalogue(content.Path(), 5);
    // Neither folder exists yet, so the run has to make both.
    const fs::path out = work.Path() / "gallery" / "new";

    // A new player: nothing to write, and that is no failure.
    std::vector<std::string> heard;
    GalleryExport::Outcome none = GalleryExport::Run(out, data.Path(), content.Path(), [&](const std::string& p) { heard.push_back(p); });
    EXPECT_EQ(none.exit, 0) << none.error;
    EXPECT_TRUE(none.written.empty());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(fs::is_directory(out));
    EXPECT_FALSE(fs::exists(data.Path() / "save.json"));   // read only: no record made

    // Level 3 with 4 unlocked means levels 0, 1 and 2 are finished; the file names count from one,
    // hence L01 to L03.
    WriteRecord(data.Path(), 3, 4);
    const std::string record = Testing::FileText(data.Path() / "save.json");
    GalleryExport::Outcome three = GalleryExport::Run(out, data.Path(), content.Path(), [&](const std::string& p) { heard.push_back(p); });
    ASSERT_EQ(three.exit, 0) << three.error;
    const std::vector<std::string> want = {(out / "kesto-rug-L01.png").string(), (out / "kesto-rug-L02.png").string(),
                                           (out / "kesto-rug-L03.png").string()};
    EXPECT_EQ(three.written, want);
    EXPECT_EQ(heard, want);
    for (const std::string& file : three.written) {
        int w = 0, h = 0, channels = 0;
        // stbi_info reads the size from the header without decoding the pixels.
        ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &channels)) << file;
        EXPECT_GE(w, 1024);
        EXPECT_EQ(h, w);
    }
    EXPECT_EQ(Testing::FileText(data.Path() / "save.json"), record);

    const GalleryExport::Outcome again = GalleryExport::Run(out, data.Path(), content.Path());
    ASSERT_EQ(again.exit, 0) << again.error;
    EXPECT_EQ(again.written.front(), (out / "kesto-rug-L01-2.png").string());
    // Equal bytes need both runs to draw and encode the rug alike; anything that varies between
    // runs, such as a time stored in the picture, would fail here.
    EXPECT_EQ(Testing::FileText(out / "kesto-rug-L01.png"), Testing::FileText(out / "kesto-rug-L01-2.png"));
}

TEST(GalleryExportTest, ABadFolderOrRecordIsAClearErrorAndWritesNothing) {
    Testing::TempDir content, data, work;
    Testing::WriteTestCatalogue(content.Path(), 3);
    // Two levels are finished, so there is something to write and an empty `written` below means
    // the run held back.
    WriteRecord(data.Path(), 2, 3);
    const fs::path file = work.Path() / "a-file";
    std::ofstream(file) << "x";
    struct Case {
        const char* name;
        fs::path dir;
        std::string error;
    };
    // /proc exists on Linux but takes no new files, even from root, whom a folder with its write
    // permission removed would not stop.
    const Case cases[] = {
        {"a file", file, "cannot write pictures into " + file.string() + ": cannot make the folder"},
        {"beneath a file", file / "sub", "cannot write pictures into " + (file / "sub").string() + ": cannot make the folder"},
        {"a folder that takes no files", "/proc", "cannot write pictures into /proc: cannot write in it"},
        {"no folder", "", "cannot write pictures into : no folder given"},
    };
    for (const Case& c : cases) {
        const GalleryExport::Outcome o = GalleryExport::Run(c.dir, data.Path(), content.Path());
        EXPECT_EQ(o.exit, GalleryExport::kBadFolder) << c.name;
        // rfind from position 0 tests for a prefix, so the error may go on with further detail
        // after the expected text.
        EXPECT_EQ(o.error.rfind(c.error, 0), 0u) << c.name << ": " << o.error;
        EXPECT_TRUE(o.written.empty()) << c.name;
    }

    // A damaged record is not read as a new player's, and it is left as it is.
    Testing::WriteText(data.Path() / "save.json", "{\"player_data\": [");
    const GalleryExport::Outcome damaged = GalleryExport::Run(work.Path() / "out", data.Path(), content.Path());
    EXPECT_EQ(damaged.exit, GalleryExport::kBadRecord);
    EXPECT_EQ(damaged.error.rfind("the save file " + (data.Path() / "save.json").string() + " cannot be read", 0), 0u)
        << damaged.error;
    EXPECT_EQ(Testing::FileText(data.Path() / "save.json"), "{\"player_data\": [");
    // is_empty throws on a missing path, so this also shows that the output folder was made
    // although the record could not be read.
    EXPECT_TRUE(fs::is_empty(work.Path() / "out"));

    // A good record goes back first, so that the missing content folder is the one thing wrong
    // with this run.
    WriteRecord(data.Path(), 2, 3);
    EXPECT_EQ(GalleryExport::Run(work.Path() / "out", data.Path(), work.Path() / "nothing").exit, GalleryExport::kBadContent);
}
