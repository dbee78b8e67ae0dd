/*
 * Records analytics events both in memory and as lines of a JSON file. The named event methods all
 * go through Write, which builds the line, keeps the event in the record, rotates the file if
 * needed and appends. The file is opened anew for each event, so a changed folder takes effect at
 * the next one.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/RecentRecord.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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
    // The event is moved away here, so its time has to be copied into the line first.
    RecentRecord::Append(sent_, std::move(e));

    const auto path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::string text = line.dump() + '\n';
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file sets ec and skips the rotation. An empty file is not rotated either, so a
    // line longer than the limit is still written, to a file of its own.
    if (!ec && size > 0 && size + text.size() > rotateBytes_)
        std::filesystem::rename(path, path.parent_path() / kOldFileName, ec);
    std::ofstream out(path, std::ios::app);
    out << text;
    out.flush();
    // Checked after the flush, so that a failed open and a failed write both show here.
    if (!out && !warned_) {
        warned_ = true;
        Log::Warning("analytics: cannot write " + path.string() + "; events are dropped");
    }
}

}  // namespace Engine
