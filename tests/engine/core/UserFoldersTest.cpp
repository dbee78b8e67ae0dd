/*
 * Checks how a user folder such as Pictures is looked up from the desktop's user-dirs.dirs file.
 * The first test feeds Parse whole file texts with a fixed home folder, so it needs neither disk
 * nor environment. The second drives Find through real files in temporary folders and through
 * environment variables, changing one source at a time. Its steps build on each other: every
 * lookup sees the file and variables left by the steps before it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/UserFolders.h"
#include "support/EnvGuard.h"
#include "support/SceneHarness.h"

using Engine::UserFolders;
namespace fs = std::filesystem;

TEST(UserFoldersTest, TheFileIsReadAsTheDesktopWritesItAndNothingIsRun) {
    struct Case {
        const char* name;
        const char* text;
        const char* want;   // nullptr: no folder
    };
    const Case cases[] = {
        {"home relative", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"braced home", "XDG_PICTURES_DIR=\"${HOME}/Bilder\"\n", "/home/ann/Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Kuvat # mine\n", "/home/ann/Kuvat"},
        {"single quoted", "XDG_PICTURES_DIR='/srv/$x'\n", "/srv/$x"},
        {"escaped", "XDG_PICTURES_DIR=\"$HOME/My \\\"best\\\" \\$pics\"\n", "/home/ann/My \"best\" $pics"},
        {"spaces, comments, other keys", "# written by hand\n  XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n\tXDG_PICTURES_DIR=\"$HOME/P\"\r\n",
         "/home/ann/P"},
        {"the last entry wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
        {"a bad later entry keeps the earlier", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"B\"\n", "/home/ann/A"},
        {"relative", "XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
        {"another variable", "XDG_PICTURES_DIR=\"$USER/Pictures\"\n", nullptr},
        {"home not at the start", "XDG_PICTURES_DIR=\"/x$HOME\"\n", nullptr},
        {"a longer name", "XDG_PICTURES_DIR=\"$HOMES/x\"\n", nullptr},
        {"a command", "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", nullptr},
        {"backticks", "XDG_PICTURES_DIR=\"`id`\"\n", nullptr},
        {"a second command after it", "XDG_PICTURES_DIR=/srv/p; rm -rf ~\n", nullptr},
        {"unterminated", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", nullptr},
        {"commented out", "#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", nullptr},
        {"another key only", "XDG_PICTURES_DIRS=\"/srv\"\nXDG_MUSIC_DIR=\"/srv/m\"\n", nullptr},
        {"empty", "", nullptr},
    };
    for (const Case& c : cases) {
        // The key is given without its XDG_ prefix and _DIR suffix. The home folder is passed in,
        // which is why the expected paths can name a fixed one.
        const auto got = UserFolders::Parse(c.text, "PICTURES", "/home/ann");
        if (c.want) {
            // A fatal check, because the next line dereferences the optional.
            ASSERT_TRUE(got.has_value()) << c.name;
            // Paths are compared element by element, so a trailing slash matters: "/srv/photos/"
            // in the file must come back as "/srv/photos".
            EXPECT_EQ(*got, fs::path(c.want)) << c.name;
        } else {
            // The message is built only when the check fails, that is when got holds a path, so
            // the dereference never meets an empty optional.
            EXPECT_FALSE(got.has_value()) << c.name << ": " << got->string();
        }
    }
}

TEST(UserFoldersTest, FindReadsTheConfigFolderThenTheEnvironmentAndTheHomeFolderMeansNone) {
    Testing::TempDir home, config;
    Testing::EnvGuard env;
    env.Set("HOME", home.Str());
    env.Set("XDG_CONFIG_HOME", config.Str());
    // A null value means not set, which keeps the desktop that runs the tests from supplying a
    // folder of its own.
    env.Set("XDG_PICTURES_DIR", nullptr);
    // Each call replaces the whole file. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the next Find.
    auto write = [&](const fs::path& folder, const std::string& text) {
        fs::create_directories(folder);
        std::ofstream(folder / "user-dirs.dirs") << text;
    };

    EXPECT_FALSE(UserFolders::Find("PICTURES").has_value());   // no file, nothing set
    write(config.Path(), "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    EXPECT_EQ(UserFolders::Find("PICTURES"), home.Path() / "Pictures");
    EXPECT_FALSE(UserFolders::Find("DOWNLOAD").has_value());

    // Set to the home folder: the user turned it off.
    write(config.Path(), "XDG_PICTURES_DIR=\"$HOME/\"\n");
    // The entry is "$HOME/" with a slash at the end, and it must still be recognised as the home
    // folder itself.
    EXPECT_FALSE(UserFolders::Find("PICTURES").has_value());

    // Without an entry, the environment's absolute value.
    write(config.Path(), "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    env.Set("XDG_PICTURES_DIR", "relative/pics");
    // The file exists but lacks this key, so the lookup goes on to the variable, whose relative
    // value is rejected as it would be in the file.
    EXPECT_FALSE(UserFolders::Find("PICTURES").has_value());
    env.Set("XDG_PICTURES_DIR", "/srv/pics");
    EXPECT_EQ(UserFolders::Find("PICTURES"), fs::path("/srv/pics"));

    // A relative XDG_CONFIG_HOME is ignored: ~/.config is read.
    env.Set("XDG_PICTURES_DIR", nullptr);
    env.Set("XDG_CONFIG_HOME", "relative");
    write(home.Path() / ".config", "XDG_PICTURES_DIR=\"/srv/from-home-config\"\n");
    // The file in the other config folder now holds only a music entry, so this path can only have
    // come from .config under the home folder.
    EXPECT_EQ(UserFolders::Find("PICTURES"), fs::path("/srv/from-home-config"));
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserFolders::Find("PICTURES"), fs::path("/srv/from-home-config"));
}
