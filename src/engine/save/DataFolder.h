#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/save/DataFile.h"

namespace Engine {

// The data folder (save file, analytics, notifications), claimed by one running game:
//     std::string error;
//     auto folder = DataFolder::Claim(SaveStore::DefaultFolder(), error);
//     if (!folder) { print error; exit before play }
// Claim creates the folder when missing, proves that a file can be written, synced and
// removed in it (a probe a killed game left behind goes first), and takes an exclusive lock
// on "kesto.lock" inside it, held until the DataFolder is destroyed (or the process ends,
// however it ends). A second game on the same folder is refused: two writers would each
// replace the other's save file. So is a folder inside one in use, and one around a folder
// in use (a game holds a shared lock on the lock file of every data folder above its own,
// and a folder's own subfolders are checked), since the outer game writes into the inner.
class DataFolder {
public:
    static constexpr const char* kLockName = "kesto.lock";
    static constexpr const char* kProbePrefix = ".write-check-";
    // The subfolders a game keeps in its data folder.
    static const std::vector<std::string>& Subfolders();

    // nullptr with one line for the player in error when the folder cannot be used.
    static std::unique_ptr<DataFolder> Claim(const std::filesystem::path& folder, std::string& error);
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    DataFolder(std::filesystem::path path, DataFile lock, std::vector<DataFile> above)
        : path_(std::move(path)), lock_(std::move(lock)), above_(std::move(above)) {}

    std::filesystem::path path_;
    DataFile lock_;                // closing it releases the lock
    std::vector<DataFile> above_;  // shared locks on the data folders around this one
};

}  // namespace Engine
