/*
 * These tests save small byte patterns into temporary folders, then compare the returned result
 * with what is really on disk: the names, the contents and whatever was left behind. A success
 * reports where the picture went and under which name; a failure reports the folder and a problem
 * in words, and must leave no partial or temporary file. Where the default folder or its spoken
 * name matters, the home and pictures variables are pointed at temporary folders, so the machine's
 * own setup does not decide the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopPictureSaver.h"
#include "support/EnvGuard.h"
#include "support/FileSizeLimit.h"
#include "support/SceneHarness.h"

using Engine::DesktopPictureSaver;
using Engine::PictureSaver;
namespace fs = std::filesystem;

namespace {

// Byte i is seed + 7 * i, cut to eight bits, so seed 1 gives 1, 8, 15 and so on. Different seeds
// make pictures that can be told apart; the bytes are no real PNG, as the saver is only asked to
// store them.
std::vector<std::uint8_t> Bytes(size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = std::uint8_t(seed + i * 7);
    return b;
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as empty, which fails
// the comparison with a picture that has bytes.
std::vector<std::uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in the folder, hidden ones too, sorted.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list and no exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(DesktopPictureSaverTest, APictureGetsAFreeNameAndNeverReplacesAFile) {
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "rug.png") << "someone else's picture";
    DesktopPictureSaver saver(dir.Path());
    const auto first = Bytes(5000, 1), second = Bytes(3000, 2), third = Bytes(10, 3);

    // rug.png is taken, so numbering starts at 2. The third save asks for "rug", becomes rug.png,
    // finds that name and numbers 2 and 3 taken, and gets 4.
    const PictureSaver::Result a = saver.Save(first, "rug.png");
    const PictureSaver::Result b = saver.Save(second, "rug.png");
    const PictureSaver::Result c = saver.Save(third, "rug");   // the extension is added
    // The checks below use the returned paths, so a failed save ends the test here and prints its
    // problem.
    ASSERT_TRUE(a.ok && b.ok && c.ok) << a.problem << b.problem << c.problem;
    EXPECT_EQ(a.where, (dir.Path() / "rug-2.png").string());
    EXPECT_EQ(b.where, (dir.Path() / "rug-3.png").string());
    EXPECT_EQ(c.where, (dir.Path() / "rug-4.png").string());
    EXPECT_EQ(Read(a.where), first);
    EXPECT_EQ(Read(b.where), second);
    EXPECT_EQ(Read(c.where), third);
    std::ostringstream old;
    old << std::ifstream(dir.Path() / "rug.png").rdbuf();
    EXPECT_EQ(old.str(), "someone else's picture");
    // Nothing else is left behind: no temporary file.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"rug-2.png", "rug-3.png", "rug-4.png", "rug.png"}));
    // Readable like any file the user makes.
    struct stat st {};
    // The owner must be able to read the picture, and it must not be marked executable.
    ASSERT_EQ(::stat(a.where.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IRUSR);
    EXPECT_FALSE(st.st_mode & S_IXUSR);
}

TEST(DesktopPictureSaverTest, AMissingFolderIsMadeAndNamesStayInsideIt) {
    Testing::TempDir dir;
    const fs::path folder = dir.Path() / "Pictures" / "new";
    DesktopPictureSaver saver(folder);
    // The name holds parent steps, separators, a space and a question mark; none of them may move
    // the file out of the folder, which itself does not exist yet.
    const PictureSaver::Result r = saver.Save(Bytes(100, 4), "../../escape/../rug L01?.png");
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(fs::path(r.where).parent_path(), folder);
    // Only the top of the new folder path appears here: a name that had climbed out could have
    // left a second entry.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Pictures"});

    struct Case {
        const char* name;
        const char* want;
    };
    // Separators and other odd characters each become an underscore, leading dots are dropped, and
    // an empty name becomes "picture". The extension test is case-sensitive, so rug.PNG gains a
    // second one. In the last row the space and the two UTF-8 bytes of the letter ä make three
    // underscores.
    for (const Case& c : std::vector<Case>{{"kesto-rug-L01.png", "kesto-rug-L01.png"},
                                           {"../up.png", "_up.png"},
                                           {"a/b\\c.png", "a_b_c.png"},
                                           {".hidden", "hidden.png"},
                                           {"", "picture.png"},
                                           {"rug.PNG", "rug.PNG.png"},
                                           {"kuva ä.png", "kuva___.png"}})
        EXPECT_EQ(DesktopPictureSaver::SafeName(c.name), c.want) << c.name;
}

TEST(DesktopPictureSaverTest, AFolderThatCannotTakeTheFileIsAFailureAndLeavesNothing) {
    Testing::TempDir dir;
    Engine::LogCapture capture;
    const fs::path file = dir.Path() / "a-file";
    std::ofstream(file) << "x";
    struct Case {
        const char* name;
        fs::path folder;
        const char* problem;
    };
    // A regular file in the way stops the folder from being made for any user, root included,
    // whether it is the last part of the path or an earlier one.
    const Case cases[] = {
        {"a file", file, "a file stands where the folder should be"},
        {"beneath a file", file / "Pictures", "a file stands where the folder should be"},
    };
    for (const Case& c : cases) {
        const PictureSaver::Result r = DesktopPictureSaver(c.folder).Save(Bytes(100, 5), "rug.png");
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.problem, c.problem) << c.name;
        // On failure the result names the folder that was tried, not a file.
        EXPECT_EQ(r.where, c.folder.string()) << c.name;
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a-file"});

    // A full disk: the picture does not fit, and neither it nor the temporary file stays.
    const fs::path folder = dir.Path() / "full";
    fs::create_directories(folder);
    PictureSaver::Result full;
    {
        // The picture is 64 KiB against a limit of 4096 bytes, so writing fails partway with the
        // system's "File too large". The block keeps the limit to this one save, so it does not
        // affect later writes in the process.
        Testing::FileSizeLimit limit(4096);
        full = DesktopPictureSaver(folder).Save(Bytes(64 * 1024, 6), "rug.png");
    }
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.problem, "the file is too big for that disk");
    EXPECT_TRUE(Names(folder).empty());
    EXPECT_TRUE(capture.ContainsPart("Could not save a picture in " + folder.string() + ": write: File too large"));

    // A folder without write permission (root writes anyway, so only an ordinary user can tell).
    if (::geteuid() != 0) {
        const fs::path locked = dir.Path() / "locked";
        fs::create_directories(locked);
        // Read and execute stay, so the folder can still be listed and entered; only creating a
        // file in it is refused.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const PictureSaver::Result r = DesktopPictureSaver(locked).Save(Bytes(100, 7), "rug.png");
        // Full permission is given back before the checks, so the folder can be listed and cleaned
        // up whatever the save did.
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem, "no permission to write there");
        EXPECT_TRUE(Names(locked).empty());
    }
}

TEST(DesktopPictureSaverTest, TheRuntimesSaverIsThePicturesFolderElseTheDataFolderUnlessOneIsInstalled) {
    Testing::TempDir home, data;
    Testing::EnvGuard env;
    // With a temporary home and both XDG variables given as null, the pictures folder can only
    // come from the home's own .config, which is empty at first.
    env.Set("HOME", home.Str());
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_PICTURES_DIR", nullptr);
    env.Set("KESTO_DATA_DIR", data.Str());
    // No pictures folder is configured yet, so the choice falls to the data folder.
    EXPECT_EQ(DesktopPictureSaver::DefaultFolder(), data.Path());
    fs::create_directories(home.Path() / ".config");
    std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    // The same call now answers differently: the settings file is read anew, its $HOME is
    // expanded, and the folder need not exist.
    EXPECT_EQ(DesktopPictureSaver::DefaultFolder(), home.Path() / "Pictures");

    Engine::Runtime runtime;
    auto* desktop = dynamic_cast<DesktopPictureSaver*>(&PictureSaver::Of(runtime));
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->Folder(), home.Path() / "Pictures");

    // A platform's own form (a browser's download) replaces it.
    struct Download : PictureSaver {
        std::vector<std::string> offered;
        Result Save(const std::vector<std::uint8_t>&, const std::string& name) override {
            offered.push_back(name);
            Result r;
            r.ok = r.download = true;
            r.where = "your downloads";
            r.file = name;
            return r;
        }
    };
    auto download = std::make_unique<Download>();
    // The plain pointer is taken before ownership moves to the runtime, and it may be used only
    // while the runtime keeps this saver.
    Download* raw = download.get();
    PictureSaver::Install(runtime, std::move(download));
    EXPECT_EQ(&PictureSaver::Of(runtime), raw);
    EXPECT_TRUE(PictureSaver::Of(runtime).Save(Bytes(10, 8), "rug.png").ok);
    EXPECT_EQ(raw->offered, std::vector<std::string>{"rug.png"});
    // Neither finding the folder, nor making the desktop saver, nor saving through its replacement
    // creates the pictures folder.
    EXPECT_FALSE(fs::exists(home.Path() / "Pictures"));
}

// The folder as the player is told it: the desktop's pictures folder by its own name, the
// file and its name kept apart from it.
TEST(DesktopPictureSaverTest, TheFolderIsNamedInWordsThePlayerKnows) {
    Testing::EnvGuard env;
    Testing::TempDir home;
    env.Set("HOME", home.Str());
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_PICTURES_DIR", (home.Path() / "Bilder").c_str());
    struct Case {
        fs::path folder;
        std::string place;
    };
    // The pictures folder itself goes by its last name, with or without a trailing slash. Other
    // folders under home are shortened with a tilde, and the rest stay absolute. Parent steps are
    // resolved first, so home/../other is not taken to lie inside home.
    const Case cases[] = {
        {home.Path() / "Bilder", "Bilder"},
        {home.Path() / "Bilder/", "Bilder"},
        {home.Path() / "Bilder" / "Kesto", "~/Bilder/Kesto"},
        {home.Path() / ".local/share/kesto", "~/.local/share/kesto"},
        {home.Path(), "~"},
        {"/srv/rugs", "/srv/rugs"},
        {home.Path() / ".." / "other", (home.Path().parent_path() / "other").string()},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopPictureSaver::PlaceName(c.folder), c.place) << c.folder;

    DesktopPictureSaver saver(home.Path() / "Bilder");
    const PictureSaver::Result r = saver.Save(Bytes(100, 5), "kesto-rug-L01.png");
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(r.place, "Bilder");
    EXPECT_EQ(r.file, "kesto-rug-L01.png");
    EXPECT_FALSE(r.download);
    const PictureSaver::Result again = saver.Save(Bytes(100, 6), "kesto-rug-L01.png");
    // The file field carries the name really used, with its number, not the one asked for.
    EXPECT_EQ(again.file, "kesto-rug-L01-2.png");
}
