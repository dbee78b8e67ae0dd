#pragma once
#include <filesystem>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace Engine {

class Runtime;

// Key-value store kept in one JSON file ("save.json" in the data folder).
//
// Values are JSON. Records are stored as objects with their members by name; the
// game declares each record with
//     NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerData, Level, Gold, ...)
// so that a member missing from a stored record (an older save) loads as the value a
// default-constructed record has, and members the code no longer knows are ignored.
//
// Every change is written at once, atomically and durably: "save.json.tmp" is written,
// flushed and fsync'ed, renamed over "save.json", and the folder is fsync'ed. A crash
// at any point leaves either the old file or the new one. When a write fails the
// change stays in memory (the session goes on, the next write retries) and an error
// is logged.
//
// A file that cannot be parsed (or nests deeper than JsonText allows) is moved aside as
// "save.json.corrupt-<unix time>" and the store starts from defaults, with a warning in
// the log. A file that exists but cannot be opened (no permission, not a regular file) is
// not damaged: the store then writes nothing at all and OpenProblem() says why, so the
// game can stop instead of starting a new profile over the player's record.
class SaveStore {
public:
    explicit SaveStore(std::filesystem::path folder);
    // The store of the default folder; lets the runtime own it as a service.
    explicit SaveStore(Runtime& runtime);

    // $KESTO_DATA_DIR, else the --data-dir setting, else $XDG_DATA_HOME/kesto, else
    // ~/.local/share/kesto. The store creates it.
    static std::filesystem::path DefaultFolder();
    static void SetFolderOverride(std::filesystem::path folder);   // the --data-dir flag
    // Called after every file a store has written and synced, from any store (the browser
    // copies its in-memory data folder to persistent storage then). Empty: nothing.
    static void SetWrittenHook(std::function<void()> hook);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / "save.json"; }

    bool KeyExists(const std::string& key) const;
    // Typed load: T is filled by from_json (nlohmann's convention); a missing key or a
    // value of the wrong shape gives the fallback.
    template <class T> T Load(const std::string& key, const T& fallback) const;
    // Stores the value and writes the file; false when the file could not be written.
    template <class T> bool Save(const std::string& key, const T& value);
    bool SaveJson(const std::string& key, nlohmann::json value);
    std::optional<nlohmann::json> LoadJson(const std::string& key) const;
    bool Delete(const std::string& key);
    // Reads the file again (another process or a test wrote it).
    void Reload();
    // Changes whenever the key's value may have: a save or delete of that key, a reload.
    // A copy made from the value stays the stored one while this gives the same number.
    std::uint64_t Version(const std::string& key) const;

    // Empty, or why the existing file could not be opened ("Permission denied"); while
    // it is set every write is refused.
    const std::string& OpenProblem() const { return openProblem_; }
    // Writes the file as it was when last read to a free "save.json.corrupt-<time>" name
    // (for a record the game had to repair); returns that name, or empty when it failed.
    std::string KeepCopyAside();
    // Called when writes start failing (disk full, folder gone), with the reason: once,
    // and not again until a write has succeeded. The change stays in memory and the next
    // write carries it; the file on disk stays the last one written whole.
    void SetFailureHandler(std::function<void(const std::string& problem)> handler) { onFailure_ = std::move(handler); }
    // True from a failed write until the next one that succeeds.
    bool Failing() const { return failing_; }

    // Test seam: called after the new file is written and synced, before it replaces
    // the old one. Returning false abandons the write there, as a crash would.
    void SetBeforeReplaceHook(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }

private:
    bool Write();
    void Changed(const std::string& key) { changedAt_[key] = ++changes_; }

    std::filesystem::path folder_;
    nlohmann::json data_ = nlohmann::json::object();
    std::uint64_t changes_ = 0;
    std::uint64_t reloadedAt_ = 0;
    std::unordered_map<std::string, std::uint64_t> changedAt_;
    std::string readText_;      // the file as last read, for KeepCopyAside
    std::string openProblem_;
    std::function<bool()> beforeReplace_;
    std::function<void(const std::string&)> onFailure_;
    bool failing_ = false;
};

template <class T>
T SaveStore::Load(const std::string& key, const T& fallback) const {
    auto j = LoadJson(key);
    if (!j) return fallback;
    try {
        return j->template get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

template <class T>
bool SaveStore::Save(const std::string& key, const T& value) {
    return SaveJson(key, nlohmann::json(value));
}

}  // namespace Engine
