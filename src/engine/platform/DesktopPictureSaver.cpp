/*
 * Saves a PNG by writing it to a hidden temporary file in the target folder and giving it its
 * final name only once its bytes are synced. The name is cleaned by SafeName, then tried plain and
 * numbered until one is free, so no existing picture is replaced. A hard link claims the name
 * where the disk has links, and ClaimAndRename does it elsewhere. Failures once the temporary file
 * exists remove it, and the player gets a short reason while the log keeps the details.
 */
#include "engine/platform/DesktopPictureSaver.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"
#include "engine/save/SaveStore.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumbered = 9999;

// What the player is told; the log line keeps the system's own words.
std::string ForPlayer(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EFBIG: return "the file is too big for that disk";
        case EROFS: return "the folder is read-only";
        case EACCES:
        case EPERM: return "no permission to write there";
        case ENOTDIR:
        case EEXIST: return "a file stands where the folder should be";
        case ENOENT: return "the folder does not exist";
        // Other errors reach the player in the system's own words.
        default: return std::strerror(error);
    }
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // One write may take only part of the data, so the loop goes on from where it stopped. On
        // failure errno is left for the caller to read.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// "name.png", "name-2.png", "name-3.png", ...
std::string Numbered(const std::string& name, int n) {
    if (n == 1) return name;
    // The name needs a dot, which SafeName's ".png" ensures. Only the last one counts: "a.b.png"
    // with 2 gives "a.b-2.png".
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
}

// Files that cannot be linked (some removable and network disks): the name is taken by an
// empty file first, so that it is still never a file someone else made, then replaced.
bool ClaimAndRename(const std::string& tmp, const std::string& target, int& error) {
    // O_EXCL fails with EEXIST when the name is taken, and Save then tries the next number.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        // Kept before the unlink, which may change errno.
        error = errno;
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

// The path without "." and ".." steps or a closing '/'.
fs::path Plain(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // A closing '/' leaves an empty file name, so "/home/me/Art/" becomes "/home/me/Art"; the root
    // stays as it is.
    if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
    return n;
}

}  // namespace

fs::path DesktopPictureSaver::DefaultFolder() {
    if (auto pictures = UserFolders::Find("PICTURES")) return *pictures;
    return SaveStore::DefaultFolder();
}

// Each byte outside the plain set becomes '_', so no '/' can lead out of the folder, and leading
// dots go so the file is not hidden: "../my cat" becomes "_my_cat.png".
std::string DesktopPictureSaver::SafeName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        out += plain ? c : '_';
    }
    while (!out.empty() && out.front() == '.') out.erase(out.begin());
    const std::string ext = ".png";
    // The test is case-sensitive: "a.PNG" becomes "a.PNG.png".
    if (out.size() < ext.size() || out.compare(out.size() - ext.size(), ext.size(), ext) != 0) out += ext;
    // An empty name, or one of dots alone, leaves just the extension.
    if (out == ext) out = "picture" + ext;
    return out;
}

std::string DesktopPictureSaver::PlaceName(const fs::path& folder) {
    const fs::path plain = Plain(folder);
    if (auto pictures = UserFolders::Find("PICTURES"); pictures && Plain(*pictures) == plain && plain.has_filename())
        return plain.filename().string();
    const fs::path home = Plain(UserFolders::Home());
    const fs::path inside = plain.lexically_relative(home);
    // A relative path that starts with ".." lies outside the home folder. A home at the root is
    // left out, since every absolute path would count as inside it. "/home/me/Art" reads "~/Art".
    if (!home.empty() && home != home.root_path() && !inside.empty() && *inside.begin() != "..") {
        if (inside == ".") return "~";
        return (fs::path("~") / inside).string();
    }
    return plain.string();
}

PictureSaver::Result DesktopPictureSaver::Save(const std::vector<std::uint8_t>& png, const std::string& name) {
    Result result;
    result.place = PlaceName(folder_);
    auto fail = [&](const std::string& what, int error) {
        Log::Error("Could not save a picture in " + folder_.string() + ": " + what + ": " + std::strerror(error));
        result.where = folder_.string();
        result.problem = ForPlayer(error);
        return result;
    };
    if (png.empty()) {
        result.where = folder_.string();
        result.problem = "the picture could not be made";
        Log::Error("Could not save a picture in " + folder_.string() + ": it could not be encoded");
        return result;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail("create the folder", ec.value());
    if (!fs::is_directory(folder_, ec)) return fail("open the folder", ENOTDIR);

    // In the same folder because neither a link nor a rename can cross file systems.
    std::string tmp = (folder_ / ".kesto-picture-XXXXXX").string();
    // mkostemp fills in the X's in place and makes the file readable by its owner alone, hence the
    // change of mode below.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("create a file", errno);
    // A picture for the user is as readable as the files they make themselves.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // Synced before it is named, so that after a crash the name does not stand for data that never
    // reached the disk.
    if (!WriteAll(fd, png) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("write", error);
    }
    // Some disks, network ones above all, report a failed write only at close.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return fail("write", error);
    }

    const std::string file = SafeName(name);
    std::string target;
    for (int n = 1; n <= kMaxNumbered && target.empty(); ++n) {
        const std::string candidate = (folder_ / Numbered(file, n)).string();
        // A link never replaces an existing file: a name taken meanwhile is simply the next one's turn.
        if (::link(tmp.c_str(), candidate.c_str()) == 0) {
            target = candidate;
            ::unlink(tmp.c_str());
            break;
        }
        int error = errno;
        // These errors speak of links, not of the name, so the same name is tried the other way.
        if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS) {
            if (ClaimAndRename(tmp, candidate, error)) {
                target = candidate;
                break;
            }
        }
        // error comes from the link or, if that was tried, from ClaimAndRename; in both cases a
        // taken name moves on to the next number.
        if (error == EEXIST) continue;
        ::unlink(tmp.c_str());
        return fail("name the file", error);
    }
    if (target.empty()) {
        ::unlink(tmp.c_str());
        return fail("find a free name for " + file, EEXIST);
    }
    // The new name is only durable once the folder itself is synced.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        // Only a warning, as the picture already has its name.
        if (::fsync(dir) != 0) Log::Warning("Could not sync the folder " + folder_.string() + ": " + std::strerror(errno));
        ::close(dir);
    }
    result.ok = true;
    result.where = target;
    // The name really used, with its number if it got one.
    result.file = fs::path(target).filename().string();
    return result;
}

}  // namespace Engine
