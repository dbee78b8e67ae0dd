/*
 * Checks that claiming a data folder creates it if needed, locks it against a second claim and
 * explains a refusal in one line. A claim lasts as long as the returned object, so the tests keep
 * or reset that pointer to control the lock. The refusals use real obstacles in a temporary
 * folder: a plain file, a path beneath it and a folder without write permission.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/save/DataFolder.h"
#include "support/SceneHarness.h"

using Engine::DataFolder;
namespace fs = std::filesystem;

namespace {

// Root writes through permission bits; /proc refuses even root a new file.
fs::path ReadOnlyFolder(const Testing::TempDir& dir) {
    if (::geteuid() == 0) return "/proc";
    const fs::path p = dir.Path() / "readonly";
    // Mode 0555 allows listing and entering but not creating files, so the folder exists and the
    // claim fails at writing.
    fs::create_directory(p);
    ::chmod(p.c_str(), 0555);
    return p;
}

TEST(DataFolderTest, AFolderThatCannotBeWrittenIsRefusedWithOneLine) {
    Testing::TempDir dir;
    // Serves two cases: as the claimed folder itself, and as a parent under which no folder can be
    // created.
    std::ofstream(dir.Path() / "a-file") << "not a folder";
    struct Case {
        const char* name;
        fs::path folder;
        const char* says;
    };
    const Case cases[] = {
        {"a file", dir.Path() / "a-file", "is a file, not a folder"},
        {"beneath a file", dir.Path() / "a-file" / "kesto", "cannot create the data folder"},
        {"read-only", ReadOnlyFolder(dir), "cannot write in the data folder"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so text from an earlier refusal can't satisfy the checks.
        std::string error;
        EXPECT_EQ(DataFolder::Claim(c.folder, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.folder.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    ::chmod((dir.Path() / "readonly").c_str(), 0755);
}

TEST(DataFolderTest, AMissingFolderIsCreatedAndLeftWithOnlyTheLock) {
    Testing::TempDir dir;
    const fs::path folder = dir.Path() / "deep" / "kesto";
    std::string error;
    auto claimed = DataFolder::Claim(folder, error);
    ASSERT_NE(claimed, nullptr) << error;
    EXPECT_EQ(claimed->Path(), folder);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename().string());
    // Whatever the claim wrote to test the folder must be gone again; just the lock file stays
    // while the claim is held.
    EXPECT_EQ(files, std::vector<std::string>{DataFolder::kLockName});
}

TEST(DataFolderTest, ASecondClaimIsRefusedUntilTheFirstEnds) {
    Testing::TempDir dir;
    std::string error;
    auto first = DataFolder::Claim(dir.Path(), error);
    ASSERT_NE(first, nullptr) << error;

    // The second claim comes from the same process, so the lock has to conflict within one process
    // as well.
    EXPECT_EQ(DataFolder::Claim(dir.Path(), error), nullptr);
    EXPECT_NE(error.find("another game is already running on the data folder " + dir.Str()), std::string::npos)
        << error;
    // The message names the holder of the lock, which here is the test's own process.
    EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;

    // Destroying the first claim releases the folder, and the same path can then be claimed again.
    first.reset();
    error.clear();
    EXPECT_NE(DataFolder::Claim(dir.Path(), error), nullptr) << error;
}

}  // namespace
