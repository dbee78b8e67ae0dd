#include "engine/save/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/file.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kChooseAnother = "choose another one with --data-dir";

std::string CannotWrite(const fs::path& folder, const std::string& problem) {
    return "cannot write in the data folder " + folder.string() + " (" + problem + "); " + kChooseAnother;
}

// The process that last took the lock wrote its id into the file; empty when unreadable.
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

std::string ProcessOf(int fd) {
    const std::string holder = HolderOf(fd);
    return holder.empty() ? std::string() : " (process " + holder + ")";
}

// A killed game leaves its probe behind; only the lock's holder probes, so any probe found
// now is such a leftover.
void RemoveLeftoverProbes(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(DataFolder::kProbePrefix, 0) != 0) continue;
        std::error_code kind;
        if (!fs::is_directory(it->symlink_status(kind))) ::unlink(it->path().c_str());
    }
}

// Creates, fills, syncs and removes a small file: what every save will need to do.
std::string ProbeWrite(const fs::path& folder) {
    const fs::path probe = folder / (DataFolder::kProbePrefix + std::to_string(::getpid()));
    DataFile file = DataFile::Open(probe, DataFile::Mode::CreateNew);
    if (!file) return file.Problem();
    static const std::string kText = "kesto\n";
    const bool ok = file.WriteAll(kText) && file.Sync() && file.Close();
    std::string problem = ok ? std::string() : file.Problem();
    if (::unlink(probe.c_str()) != 0 && problem.empty()) problem = std::string("remove a file: ") + std::strerror(errno);
    return problem;
}

// Shared locks on the lock files of the data folders above this one: refused while one of
// them is in use; held from then on, so none of them can be claimed while this one is.
bool LockAbove(const fs::path& folder, std::vector<DataFile>& above, std::string& error) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) return true;
    for (fs::path dir = real.parent_path();; dir = dir.parent_path()) {
        DataFile lock = DataFile::Open(dir / DataFolder::kLockName, DataFile::Mode::Read);
        if (lock && ::flock(lock.Fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            error = "the data folder " + folder.string() + " is inside " + dir.string() +
                    ", the data folder of another game that is running" + ProcessOf(lock.Fd()) + "; " + kChooseAnother;
            return false;
        }
        if (lock) above.push_back(std::move(lock));
        if (dir == dir.parent_path()) return true;
    }
}

// A game on one of this folder's own subfolders writes where this one will.
bool SubfoldersFree(const fs::path& folder, std::string& error) {
    for (const std::string& sub : DataFolder::Subfolders()) {
        DataFile lock = DataFile::Open(folder / sub / DataFolder::kLockName, DataFile::Mode::Read);
        if (lock && ::flock(lock.Fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            error = "another game is running on " + (folder / sub).string() + ProcessOf(lock.Fd()) +
                    ", inside the data folder " + folder.string() + "; close it first, or " + kChooseAnother;
            return false;
        }
    }
    return true;
}

}  // namespace

const std::vector<std::string>& DataFolder::Subfolders() {
    static const std::vector<std::string> names = {"notifications"};
    return names;
}

std::unique_ptr<DataFolder> DataFolder::Claim(const fs::path& folder, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(folder, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        error = "the data folder " + folder.string() + " is a file, not a folder; " + kChooseAnother;
        return nullptr;
    }
    if (!fs::exists(st)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the data folder " + folder.string() + " (" + ec.message() + "); " + kChooseAnother;
            return nullptr;
        }
    }

    const fs::path lockPath = folder / kLockName;
    DataFile lock = DataFile::Open(lockPath, DataFile::Mode::Lock);
    if (!lock) {
        error = lock.Error() ? CannotWrite(folder, lock.Problem())
                             : "the lock file " + lockPath.string() + " " + lock.Problem() + "; remove it, or " + kChooseAnother;
        return nullptr;
    }
    if (::flock(lock.Fd(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {
            error = CannotWrite(folder, std::strerror(err));
            return nullptr;
        }
        // Only shared holders: games on folders inside this one.
        if (::flock(lock.Fd(), LOCK_SH | LOCK_NB) == 0) {
            error = "another game is running on a data folder inside " + folder.string() + "; close it first, or " +
                    kChooseAnother;
            return nullptr;
        }
        error = "another game is already running on the data folder " + folder.string() + ProcessOf(lock.Fd()) +
                "; close it first, or choose another folder with --data-dir";
        return nullptr;
    }
    std::vector<DataFile> above;
    if (!SubfoldersFree(folder, error) || !LockAbove(folder, above, error)) return nullptr;
    RemoveLeftoverProbes(folder);
    if (const std::string problem = ProbeWrite(folder); !problem.empty()) {
        error = CannotWrite(folder, problem);
        return nullptr;
    }
    // Only a name for the message a second game shows; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock.Fd(), 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(lock.Fd(), pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolder>(new DataFolder(folder, std::move(lock), std::move(above)));
}

}  // namespace Engine
