/*
 * Fills a temporary folder with a small file, an oversized one, a folder, a fifo and a circular
 * link, then expects RegularFile::Read to give each its status and problem text, and bytes only
 * for the file it accepts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "engine/core/RegularFile.h"
#include "support/SceneHarness.h"

using namespace Engine;
namespace fs = std::filesystem;

TEST(RegularFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "a.txt") << "hello";
    // 5000 bytes exceed the 4096 passed to Read below.
    std::ofstream(dir.Path() / "big.txt") << std::string(5000, 'x');
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0644), 0);   // nobody writes: reading would block
    // The link names itself, so following it never reaches a file; the expected problem is the
    // system's own text for that error.
    fs::create_symlink(dir.Path() / "loop", dir.Path() / "loop");

    struct Case { const char* name; RegularFile::Status status; const char* problem; };
    const Case cases[] = {
        {"a.txt", RegularFile::Status::Ok, ""},
        {"missing", RegularFile::Status::Missing, "no such file"},
        {"folder", RegularFile::Status::NotRegular, "is a folder, not a file"},
        {"fifo", RegularFile::Status::NotRegular, "is not a regular file"},
        {"loop", RegularFile::Status::Unreadable, "Too many levels of symbolic links"},
        {"big.txt", RegularFile::Status::TooLarge, "larger than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RegularFile::Read(dir.Path() / c.name, 4096);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.bytes, c.status == RegularFile::Status::Ok ? "hello" : "");
    }
}
