/*
 * Checks that SaveStore keeps values by key in save.json and that a failed write or a bad file
 * costs as little as possible. Each Save or Delete changes the values in memory and then writes
 * the whole set to a temporary file that replaces the old one. Most checks therefore open a second
 * store on the same folder to see what is really on disk, as the first store's memory may be ahead
 * of it. Hooks and a file size limit make writes fail on demand. The folder override and the
 * written hook belong to the class, so tests that set them must clear them again.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "support/EnvGuard.h"
#include "support/FileSizeLimit.h"
#include "support/SceneHarness.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

struct Record {
    int Level = 0;
    std::string Name;
    bool InUse = false;
    std::vector<int> Items;
};
// The member names become the JSON keys. WITH_DEFAULT fills a member missing from the JSON from a
// default-constructed Record, while a member of the wrong type still throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, Level, Name, InUse, Items)

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is closed on return, so a store opened afterwards reads the full text.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives bare file names in sorted order, so that a folder's content can be compared with a fixed
// list.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

using Testing::EnvGuard;

TEST(SaveStoreTest, ValuesAndRecordsSurviveAReopen) {
    Testing::TempDir dir;
    const Record rec{7, "rug", true, {3, 1, 4}};
    {
        // The scope ends this store before the folder is opened again, so the values below can
        // only come from the file.
        SaveStore store(dir.Path());
        EXPECT_TRUE(store.Save("int", 42));
        EXPECT_TRUE(store.Save("negative", -5));
        EXPECT_TRUE(store.Save("text", std::string("héllo \"quoted\"")));
        EXPECT_TRUE(store.Save("flag", true));
        EXPECT_TRUE(store.Save("record", rec));
        EXPECT_TRUE(store.Save("int", 43));  // overwrite
    }
    // The temporary file must be gone after the saves.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<fs::path>{"save.json"});
    // Records are stored with their members by name.
    auto onDisk = nlohmann::json::parse(ReadFile(dir.Path() / "save.json"));
    EXPECT_EQ(onDisk["record"]["Name"], "rug");
    EXPECT_EQ(onDisk["record"]["Items"], nlohmann::json({3, 1, 4}));

    SaveStore again(dir.Path());
    EXPECT_EQ(again.Load("int", 0), 43);
    EXPECT_EQ(again.Load("negative", 0), -5);
    EXPECT_EQ(again.Load<std::string>("text", ""), "héllo \"quoted\"");
    EXPECT_TRUE(again.Load("flag", false));
    Record back = again.Load("record", Record{});
    EXPECT_EQ(back.Level, 7);
    EXPECT_EQ(back.Name, "rug");
    EXPECT_TRUE(back.InUse);
    EXPECT_EQ(back.Items, (std::vector<int>{3, 1, 4}));
}

TEST(SaveStoreTest, MissingMembersLoadEmptyAndBadShapesGiveTheFallback) {
    Testing::TempDir dir;
    WriteFile(dir.Path() / "save.json", R"({
        "old":     {"Level": 5, "Retired": 1},
        "empty":   {},
        "wrong":   {"Level": "five"},
        "number":  12,
        "text":    "abc"
    })");
    SaveStore store(dir.Path());
    // Each member differs from Record's own default, which shows whether a value came from the
    // fallback (Level -1) or from the type (Level 0).
    const Record fallback{-1, "fallback", true, {9}};

    Record old = store.Load("old", fallback);
    EXPECT_EQ(old.Level, 5);
    EXPECT_EQ(old.Name, "");      // missing: the type's empty value, not the fallback's
    EXPECT_FALSE(old.InUse);
    EXPECT_TRUE(old.Items.empty());
    EXPECT_EQ(store.Load("empty", fallback).Level, 0);

    struct Case { const char* key; int expectLevel; };
    // One member of the wrong type gives up the whole record: "wrong" has Level "five" and loads
    // as the fallback with -1, just like a number or a missing key.
    for (Case c : {Case{"wrong", -1}, Case{"number", -1}, Case{"absent", -1}})
        EXPECT_EQ(store.Load(c.key, fallback).Level, c.expectLevel) << c.key;
    // A stored number is not turned into text, nor text into a number or a flag below.
    EXPECT_EQ(store.Load<std::string>("number", "fb"), "fb");
    EXPECT_EQ(store.Load("text", 3), 3);
    EXPECT_FALSE(store.Load("text", false));
}

TEST(SaveStoreTest, KeyExistsFollowsSavesDeletesAndReopens) {
    Testing::TempDir dir;
    SaveStore store(dir.Path());
    EXPECT_FALSE(store.KeyExists("sound"));
    store.Save("sound", 0);  // a stored zero still exists
    EXPECT_TRUE(store.KeyExists("sound"));
    // A second store reads the file while the first is still open, so the save must have reached
    // the disk already.
    EXPECT_TRUE(SaveStore(dir.Path()).KeyExists("sound"));
    store.Delete("sound");
    EXPECT_FALSE(store.KeyExists("sound"));
    EXPECT_FALSE(SaveStore(dir.Path()).KeyExists("sound"));
}

// A copy of a value is the stored one while its key's version stays: every change to that key
// moves it (a failed write too, since the store keeps the change), other keys' changes do not.
TEST(SaveStoreTest, AKeysVersionMovesWithEveryChangeToItAndOnlyThen) {
    Testing::TempDir dir;
    SaveStore store(dir.Path());
    store.Save("gold", 1);
    store.Save("sound", true);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool goldMoves, soundMoves;
    };
    // The cases share one store and run in this order. The first delete removes "sound", which is
    // why the second finds nothing and moves nothing. Reloading moves both versions, even that of
    // "sound", which is absent before and after; the second reload shows that they move each time.
    const Case cases[] = {
        {"a save of the key", [&] { store.Save("gold", 2); }, true, false},
        {"the same value saved again", [&] { store.Save("gold", 2); }, true, false},
        {"a save of another key", [&] { store.Save("vibration", false); }, false, false},
        {"a delete of the key", [&] { store.Delete("sound"); }, false, true},
        {"a delete of a key that is not there", [&] { store.Delete("sound"); }, false, false},
        {"a save that fails", [&] {
             // A hook that returns false makes the save fail. It is taken off again below, or
             // later saves would fail too.
             store.SetBeforeReplaceHook([] { return false; });
             LogCapture quiet;
             store.Save("gold", 3);
             store.SetBeforeReplaceHook(nullptr);
         }, true, false},
        {"the file read again", [&] {
             WriteFile(dir.Path() / "save.json", R"({"gold": 8})");
             store.Reload();
         }, true, true},
        {"the file read again once more", [&] {
             WriteFile(dir.Path() / "save.json", R"({"gold": 9})");
             store.Reload();
         }, true, true},
        {"nothing", [] {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Versions are compared for change only, so the test does not depend on how far or from
        // what number they move.
        const std::uint64_t gold = store.Version("gold"), sound = store.Version("sound");
        c.change();
        EXPECT_EQ(store.Version("gold") != gold, c.goldMoves);
        EXPECT_EQ(store.Version("sound") != sound, c.soundMoves);
    }
    EXPECT_EQ(store.Load("gold", 0), 9);
}

TEST(SaveStoreTest, AnInterruptedWriteLeavesTheOldFileIntact) {
    Testing::TempDir dir;
    SaveStore store(dir.Path());
    store.Save("gold", 100);
    const std::string before = ReadFile(dir.Path() / "save.json");

    bool reached = false;
    // The hook runs between writing the temporary file and putting it in place of the old one.
    store.SetBeforeReplaceHook([&] {
        reached = true;
        // The new file is complete at this point, next to the old one.
        EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.Path() / "save.json.tmp"))["gold"], 250);
        // Returning false stops the save there, as if the game had ended before the replacement.
        return false;
    });
    LogCapture log;
    EXPECT_FALSE(store.Save("gold", 250));
    EXPECT_TRUE(reached);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(dir.Path() / "save.json"), before);
    EXPECT_EQ(store.Load("gold", 0), 250);  // this session keeps the change

    // The next start reads the last complete save and drops the stray temporary file.
    SaveStore restarted(dir.Path());
    EXPECT_EQ(restarted.Load("gold", 0), 100);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<fs::path>{"save.json"});
}

using Testing::FileSizeLimit;

TEST(SaveStoreTest, AFailingDiskIsReportedOnceKeepsTheLastGoodFileAndTheNextSaveRetries) {
    Testing::TempDir dir;
    SaveStore store(dir.Path());
    ASSERT_TRUE(store.Save("gold", 100));
    const std::string before = ReadFile(dir.Path() / "save.json");
    std::vector<std::string> problems;
    store.SetFailureHandler([&](const std::string& problem) { problems.push_back(problem); });
    // 8192 bytes cannot fit under the limit of 4096 set below, whereas the small file with "gold"
    // could.
    const std::string notes(8192, 'n');
    {
        FileSizeLimit full(4096);
        LogCapture log;
        EXPECT_FALSE(store.Save("notes", notes));
        // This value is small, but it fails too: the store still holds the notes in memory and
        // writes all its values together.
        EXPECT_FALSE(store.Save("gold", 250));
        EXPECT_TRUE(store.Failing());
        ASSERT_EQ(problems.size(), 1u);   // told once, not at every save
        EXPECT_NE(problems[0].find("write"), std::string::npos) << problems[0];
        // Both failures are logged, although the handler was told just once.
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
        EXPECT_EQ(ReadFile(dir.Path() / "save.json"), before);
        // The partly written temporary file is removed as well.
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<fs::path>{"save.json"});
    }
    // Room again: the next save writes everything the failed ones held.
    EXPECT_TRUE(store.Save("gold", 300));
    EXPECT_FALSE(store.Failing());
    SaveStore reopened(dir.Path());
    EXPECT_EQ(reopened.Load("gold", 0), 300);
    EXPECT_EQ(reopened.Load("notes", std::string()), notes);
    // A new run of failures is reported again.
    FileSizeLimit full(4096);
    // The file must hold the 8192 bytes of notes again, so the save fails. The success in between
    // ended the first run of failures, so the handler is called a second time.
    EXPECT_FALSE(store.Save("gold", 400));
    EXPECT_EQ(problems.size(), 2u);
}

TEST(SaveStoreTest, AnUnreadableFileIsMovedAsideAndDefaultsLoad) {
    // Valid JSON nested too deep to copy or print safely counts as unreadable too.
    const std::string deep = "{\"player_data\": " + std::string(130000, '[') + std::string(130000, ']') + "}";
    // Beside broken text there is valid JSON that is not an object at the top, and 1e400, which is
    // too large for a double.
    const std::string contents[] = {"{\"gold\": 100", "", "not json at all", "[1, 2, 3]", "\"just text\"",
                                    "{\"gold\": 1e400}", deep};
    for (const std::string& text : contents) {
        // The trace is cut short because the deeply nested text is more than 260000 characters
        // long.
        SCOPED_TRACE(text.substr(0, 40));
        Testing::TempDir dir;
        WriteFile(dir.Path() / "save.json", text);
        LogCapture log;
        SaveStore store(dir.Path());
        EXPECT_FALSE(store.KeyExists("gold"));
        EXPECT_EQ(store.Load("gold", 5), 5);

        auto files = FilesIn(dir.Path());
        ASSERT_EQ(files.size(), 1u);
        const std::string aside = files[0].string();
        // rfind with position 0 looks at the start only, so this tests for the prefix; the rest of
        // the name varies.
        EXPECT_EQ(aside.rfind("save.json.corrupt-", 0), 0u) << aside;
        EXPECT_EQ(ReadFile(dir.Path() / aside), text);  // kept byte for byte
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsPart("moved it aside as " + aside + " and starting from defaults"));

        // The store works on: the next save makes a fresh file and keeps the bad one.
        EXPECT_TRUE(store.Save("gold", 1));
        EXPECT_EQ(SaveStore(dir.Path()).Load("gold", 0), 1);
        EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
    }
}

TEST(SaveStoreTest, DataFolderFollowsEnvironmentThenFlagThenXdgThenHome) {
    struct Case {
        const char* kestoDir;
        const char* flag;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Each row takes away the strongest source left. With all four set the environment wins, and a
    // relative XDG path is passed over in favour of the home folder.
    const Case cases[] = {
        {"/t/env", "/t/flag", "/t/xdg", "/t/home", "/t/env"},
        {nullptr, "/t/flag", "/t/xdg", "/t/home", "/t/flag"},
        {"", "/t/flag", "/t/xdg", "/t/home", "/t/flag"},  // empty means unset
        {nullptr, nullptr, "/t/xdg", "/t/home", "/t/xdg/kesto"},
        {nullptr, nullptr, "relative/xdg", "/t/home", "/t/home/.local/share/kesto"},
        {nullptr, nullptr, nullptr, "/t/home", "/t/home/.local/share/kesto"},
    };
    for (const Case& c : cases) {
        EnvGuard env;
        env.Set("KESTO_DATA_DIR", c.kestoDir);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        SaveStore::SetFolderOverride(c.flag ? c.flag : "");
        EXPECT_EQ(SaveStore::DefaultFolder(), fs::path(c.expected)) << c.expected;
    }
    // The override is shared by all stores, so leaving it set would redirect later tests.
    SaveStore::SetFolderOverride("");
}

TEST(SaveStoreTest, TheRuntimeServiceCreatesAndUsesTheDataFolder) {
    Testing::SceneHarness h;
    EnvGuard env;
    const fs::path folder = h.DataDir().Path() / "nested" / "kesto";
    // The variable is set before the service is first asked for here, so the store finds this
    // folder when it is made.
    env.Set("KESTO_DATA_DIR", folder.c_str());
    auto& store = h.Runtime().Service<SaveStore>();
    EXPECT_EQ(store.Folder(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    store.Save("vibration", 1);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(folder / "save.json"))["vibration"], 1);
}

}  // namespace

// Unlike unreadable content, which is moved aside, a name that cannot be opened as a file blocks
// saving: the store reports the problem, and Save returns false and leaves the folder as it was.
TEST(SaveStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndNeverWritten) {
    struct Case { const char* name; std::function<void(const fs::path&)> make; const char* problem; };
    const Case cases[] = {
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f, f); }, "is a symbolic link, not a file"},
        {"a link to a folder", [](const fs::path& f) { fs::create_symlink(f.parent_path(), f); }, "is a symbolic link, not a file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir;
        const fs::path file = dir.Path() / "save.json";
        c.make(file);
        LogCapture log;
        SaveStore store(dir.Path());
        EXPECT_EQ(store.OpenProblem(), c.problem);
        EXPECT_TRUE(log.ContainsPart("cannot be opened (" + std::string(c.problem) + "); it is left untouched"));
        EXPECT_FALSE(store.Save("gold", 1));
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<fs::path>{"save.json"});   // nothing moved, nothing new
    }
}

TEST(SaveStoreTest, WritesStayCompactAcrossRoundTrips) {
    Testing::TempDir dir;
    nlohmann::json nested = 1;
    // Wraps the number 1 in 60 arrays. The explicit array() makes sure of a new level each time,
    // where bare braces could be taken as a copy.
    for (int i = 0; i < 60; ++i) nested = nlohmann::json::array({nested});
    {
        SaveStore store(dir.Path());
        ASSERT_TRUE(store.SaveJson("deep", nested));
    }
    const auto first = fs::file_size(dir.Path() / "save.json");
    // Written compactly this is 60 opening brackets, the 1, 60 closing brackets and 9 characters
    // for the key and braces, 130 in all. Indenting each level would go far beyond 200.
    EXPECT_LT(first, 200u);
    for (int round = 0; round < 3; ++round) {
        SaveStore store(dir.Path());
        ASSERT_EQ(store.LoadJson("deep"), nested);
        ASSERT_TRUE(store.SaveJson("deep", *store.LoadJson("deep")));
    }
    // An equal size after three rounds shows that loading and saving adds neither spaces nor
    // levels.
    EXPECT_EQ(fs::file_size(dir.Path() / "save.json"), first);
}

TEST(SaveStoreTest, ACopyAsideKeepsTheFileAsItWasRead) {
    Testing::TempDir dir;
    WriteFile(dir.Path() / "save.json", "{\"gold\": \"lots\"}");
    SaveStore store(dir.Path());
    ASSERT_TRUE(store.Save("gold", 0));
    const std::string aside = store.KeepCopyAside();
    EXPECT_EQ(aside.rfind("save.json.corrupt-", 0), 0u) << aside;
    // The save above already replaced "lots" on disk, so the copy has to come from the text as it
    // was read at the start.
    EXPECT_EQ(ReadFile(dir.Path() / aside), "{\"gold\": \"lots\"}");
    EXPECT_NE(store.KeepCopyAside(), aside);   // a second copy gets a name of its own
}

TEST(SaveStoreTest, TheWrittenHookHearsEveryWriteThatReachedTheDiskAndNoFailedOne) {
    Testing::TempDir dir;
    int written = 0;
    // The hook refers to a local counter, so it must be cleared before this test returns.
    SaveStore::SetWrittenHook([&] { ++written; });
    {
        SaveStore store(dir.Path());
        EXPECT_TRUE(store.Save("gold", 100));
        // A delete writes the file as well, which makes the count 2.
        EXPECT_TRUE(store.Delete("gold"));
        EXPECT_EQ(written, 2);
        FileSizeLimit full(16);
        LogCapture log;
        EXPECT_FALSE(store.Save("notes", std::string(4096, 'n')));
        EXPECT_EQ(written, 2);
    }
    SaveStore::SetWrittenHook(nullptr);
    // This write succeeds, as the size limit ended with the scope above, yet the count stays at 2
    // because the hook is gone.
    SaveStore(dir.Path()).Save("gold", 1);
    EXPECT_EQ(written, 2);
}

// Links planted at the names the store writes (its temporary file, a copy's name) are
// replaced or passed over, never written through.
TEST(SaveStoreTest, ALinkAtTheTemporaryFileOrACopysNameIsNeverWrittenThrough) {
    Testing::TempDir dir, elsewhere;
    const fs::path target = elsewhere.Path() / "precious";
    WriteFile(target, "keep me\n");
    SaveStore store(dir.Path());
    ASSERT_TRUE(store.Save("gold", 1));
    // The link is planted after a first good save, so the next one meets it at the name of its
    // temporary file.
    fs::create_symlink(target, dir.Path() / "save.json.tmp");
    ASSERT_TRUE(store.Save("gold", 2));
    EXPECT_EQ(SaveStore(dir.Path()).Load("gold", 0), 2);
    // symlink_status sees the link itself, so this proves that nothing is left at the name, not
    // even a link whose target is missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "save.json.tmp")));

    // The copy's name for this second (and the next) is taken by links: the copy gets a free one.
    const std::string base = "save.json.corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (const std::string& name : {base, base + "-2", base + "-3"}) fs::create_symlink(target, dir.Path() / name);
    const std::string aside = store.KeepCopyAside();
    ASSERT_FALSE(aside.empty());
    // The copy must be a file of its own and not one of the planted links.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path() / aside))) << aside;
    EXPECT_EQ(ReadFile(target), "keep me\n");
}
