/*
 * Reads a file by opening it first and judging the open descriptor afterwards, so the type and
 * size checked belong to the very file that is read, even if the path is replaced meanwhile. The
 * size from fstat is only a first guess: the read loop copes with a file that shrinks or grows,
 * and holds it to the limit. Failures come back as a status with a reason and no bytes.
 */
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {
// Whole multiples of 1 << 20 read as MB: the default limit gives "larger than 256 MB", while
// 1500000 stays in bytes.
std::string TooLargeText(std::size_t limit) {
    if (limit >= (std::size_t(1) << 20) && limit % (std::size_t(1) << 20) == 0)
        return "larger than " + std::to_string(limit >> 20) + " MB";
    return "larger than " + std::to_string(limit) + " bytes";
}
}  // namespace

std::string RegularFile::KindProblem(unsigned mode) {
    if (S_ISLNK(mode)) return "is a symbolic link, not a file";
    if (S_ISDIR(mode)) return "is a folder, not a file";
    return "is not a regular file";
}

RegularFile::Result RegularFile::Read(const std::filesystem::path& path, std::size_t limit, Links links) {
    Result r;
    // Non-blocking so that opening a FIFO returns at once; the type check below refuses it.
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0) {
        // Saved before lstat, which may overwrite errno.
        const int err = errno;
        struct stat lst {};
        // ELOOP can also come from a loop of links among the parent folders, so lstat confirms
        // that the last part of the path is itself a link.
        if (err == ELOOP && noFollow && ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            r.status = Status::NotRegular;
            r.problem = KindProblem(lst.st_mode);
            return r;
        }
        r.status = err == ENOENT ? Status::Missing : Status::Unreadable;
        r.problem = err == ENOENT ? "no such file" : std::strerror(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = Status::Unreadable;
        r.problem = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.status = Status::NotRegular;
        r.problem = KindProblem(st.st_mode);
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        r.status = Status::TooLarge;
        r.problem = TooLargeText(limit);
    }
    if (r.status != Status::Ok) {
        ::close(fd);
        return r;
    }
    r.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of 0 does. For a 10-byte
        // file the buffer grows to 4106, the next read returns 0, and the final resize cuts it
        // back to 10.
        if (have == r.bytes.size()) {
            // The file may have grown since fstat: read on up to the limit.
            if (r.bytes.size() >= limit) {
                // At the limit one more byte is tried outside the buffer: getting it means the
                // file is too large.
                char extra;
                if (::read(fd, &extra, 1) > 0) {
                    r.status = Status::TooLarge;
                    r.problem = TooLargeText(limit);
                    r.bytes.clear();
                }
                break;
            }
            r.bytes.resize(std::min(limit, r.bytes.size() + 4096));
        }
        ssize_t n = ::read(fd, &r.bytes[have], r.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = Status::Unreadable;
            r.problem = std::strerror(errno);
            r.bytes.clear();
            break;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (r.status == Status::Ok) r.bytes.resize(have);
    ::close(fd);
    return r;
}

}  // namespace Engine
