/*
 * Claims a folder for one running game by holding an flock on a file inside it. Claim checks or
 * creates the folder, takes the lock, proves that writing works, and only then records its process
 * id. The open descriptor is the claim: the DataFolder owns it, and the failing paths close it.
 */
#include "engine/save/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::string CannotWrite(const fs::path& folder, int err) {
    return "cannot write in the data folder " + folder.string() + " (" + std::strerror(err) +
           "); choose another one with --data-dir";
}

// The process that holds the lock wrote its id into the file; empty when unreadable.
std::string HolderOf(int fd) {
    char buf[32] = {};
    // pread leaves the file offset alone. The buffer keeps its last byte free, and only the n
    // bytes read go into the string.
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Other text than digits counts as no id, so the message leaves the process out.
    return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

// Creates, fills, syncs and removes a small file: what every save will need to do.
int ProbeWrite(const fs::path& folder) {
    const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int err = 0;
    static const char kText[] = "kesto\n";
    // A short write need not set errno, so EIO makes sure that err ends up non-zero.
    if (::write(fd, kText, sizeof kText - 1) != static_cast<ssize_t>(sizeof kText - 1)) err = errno ? errno : EIO;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (::unlink(probe.c_str()) != 0 && !err) err = errno;
    return err;
}

}  // namespace

std::unique_ptr<DataFolder> DataFolder::Claim(const fs::path& folder, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(folder, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        error = "the data folder " + folder.string() + " is a file, not a folder; choose another one with --data-dir";
        return nullptr;
    }
    if (!fs::exists(st)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the data folder " + folder.string() + " (" + ec.message() +
                    "); choose another one with --data-dir";
            return nullptr;
        }
    }

    const fs::path lockPath = folder / kLockName;
    // No O_TRUNC here: it would erase the holder's id before the lock is tried. O_CLOEXEC matters
    // because an flock belongs to the open file, so a child program that inherited the descriptor
    // would keep the lock alive.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = CannotWrite(folder, errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since reading the holder's id and closing can both change errno.
        const int err = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (err != EWOULDBLOCK) {
            error = CannotWrite(folder, err);
            return nullptr;
        }
        error = "another game is already running on the data folder " + folder.string() +
                (holder.empty() ? std::string() : " (process " + holder + ")") +
                "; close it first, or choose another folder with --data-dir";
        return nullptr;
    }
    if (const int err = ProbeWrite(folder)) {
        ::close(fd);
        error = CannotWrite(folder, err);
        return nullptr;
    }
    // Only a name for the message a second game shows; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so that a shorter id leaves no old digits: "99" over "12345" would read as
    // "99", a newline and "45", which HolderOf rejects.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolder>(new DataFolder(folder, fd));
}

DataFolder::~DataFolder() {
    if (lockFd_ >= 0) ::close(lockFd_);   // closing releases the lock
}

}  // namespace Engine
