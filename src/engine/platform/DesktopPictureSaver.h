#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/PictureSaver.h"

namespace Engine {

// Writes pictures as PNG files into one folder (made when missing). A picture gets a name
// no file there has yet ("-2", "-3", ... before the extension when the name is taken) and
// never replaces a file. It is written whole or not at all: into a hidden temporary file,
// synced, then linked in under its name, and the folder synced.
class DesktopPictureSaver : public PictureSaver {
public:
    explicit DesktopPictureSaver(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The user's pictures folder (UserFolders "PICTURES"), else the data folder.
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path& Folder() const { return folder_; }

    // where: the file's path; place: PlaceName of the folder. On failure nothing is left behind.
    Result Save(const std::vector<std::uint8_t>& png, const std::string& name) override;

    // The name as it is written: only letters, digits, '.', '-' and '_' (others become
    // '_'), no leading '.', ending in ".png".
    static std::string SafeName(const std::string& name);
    // A folder as the player knows it: the desktop's pictures folder by its own name
    // ("Pictures", "Bilder"), another under the home folder as "~/...", else its path.
    static std::string PlaceName(const std::filesystem::path& folder);

private:
    std::filesystem::path folder_;
};

}  // namespace Engine
