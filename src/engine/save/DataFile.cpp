/*
 * Opens files under fixed rules and keeps the descriptor together with the text of the last
 * problem. Open sets fd_ only once the opened object has proved to be a regular file; WriteAll,
 * Sync and Close then work on fd_ and report through Fail, which turns errno into Problem(). A
 * descriptor has a single owner: a move hands it on and leaves -1, which the destructor and Close
 * take as nothing to close.
 */
#include "engine/save/DataFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// O_NONBLOCK: a FIFO that slipped in after the check opens at once instead of waiting for a
// reader or writer; the fstat afterwards refuses it.
constexpr int kAlways = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

}  // namespace

DataFile DataFile::Open(const std::filesystem::path& path, Mode mode, unsigned permissions) {
    DataFile file;
    struct stat st {};
    // lstat describes a link itself, not its target, so a link is seen as one here.
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // Whatever is not a plain file is never opened: opening a device can already do something.
    if (exists && !S_ISREG(st.st_mode) && !(mode == Mode::Replace && S_ISLNK(st.st_mode))) {
        file.problem_ = RegularFile::KindProblem(st.st_mode);
        return file;
    }
    int flags = kAlways;
    switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        case Mode::Append: flags |= O_WRONLY | O_APPEND | O_CREAT; break;
        case Mode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
        case Mode::Replace:
            // A stale file (or a planted link) goes; the new one is made from nothing.
            if (exists && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
                file.Fail("cannot remove the old file");
                return file;
            }
            // O_EXCL makes the open fail if the name was taken again after the unlink.
            flags |= O_WRONLY | O_CREAT | O_EXCL;
            break;
        // No O_TRUNC: what an earlier holder wrote stays readable until the new one replaces it.
        case Mode::Lock: flags |= O_RDWR | O_CREAT; break;
    }
    const int fd = ::open(path.c_str(), flags, static_cast<mode_t>(permissions));
    if (fd < 0) {
        // Saved now because the lstat below may overwrite errno.
        const int err = errno;
        struct stat now {};
        // O_NOFOLLOW reports a link in the last path component as ELOOP. The second lstat puts it
        // in words, and error_ stays 0 to mark a wrong kind of file.
        if (err == ELOOP && ::lstat(path.c_str(), &now) == 0) {
            file.problem_ = RegularFile::KindProblem(now.st_mode);
        } else {
            file.error_ = err;
            file.problem_ = std::strerror(err);
        }
        return file;
    }
    // Something may have taken the name between the check and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.problem_ = RegularFile::KindProblem(st.st_mode);
        ::close(fd);
        return file;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd_ = fd;
    return file;
}

RegularFile::Result DataFile::Read(const std::filesystem::path& path, std::size_t limit) {
    return RegularFile::Read(path, limit, RegularFile::Links::Refuse);
}

std::string DataFile::FolderProblem(const std::filesystem::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return "is a symbolic link, not a folder";
    return "is a file, not a folder";
}

DataFile::~DataFile() {
    if (fd_ >= 0) ::close(fd_);
}

DataFile::DataFile(DataFile&& other) noexcept
    : fd_(other.fd_), error_(other.error_), problem_(std::move(other.problem_)) {
    other.fd_ = -1;
}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        error_ = other.error_;
        problem_ = std::move(other.problem_);
        other.fd_ = -1;
    }
    return *this;
}

std::uintmax_t DataFile::Size() const {
    struct stat st {};
    // A closed file and a failed fstat both give 0, the same as an empty file.
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

bool DataFile::WriteAll(const char* data, std::size_t size) {
    if (fd_ < 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            // An interrupted write has stored nothing, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return Fail("write");
        }
        // After a short write only the rest is sent: 4 of 10 bytes written leaves 6, starting at
        // the fifth.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool DataFile::Sync() { return fd_ >= 0 && (::fsync(fd_) == 0 || Fail("fsync")); }

bool DataFile::Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    // Cleared before the result is looked at, so the destructor can't close a number the system
    // may have given to another file.
    fd_ = -1;
    return rc == 0 || Fail("close");
}

bool DataFile::Fail(const std::string& what) {
    error_ = errno;
    problem_ = what + ": " + std::strerror(error_);
    return false;
}

}  // namespace Engine
