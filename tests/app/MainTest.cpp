// The game's command line as a player meets it: the real binary in a child process,
// its stderr read back from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

namespace fs = std::filesystem;

namespace {

using Game = Testing::GameProcess;
using Testing::FileText;

bool WaitFor(const std::function<bool()>& ready) {
    // Generous: only a game that never gets there waits it out, and a loaded machine is slow.
    for (int i = 0; i < 15000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ready();
}

std::vector<std::string> Args(std::vector<std::string> args, const fs::path& dataDir) {
    args.push_back("--data-dir");
    args.push_back(dataDir.string());
    return args;
}

TEST(MainTest, ADataFolderThatCannotBeUsedStopsBeforePlayWithOneLine) {
    Testing::TempDir work;
    const fs::path file = work.Path() / "a-file";
    std::ofstream(file) << "x";
    struct Case {
        const char* name;
        fs::path dir;
        bool window;
        std::string line;
    };
    const Case cases[] = {
        {"a file", file, false, "kesto: the data folder " + file.string() + " is a file, not a folder"},
        {"a file, windowed", file, true, "kesto: the data folder " + file.string() + " is a file, not a folder"},
        {"beneath a file", file / "sub", false, "kesto: cannot create the data folder " + (file / "sub").string()},
        {"not writable", "/proc", false, "kesto: cannot write in the data folder /proc"},
    };
    for (const Case& c : cases) {
        Game game(work, Args(c.window ? std::vector<std::string>{"--frames", "30"}
                                      : std::vector<std::string>{"--headless", "--frames", "30"},
                             c.dir),
                  c.window);
        EXPECT_EQ(game.Wait(), 3) << c.name;
        const std::string out = game.Output();
        EXPECT_EQ(out.rfind(c.line, 0), 0u) << c.name << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
    }
}

// One game plays on; a second on its folder is refused; SIGTERM ends the first as a quit
// does, with the warning it logged before the signal in its log file.
TEST(MainTest, ASecondGameIsRefusedAndSigtermEndsTheFirstCleanly) {
    Testing::TempDir work, data;
    Game first(work, Args({"--headless", "--screenshot", "ignored.png"}, data.Path()));
    const fs::path save = data.Path() / "save.json";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(save) && !first.Output().empty(); })) << first.Output();

    Game second(work, Args({"--headless", "--frames", "30"}, data.Path()));
    EXPECT_EQ(second.Wait(), 3);
    EXPECT_EQ(second.Output(), "kesto: another game is already running on the data folder " + data.Str() +
                                   " (process " + std::to_string(first.Pid()) +
                                   "); close it first, or choose another folder with --data-dir\n");

    // The hub writes a little after the start: the login bonus opens by itself after the
    // greeting and claims the day. Wait for that claim (a slow build takes its time to get
    // there), then until the file has settled, so what SIGTERM must keep is the last write.
    ASSERT_TRUE(WaitFor([&] {
        const auto j = nlohmann::json::parse(FileText(save), nullptr, false);
        return j.is_object() && j.contains("player_data") && j["player_data"].value("TotalLoginDays", 0) == 1;
    }));
    std::string saved = FileText(save);
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string now = FileText(save);
        const bool settled = now == saved;
        saved = now;
        return settled;
    }));
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(first.Output(), "[warning] --screenshot needs a window; ignored headless\n[info] Stopped by SIGTERM\n");
    EXPECT_TRUE(nlohmann::json::parse(FileText(save)).contains("player_data"));
    EXPECT_EQ(FileText(save), saved);
    EXPECT_FALSE(fs::exists(data.Path() / "save.json.tmp"));

    // The folder is free again once the game has gone.
    Game third(work, Args({"--headless", "--frames", "10"}, data.Path()));
    EXPECT_EQ(third.Wait(), 0) << third.Output();
}

// The issue's two instances: a game on D and one on D/notifications would both write
// D/notifications/save.json. Whichever starts second is refused with one line.
TEST(MainTest, AGameOnAFolderInsideOrAroundOneInUseIsRefused) {
    struct Case { const char* first; const char* second; std::string says; };
    const Case cases[] = {
        {"D", "D/notifications", " is inside "},
        {"D/notifications", "D", "another game is running on "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Testing::TempDir work, data;
        const fs::path first = data.Path() / c.first, second = data.Path() / c.second;
        fs::create_directories(first);
        Game running(work, Args({"--headless"}, first));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(first / "save.json"); })) << running.Output();
        Game refused(work, Args({"--headless", "--frames", "30"}, second));
        EXPECT_EQ(refused.Wait(), 3);
        const std::string out = refused.Output();
        EXPECT_EQ(out.rfind("kesto: ", 0), 0u) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("(process " + std::to_string(running.Pid()) + ")"), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_FALSE(fs::exists(second / "analytics.jsonl"));   // it never played
        running.Signal(SIGTERM);
        EXPECT_EQ(running.Wait(), 0);
    }
}

// A FIFO where the analytics file belongs held the game before its first frame, and no
// signal ended it. Now it plays on without its analytics and says so once.
TEST(MainTest, AFifoInPlaceOfTheAnalyticsFileCostsOneWarningAndTheGamePlays) {
    Testing::TempDir work, data;
    ASSERT_EQ(::mkfifo((data.Path() / "analytics.jsonl").c_str(), 0644), 0);
    Game game(work, Args({"--headless", "--frames", "120"}, data.Path()));
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    EXPECT_EQ(game.Output(), "[warning] analytics: cannot write " + (data.Path() / "analytics.jsonl").string() +
                                 " (is not a regular file); events are dropped\n");
    EXPECT_TRUE(fs::exists(data.Path() / "save.json"));
}

TEST(MainTest, HelpSaysTheEnvironmentsDataFolderWins) {
    Testing::TempDir work;
    Game game(work, {"--help"});
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_NE(game.Output().find("--data-dir DIR      keep the save file and other data in DIR (KESTO_DATA_DIR, when set, wins)"),
              std::string::npos)
        << game.Output();
}

TEST(MainTest, SigintEndsAWindowedGameToo) {
    Testing::TempDir work, data;
    Game game(work, Args({"--window", "270x480"}, data.Path()), true);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data.Path() / "save.json"); })) << game.Output();
    game.Signal(SIGINT);
    EXPECT_EQ(game.Wait(), 0);
    const std::string out = game.Output();
    const std::string last = "[info] Stopped by SIGINT\n";
    EXPECT_TRUE(out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0) << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    // Only the game's own lines: a machine without sound says so once, not in its drivers' words.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind('[', 0), 0u) << out;
}

// A start prints nothing a player need not read; --verbose adds the developers' lines.
TEST(MainTest, AStartIsQuietUnlessVerbose) {
    Testing::TempDir work, data;
    Game quiet(work, Args({"--headless", "--frames", "120"}, data.Path()));
    EXPECT_EQ(quiet.Wait(), 0);
    EXPECT_EQ(quiet.Output(), "");

    Game verbose(work, Args({"--headless", "--frames", "120", "--verbose"}, data.Path()));
    EXPECT_EQ(verbose.Wait(), 0);
    EXPECT_NE(verbose.Output().find("[debug] GameDirector Started!\n"), std::string::npos) << verbose.Output();
}

TEST(MainTest, WindowSizeMustBeWidthByHeight) {
    Testing::TempDir work, data;
    for (const char* bad : {"540", "x960", "540x", "0x960", "540x-1", "63x960", "540x16385", "540x960x2", "axb"}) {
        Game game(work, Args({"--headless", "--window", bad}, data.Path()));
        EXPECT_EQ(game.Wait(), 1) << bad;
        EXPECT_EQ(game.Output(), "kesto: --window needs a size such as 540x960 (64 to 16384 pixels a side)\n") << bad;
    }
}

// The test suite's check of the shipped content, through the command a maintainer runs.
TEST(MainTest, CheckContentReadsEveryFileAndExitsOneOnAProblem) {
    Testing::TempDir work, damaged;
    Game clean(work, {"--check-content"});
    EXPECT_EQ(clean.Wait(), 0) << clean.Output();
    const std::string out = clean.Output();
    std::ifstream catalogue(std::string(KESTO_SOURCE_CONTENT) + "/Catalogue/levels.json");
    const size_t levels = nlohmann::json::parse(catalogue).at("levels").size();
    EXPECT_NE(out.find(": " + std::to_string(levels) + " levels, "), std::string::npos) << out;
    EXPECT_NE(out.find(" files read, no problems\n"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    Testing::CopyShippedContent(damaged.Path());
    const fs::path cut = damaged.Path() / "Levels/L01/Cutout_Paths.json";
    Testing::WriteText(cut, Testing::FileText(cut).substr(0, 40));
    ::setenv("KESTO_CONTENT_DIR", damaged.Str().c_str(), 1);
    Game bad(work, {"--check-content"});
    ::unsetenv("KESTO_CONTENT_DIR");
    EXPECT_EQ(bad.Wait(), 1);
    EXPECT_EQ(bad.Output().rfind(cut.generic_string() + ": not valid JSON (", 0), 0u) << bad.Output();
    EXPECT_NE(bad.Output().find(" files read, 1 problem\n"), std::string::npos) << bad.Output();
}

// A save file that exists but cannot be opened is the player's record: the game stops and
// leaves it as it is instead of starting a new profile over it.
TEST(MainTest, ASaveThatCannotBeOpenedStopsTheGameAndStaysUntouched) {
    struct Case { const char* name; std::function<void(const fs::path&)> make; const char* problem; };
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f, f); }, "is a symbolic link, not a file"},
        {"a link to a record elsewhere", [](const fs::path& f) {
             Testing::WriteText(f.string() + "-elsewhere", "{\"player_data\": {\"Level\": 2}}\n");
             fs::create_symlink(f.string() + "-elsewhere", f);
         }, "is a symbolic link, not a file"},
    };
    for (const Case& c : cases) {
        Testing::TempDir work, data;
        const fs::path save = data.Path() / "save.json";
        c.make(save);
        Game game(work, Args({"--headless", "--frames", "30"}, data.Path()));
        EXPECT_EQ(game.Wait(), 3) << c.name;
        EXPECT_NE(game.Output().find("kesto: the save file " + save.string() + " cannot be opened (" + c.problem +
                                     "); nothing was changed. Check its owner and permissions, then start again.\n"),
                  std::string::npos)
            << c.name << ": " << game.Output();
        std::vector<std::string> files;
        for (auto& e : fs::directory_iterator(data.Path())) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files.back(), fs::exists(save.string() + "-elsewhere") ? "save.json-elsewhere" : "save.json") << c.name;
        EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f == "save.json"; }), 1)
            << c.name;
        if (fs::exists(save.string() + "-elsewhere")) {
            EXPECT_EQ(Testing::FileText(save.string() + "-elsewhere"), "{\"player_data\": {\"Level\": 2}}\n");
        }
    }
}

// --export-gallery needs no window: a picture per finished rug, each path printed, exit 0;
// a folder that cannot take them is one clear line and exit 1.
TEST(MainTest, ExportGalleryPrintsEachPictureItWritesAndRefusesABadFolder) {
    Testing::TempDir work, data;
    const fs::path out = work.Path() / "gallery";
    Game fresh(work, Args({"--export-gallery", out.string()}, data.Path()));
    EXPECT_EQ(fresh.Wait(), 0);
    EXPECT_EQ(fresh.Output(), "");
    EXPECT_TRUE(fs::is_empty(out));

    std::ofstream(data.Path() / "save.json") << R"({"player_data":{"Level":2,"MaxLevelUnlocked":3}})";
    Game two(work, Args({"--export-gallery", out.string()}, data.Path()));
    EXPECT_EQ(two.Wait(), 0);
    EXPECT_EQ(two.Output(), (out / "kesto-rug-L01.png").string() + "\n" + (out / "kesto-rug-L02.png").string() + "\n");
    EXPECT_TRUE(fs::file_size(out / "kesto-rug-L02.png") > 1000);

    const fs::path file = work.Path() / "a-file";
    std::ofstream(file) << "x";
    Game bad(work, Args({"--export-gallery", file.string()}, data.Path()));
    EXPECT_EQ(bad.Wait(), 1);
    EXPECT_EQ(bad.Output(), "kesto: --export-gallery: cannot write pictures into " + file.string() +
                                ": cannot make the folder (Not a directory)\n");
    Game none(work, {"--export-gallery"});
    EXPECT_EQ(none.Wait(), 1);
    EXPECT_EQ(none.Output(), "kesto: --export-gallery needs a folder\n");
}

}  // namespace
