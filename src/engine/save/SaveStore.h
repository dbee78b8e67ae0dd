#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// Key-value store kept in one JSON file ("save.json" in the data folder). Values are
// JSON; records are stored as objects with their members by name, so a member missing
// from a stored record loads as its type's empty value. Every Save writes the file
// atomically and durably (new file, flush, fsync, rename, fsync of the folder).
// A file that cannot be parsed is moved aside as "save.json.corrupt-<time>" and the
// store starts empty, with a log line.
class SaveStore {
public:
    explicit SaveStore(std::filesystem::path folder);

    // $KESTO_DATA_DIR, else the --data-dir setting, else $XDG_DATA_HOME/kesto, else ~/.local/share/kesto.
    static std::filesystem::path DefaultFolder();
    static void SetFolderOverride(std::filesystem::path folder);   // the --data-dir flag

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / "save.json"; }

    bool KeyExists(const std::string& key) const;
    // Typed load: T is default-constructed and then filled by from_json (nlohmann's
    // convention); a missing key or a value of the wrong shape gives the fallback.
    template <class T> T Load(const std::string& key, const T& fallback) const;
    template <class T> void Save(const std::string& key, const T& value);
    void SaveJson(const std::string& key, nlohmann::json value);
    std::optional<nlohmann::json> LoadJson(const std::string& key) const;
    void Delete(const std::string& key);
    // Reads the file again (another process or a test wrote it).
    void Reload();

private:
    void Write();

    std::filesystem::path folder_;
    nlohmann::json data_ = nlohmann::json::object();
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
void SaveStore::Save(const std::string& key, const T& value) {
    SaveJson(key, nlohmann::json(value));
}

}  // namespace Engine
