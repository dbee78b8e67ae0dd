/*
 * Checks how DataFile opens a path in its five modes, first where something other than a plain
 * file has the name, then for a plain file through its life. A refusal shows as a false DataFile
 * whose Problem() says why, and the file a link points to is read back to prove that nothing
 * reached it. The plain file test is one sequence on one path, so each step relies on the content
 * the step before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>

#include "engine/save/DataFile.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using Engine::DataFile;
namespace fs = std::filesystem;

namespace {

using Mode = DataFile::Mode;

// Names the mode for the failure trace. The switch has no default, so the last return serves a
// value outside the enumerators.
const char* ModeName(Mode m) {
    switch (m) {
        case Mode::Read: return "read";
        case Mode::Append: return "append";
        case Mode::CreateNew: return "create new";
        case Mode::Replace: return "replace";
        case Mode::Lock: return "lock";
    }
    return "?";
}

}  // namespace

// What someone left where a data file belongs is never written through, and nothing waits:
// a FIFO without a reader or writer would hold a blocking open for ever.
TEST(DataFileTest, WhatIsNotAPlainFileIsRefusedInEveryModeAndNothingIsWrittenThroughIt) {
    struct Kind {
        const char* name;
        std::function<void(const fs::path& at, const fs::path& outside)> plant;
        const char* problem;
        bool replaced;   // Replace takes the name over from a link (the link goes, not its target)
    };
    const Kind kinds[] = {
        {"a link to a file elsewhere", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); },
         "is a symbolic link, not a file", true},
        {"a dangling link", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside.string() + "-none", at); },
         "is a symbolic link, not a file", true},
        {"a FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "is not a regular file", false},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "is a folder, not a file",
         false},
    };
    for (const Kind& kind : kinds) {
        // Four kinds in five modes make 20 runs, each in a fresh folder, because planting and
        // Replace both change what is at the name.
        for (Mode mode : {Mode::Read, Mode::Append, Mode::CreateNew, Mode::Replace, Mode::Lock}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + ModeName(mode));
            Testing::TempDir dir;
            const fs::path outside = dir.Path() / "elsewhere.txt", at = dir.Path() / "data.file";
            Testing::WriteText(outside, "theirs\n");
            kind.plant(at, outside);
            DataFile file = DataFile::Open(at, mode);
            if (mode == Mode::Replace && kind.replaced) {
                // The link itself goes; a new file of its own takes the name.
                ASSERT_TRUE(file) << file.Problem();
                EXPECT_TRUE(file.WriteAll("ours\n"));
                // symlink_status looks at the name itself. Plain status would follow a link and
                // could report its target as a regular file.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
            } else {
                EXPECT_FALSE(file);
                EXPECT_EQ(file.Problem(), kind.problem);
                // The refusal comes from what kind of thing is there, so no system error number
                // goes with it, unlike the ENOENT of a missing file.
                EXPECT_EQ(file.Error(), 0);
            }
            EXPECT_EQ(Testing::FileText(outside), "theirs\n");
        }
    }
}

TEST(DataFileTest, APlainFileOpensAsEachModeSays) {
    Testing::TempDir dir;
    const fs::path f = dir.Path() / "data.file";
    EXPECT_FALSE(DataFile::Open(f, Mode::Read));
    EXPECT_EQ(DataFile::Open(f, Mode::Read).Error(), ENOENT);
    {
        // The inner scope ends this DataFile before the next open of the same path.
        DataFile created = DataFile::Open(f, Mode::CreateNew);
        ASSERT_TRUE(created);
        EXPECT_TRUE(created.WriteAll("one\n") && created.Sync() && created.Close());
    }
    EXPECT_FALSE(DataFile::Open(f, Mode::CreateNew));   // taken now
    {
        DataFile appended = DataFile::Open(f, Mode::Append);
        ASSERT_TRUE(appended);
        // Append starts behind the 4 bytes of "one\n", and opening alone changes nothing.
        EXPECT_EQ(appended.Size(), 4u);
        EXPECT_TRUE(appended.WriteAll("two\n"));
    }
    EXPECT_EQ(Testing::FileText(f), "one\ntwo\n");
    EXPECT_TRUE(DataFile::Open(f, Mode::Lock));
    EXPECT_EQ(Testing::FileText(f), "one\ntwo\n");   // a lock never truncates
    EXPECT_TRUE(DataFile::Open(f, Mode::Read));
    {
        DataFile replaced = DataFile::Open(f, Mode::Replace);
        ASSERT_TRUE(replaced);
        EXPECT_TRUE(replaced.WriteAll("three\n"));
    }
    EXPECT_EQ(Testing::FileText(f), "three\n");
    EXPECT_EQ(DataFile::Read(f, 100).bytes, "three\n");

    EXPECT_EQ(DataFile::FolderProblem(dir.Path()), "");
    // A folder that does not exist yet is no problem, so the answer is empty as for a real folder.
    EXPECT_EQ(DataFile::FolderProblem(dir.Path() / "missing"), "");
    EXPECT_EQ(DataFile::FolderProblem(f), "is a file, not a folder");
    // The link leads to the same folder that passed above, so the refusal is due to the link
    // alone.
    fs::create_directory_symlink(dir.Path(), dir.Path() / "linked");
    EXPECT_EQ(DataFile::FolderProblem(dir.Path() / "linked"), "is a symbolic link, not a folder");
}
