/*
 * Turns game events into JSON lines: the named event methods and Custom all go through Write,
 * which records the event in memory and hands the serialized line to Append. Append opens the file
 * anew for each event, rotates it when the line would not fit, and reports failures through Warn,
 * whose warned_ flag it resets after a successful write.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/RecentRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/save/DataFile.h"
#include "engine/save/SaveStore.h"

namespace Engine {

Analytics::Analytics(Runtime& runtime) : runtime_(runtime) {}

std::filesystem::path Analytics::FilePath() const {
    return (folder_.empty() ? SaveStore::DefaultFolder() : folder_) / kFileName;
}

void Analytics::GameStart() { Write(kGameStart, {}); }
void Analytics::LevelStart(int levelIndex) { Write(kLevelStart, {{"level_index", levelIndex}}); }
void Analytics::LevelComplete(int levelIndex) { Write(kLevelComplete, {{"level_index", levelIndex}}); }
void Analytics::PushNotificationEnabled() { Write(kPushEnabled, {}); }
void Analytics::PushNotificationClicked(const std::string& messageId) { Write(kPushClicked, {{"message_id", messageId}}); }
void Analytics::Custom(const std::string& name, const AnalyticsParams& params) { Write(name, params); }

void Analytics::Warn(const std::string& problem) {
    if (warned_) return;
    warned_ = true;
    Log::Warning("analytics: " + problem + "; events are dropped");
}

void Analytics::Append(const std::string& text) {
    const auto path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    DataFile file = DataFile::Open(path, DataFile::Mode::Append);
    if (!file) return Warn("cannot write " + path.string() + " (" + file.Problem() + ")");
    // An empty file is not rotated, so a single line longer than the limit is still written. With
    // a limit of 100 and a size of 90, a 10-byte line stays and an 11-byte one rotates.
    if (const std::uintmax_t size = file.Size(); size > 0 && size + text.size() > rotateBytes_) {
        // A file that cannot be moved aside is not written on: it would grow without bound.
        const auto old = path.parent_path() / kOldFileName;
        // Closed before the rename and reopened after it, because an open handle would follow the
        // renamed file and the line would land there.
        file.Close();
        if (::rename(path.c_str(), old.c_str()) != 0)
            return Warn("cannot move " + path.string() + " aside to " + old.string() + " (" + std::strerror(errno) + ")");
        file = DataFile::Open(path, DataFile::Mode::Append);
        if (!file) return Warn("cannot write " + path.string() + " (" + file.Problem() + ")");
    }
    if (!file.WriteAll(text)) return Warn("cannot write " + path.string() + " (" + file.Problem() + ")");
    warned_ = false;
}

void Analytics::Write(const std::string& name, const AnalyticsParams& params) {
    Event e{name, params, runtime_.GetClock().Now().ToIso()};
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        if (const int* i = std::get_if<int>(&value)) line["params"][key] = *i;
        else line["params"][key] = std::get<std::string>(value);
    }
    line["time"] = e.time;
    // Recorded before the file is touched, so Sent() includes events whose write fails. The move
    // empties e, so its time must be read first.
    RecentRecord::Append(sent_, std::move(e));

    Append(line.dump() + '\n');
}

}  // namespace Engine
