/*
 * Checks who may hold a data folder. DataFolder::Claim either returns an object that holds the
 * folder until it is destroyed, or returns null and puts a one-line reason in the error string.
 * The tests cover folders that cannot be used, a second claim on the same, an inner or an outer
 * folder, and leftovers or planted links at the names a claim uses. Claims are made within this
 * one process, so the order in which the returned objects are destroyed decides what the next
 * claim finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/LocalNotifications.h"
#include "engine/save/DataFolder.h"
#include "support/SceneHarness.h"

using Engine::DataFolder;
namespace fs = std::filesystem;

namespace {

// Root writes through permission bits; /proc refuses even root a new file.
fs::path ReadOnlyFolder(const Testing::TempDir& dir) {
    // As root the read-only case runs on /proc itself, and the "readonly" folder is not made at
    // all.
    if (::geteuid() == 0) return "/proc";
    const fs::path p = dir.Path() / "readonly";
    fs::create_directory(p);
    ::chmod(p.c_str(), 0555);
    return p;
}

TEST(DataFolderTest, AFolderThatCannotBeWrittenIsRefusedWithOneLine) {
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "a-file") << "not a folder";
    struct Case {
        const char* name;
        fs::path folder;
        const char* says;
    };
    // The cases fail at different steps: the name is a file, the folder cannot be created beneath
    // a file, and the folder exists but takes no new file.
    const Case cases[] = {
        {"a file", dir.Path() / "a-file", "is a file, not a folder"},
        {"beneath a file", dir.Path() / "a-file" / "kesto", "cannot create the data folder"},
        {"read-only", ReadOnlyFolder(dir), "cannot write in the data folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(DataFolder::Claim(c.folder, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.folder.string()), std::string::npos) << c.name << ": " << error;
        // The message must stay on one line while still naming the folder and the reason.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    ::chmod((dir.Path() / "readonly").c_str(), 0755);
}

TEST(DataFolderTest, AMissingFolderIsCreatedAndLeftWithOnlyTheLock) {
    Testing::TempDir dir;
    // Neither "deep" nor "kesto" exists, so the claim has to create more than one level.
    const fs::path folder = dir.Path() / "deep" / "kesto";
    std::string error;
    auto claimed = DataFolder::Claim(folder, error);
    ASSERT_NE(claimed, nullptr) << error;
    EXPECT_EQ(claimed->Path(), folder);
    std::vector<std::string> files;
    // The claim is still held here, so the lock file is there, while the file that tested writing
    // is already gone.
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{DataFolder::kLockName});
}

TEST(DataFolderTest, ASecondClaimIsRefusedUntilTheFirstEnds) {
    Testing::TempDir dir;
    std::string error;
    auto first = DataFolder::Claim(dir.Path(), error);
    ASSERT_NE(first, nullptr) << error;

    // Both claims come from this process, so the lock must also conflict with a holder in the same
    // process.
    EXPECT_EQ(DataFolder::Claim(dir.Path(), error), nullptr);
    EXPECT_NE(error.find("another game is already running on the data folder " + dir.Str()), std::string::npos)
        << error;
    // The holder named in the message is this test itself, hence its own process id.
    EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;

    // Destroying the first claim is what frees the folder.
    first.reset();
    error.clear();
    EXPECT_NE(DataFolder::Claim(dir.Path(), error), nullptr) << error;
}

}  // namespace

namespace {

// Sorted, since directory_iterator gives the entries in no set order and the result is compared
// with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A killed game leaves its probe; the next claim removes it (a link as a link, its target
// untouched) and probes with a file of its own.
TEST(DataFolderTest, LeftoverProbesGoAtTheNextClaimAndAPlantedOneIsNeverWrittenThrough) {
    Testing::TempDir dir, elsewhere;
    const fs::path target = elsewhere.Path() / "precious";
    std::ofstream(target) << "keep me\n";
    std::ofstream(dir.Path() / ".write-check-4000001") << "kesto\n";
    // The link sits at the probe prefix plus this process's own id, where a probe named in that
    // way would be written. If the claim opened it as it stands, the text would land in the
    // target.
    fs::create_symlink(target, dir.Path() / (std::string(DataFolder::kProbePrefix) + std::to_string(::getpid())));
    fs::create_directory(dir.Path() / ".write-check-folder");   // not ours to remove
    std::string error;
    auto claimed = DataFolder::Claim(dir.Path(), error);
    ASSERT_NE(claimed, nullptr) << error;
    // The leftover file and the link are gone, the folder with a similar name stays, and the
    // claim's own probe has been removed too.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{".write-check-folder", DataFolder::kLockName}));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me\n");
}

TEST(DataFolderTest, ALockFileThatIsNotAPlainFileIsRefusedWithOneLineAndNotWrittenThrough) {
    struct Case { const char* name; std::function<void(const fs::path& lock, const fs::path& target)> plant; const char* says; };
    const Case cases[] = {
        {"a link", [](const fs::path& lock, const fs::path& target) { fs::create_symlink(target, lock); },
         "is a symbolic link, not a file"},
        {"a FIFO", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
         "is not a regular file"},
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir, elsewhere;
        const fs::path target = elsewhere.Path() / "precious", lock = dir.Path() / DataFolder::kLockName;
        std::ofstream(target) << "keep me\n";
        c.plant(lock, target);
        std::string error;
        EXPECT_EQ(DataFolder::Claim(dir.Path(), error), nullptr);
        // The whole message is compared, so a change to its wording or to the advice about
        // --data-dir has to be made here as well.
        EXPECT_EQ(error, "the lock file " + lock.string() + " " + c.says + "; remove it, or choose another one with --data-dir");
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me\n");
    }
}

// The outer game writes into the inner folder (its notifications live there): a game on a
// folder inside or around one in use is refused, whichever started first; side by side
// folders are free.
TEST(DataFolderTest, AFolderInsideOrAroundOneInUseIsRefused) {
    // The table below spells out "notifications". This check fails first if the list of inner
    // folders changes, as the cases would then no longer cover it.
    ASSERT_EQ(DataFolder::Subfolders(), std::vector<std::string>{Engine::LocalNotifications::kFolder});
    struct Case {
        const char* name;
        const char* first;    // relative to a fresh folder D
        const char* second;
        bool wasDataFolder;   // D held a lock file from an earlier game before the first claim
        const char* says;     // empty: the second claim succeeds
    };
    // The same pair, D/a/b and then D, appears twice: it is refused when D already has a lock file
    // and allowed when it has not. The notifications folder is found without such a mark, because
    // it is a known inner folder.
    const Case cases[] = {
        {"inside, its notifications", "D", "D/notifications", false, "is inside"},
        {"inside, deeper", "D", "D/a/b", false, "is inside"},
        {"around, its notifications", "D/notifications", "D", false, "another game is running on"},
        {"around, a folder that was a data folder", "D/a/b", "D", true, "another game is running on a data folder inside"},
        {"side by side", "D/a", "D/b", false, ""},
        {"around, never a data folder and not written into", "D/a/b", "D", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir;
        fs::create_directories(dir.Path() / "D");
        if (c.wasDataFolder) {
            std::string error;
            // The returned claim is a temporary and ends with this statement, so D is free again
            // but marked as a former data folder.
            ASSERT_NE(DataFolder::Claim(dir.Path() / "D", error), nullptr) << error;
        }
        std::string error;
        auto first = DataFolder::Claim(dir.Path() / c.first, error);
        ASSERT_NE(first, nullptr) << error;
        error.clear();
        auto second = DataFolder::Claim(dir.Path() / c.second, error);
        if (*c.says == '\0') {
            EXPECT_NE(second, nullptr) << error;
            continue;
        }
        EXPECT_EQ(second, nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // Free again once the first has gone.
        first.reset();
        error.clear();
        // The same claim now succeeds, which shows that the refusal came from the first claim
        // being held and not from the folder itself.
        EXPECT_NE(DataFolder::Claim(dir.Path() / c.second, error), nullptr) << error;
    }
}
