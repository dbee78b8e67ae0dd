#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The user's own folders as the desktop names them. "$XDG_CONFIG_HOME/user-dirs.dirs"
// (~/.config/user-dirs.dirs by default) holds lines such as
//     XDG_PICTURES_DIR="$HOME/Pictures"
// which are read here, as a file: no program and no shell is ever run for them.
class UserFolders {
public:
    // The home folder: $HOME, else the account's home, else the temporary folder.
    static std::filesystem::path Home();
    // The folder the desktop names by key ("PICTURES", "DOWNLOAD", ...): the file's entry,
    // else an absolute $XDG_<key>_DIR. Nothing when neither names one, or when it names the
    // home folder itself (which is how a user turns such a folder off).
    static std::optional<std::filesystem::path> Find(const std::string& key);
    // The entry for key in the text of a user-dirs.dirs file, "$HOME" expanded to home.
    // The last entry wins; an entry that is not absolute, or names another variable, is
    // ignored. Exposed for tests.
    static std::optional<std::filesystem::path> Parse(const std::string& text, const std::string& key,
                                                      const std::filesystem::path& home);
};

}  // namespace Engine
