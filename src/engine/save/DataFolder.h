#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// The data folder (save file, analytics), claimed by one running game:
//     std::string error;
//     auto folder = DataFolder::Claim(SaveStore::DefaultFolder(), error);
//     if (!folder) { print error; exit before play }
// Claim creates the folder when missing, proves that a file can be written, synced and
// removed in it, and takes an exclusive lock on "kesto.lock" inside it, held until the
// DataFolder is destroyed (or the process ends, however it ends). A second game on the
// same folder is refused: two writers would each replace the other's save file.
class DataFolder {
public:
    static constexpr const char* kLockName = "kesto.lock";

    // nullptr with one line for the player in error when the folder cannot be used.
    static std::unique_ptr<DataFolder> Claim(const std::filesystem::path& folder, std::string& error);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    DataFolder(std::filesystem::path path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

    std::filesystem::path path_;
    int lockFd_ = -1;
};

}  // namespace Engine
