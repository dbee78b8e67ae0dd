/*
 * Holds the whole store as one JSON object in memory and mirrors it to disk. Reload fills data_
 * from the file; SaveJson and Delete change it, stamp the key with a new version and have Write
 * put out the complete object. Reload also sets openProblem_ when an existing file can't be
 * opened, and Write refuses to touch the disk until a later Reload clears it. The folder override
 * and the written hook are shared by all stores in the process.
 */
#include "engine/save/SaveStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/UserFolders.h"
#include "engine/save/DataFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

fs::path g_folderOverride;
std::function<void()> g_writtenHook;

// Far beyond any real record: a bigger file is damage, not progress.
constexpr size_t kMaxSaveBytes = size_t(16) << 20;

const char* EnvValue(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to the empty string counts as unset, so the next choice of folder applies.
    return v && *v ? v : nullptr;
}

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// A free name "save.json.corrupt-<time>" (with "-2", "-3"... when several go aside in one second).
fs::path CorruptName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path candidate = base;
    std::error_code ec;
    // symlink_status also sees a link whose target is gone, so such a name counts as taken. The
    // first candidate has no suffix; the second ends in "-2".
    for (int i = 2; fs::exists(fs::symlink_status(candidate, ec)); ++i) candidate = base + "-" + std::to_string(i);
    return candidate;
}

}  // namespace

SaveStore::SaveStore(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Only logged: the store goes on in memory, and a later Write reports its own failure.
    if (ec) Log::Error("Could not create the data folder " + folder_.string() + ": " + ec.message());
    Reload();
}

SaveStore::SaveStore(Runtime&) : SaveStore(DefaultFolder()) {}

fs::path SaveStore::DefaultFolder() {
    if (const char* dir = EnvValue("KESTO_DATA_DIR")) return dir;
    if (!g_folderOverride.empty()) return g_folderOverride;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = EnvValue("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kesto";
    return UserFolders::Home() / ".local" / "share" / "kesto";
}

// Set this before a store is built on the default folder; an existing store keeps the folder it
// was constructed with.
void SaveStore::SetFolderOverride(fs::path folder) { g_folderOverride = std::move(folder); }

void SaveStore::SetWrittenHook(std::function<void()> hook) { g_writtenHook = std::move(hook); }

bool SaveStore::KeyExists(const std::string& key) const { return data_.contains(key); }

std::optional<nlohmann::json> SaveStore::LoadJson(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

bool SaveStore::SaveJson(const std::string& key, nlohmann::json value) {
    data_[key] = std::move(value);
    // The new value and version stand even if Write then fails, so false means "not confirmed on
    // disk", not "unchanged".
    Changed(key);
    return Write();
}

bool SaveStore::Delete(const std::string& key) {
    // Deleting a missing key succeeds without a write or a new version.
    if (data_.erase(key) == 0) return true;
    Changed(key);
    return Write();
}

std::uint64_t SaveStore::Version(const std::string& key) const {
    auto it = changedAt_.find(key);
    // Both numbers come from the one counter changes_, so the larger is the later event. After
    // construction every key gives 1; saving "a" makes it 2 for "a" alone; a reload then gives 3
    // for all keys.
    return it == changedAt_.end() ? reloadedAt_ : std::max(it->second, reloadedAt_);
}

void SaveStore::Reload() {
    // Counted before the file is read, so versions change even when the reload ends with an empty
    // store.
    reloadedAt_ = ++changes_;
    changedAt_.clear();
    data_ = nlohmann::json::object();
    readText_.clear();
    openProblem_.clear();
    const fs::path file = FilePath();
    std::error_code ec;
    // A temporary file is what an interrupted write leaves behind; the real file still holds the last save.
    fs::remove(file.string() + ".tmp", ec);

    RegularFile::Result read = DataFile::Read(file, kMaxSaveBytes);
    // No file is a normal first start: data_ is empty and openProblem_ is clear, so writes are
    // allowed.
    if (read.status == RegularFile::Status::Missing) return;
    if (read.status == RegularFile::Status::Unreadable || read.status == RegularFile::Status::NotRegular) {
        // Nothing says the record is bad: overwriting it with a new profile would lose it.
        openProblem_ = read.problem;
        Log::Error("Save file " + file.string() + " cannot be opened (" + read.problem + "); it is left untouched");
        return;
    }
    std::string problem;
    if (read.status == RegularFile::Status::TooLarge) {
        problem = "it is " + read.problem;
    } else {
        try {
            nlohmann::json parsed = JsonText::Parse(read.bytes);
            if (parsed.is_object()) {
                data_ = std::move(parsed);
                // The exact bytes are kept beside the parsed object; KeepCopyAside can then write
                // them unchanged. Write doesn't update them.
                readText_ = std::move(read.bytes);
                return;
            }
            problem = "it does not hold a JSON object";
        } catch (const JsonText::Error& e) {
            problem = e.what();
        }
    }

    // Reached for a file that is too large, isn't valid JSON or holds something other than an
    // object; data_ is still the empty object set above.
    const fs::path aside = CorruptName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning("Save file " + file.string() + " cannot be read (" + problem + ") nor moved aside (" +
                     ec.message() + "); starting from defaults");
        return;
    }
    Log::Warning("Save file " + file.string() + " cannot be read (" + problem + "); moved it aside as " +
                 aside.filename().string() + " and starting from defaults");
}

std::string SaveStore::KeepCopyAside() {
    const fs::path aside = CorruptName(FilePath());
    // CreateNew fails if the name was taken since CorruptName looked, so an earlier copy isn't
    // overwritten.
    DataFile out = DataFile::Open(aside, DataFile::Mode::CreateNew);
    if (!out) {
        Log::Error("Could not keep a copy of the save file as " + aside.string() + ": " + out.Problem());
        return {};
    }
    if (!out.WriteAll(readText_) || !out.Sync() || !out.Close()) {
        ::unlink(aside.c_str());
        Log::Error("Could not keep a copy of the save file as " + aside.string() + ": " + out.Problem());
        return {};
    }
    if (g_writtenHook) g_writtenHook();
    return aside.filename().string();
}

bool SaveStore::Write() {
    const fs::path file = FilePath();
    const std::string tmp = file.string() + ".tmp";
    // removeTmp is true only where this call has created the temporary file and it has no further
    // use.
    auto fail = [&](const std::string& problem, bool removeTmp) {
        if (removeTmp) ::unlink(tmp.c_str());
        Log::Error("Could not write " + file.string() + ": " + problem);
        // Only the first failure in a row reaches the handler; failing_ holds back the rest until
        // a write succeeds.
        if (!failing_ && onFailure_) onFailure_(problem);
        failing_ = true;
        return false;
    };
    if (!openProblem_.empty()) return fail("the existing file cannot be opened (" + openProblem_ + ")", false);
    // One line: indentation would grow with every level of nesting.
    const std::string text = JsonText::Dump(data_) + "\n";

    DataFile out = DataFile::Open(tmp, DataFile::Mode::Replace);
    if (!out) return fail("open " + tmp + ": " + out.Problem(), false);
    // The data must be synced before the rename, or a crash could leave the real name on an
    // incomplete file.
    if (!out.WriteAll(text) || !out.Sync() || !out.Close()) return fail(out.Problem(), true);

    // The temporary file stays, as after a crash; the next Reload removes it.
    if (beforeReplace_ && !beforeReplace_()) return fail("interrupted before the new file replaced the old one", false);

    // Both names are in the same folder, so the rename swaps the file in one step and readers find
    // the old or the new one whole.
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail(ErrnoText("rename"), true);

    // The rename is only durable once the folder itself is synced.
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here the new file is already in place: a failure means only that the rename may not
    // survive a crash, and no temporary file is left to remove.
    if (dir < 0) return fail(ErrnoText("open the folder"), false);
    int rc = ::fsync(dir);
    // The text is built before close, which could change errno.
    std::string problem = rc != 0 ? ErrnoText("fsync the folder") : std::string();
    ::close(dir);
    if (rc != 0) return fail(problem, false);
    failing_ = false;
    if (g_writtenHook) g_writtenHook();
    return true;
}

}  // namespace Engine
