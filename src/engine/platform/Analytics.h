#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

// A parameter value of an analytics event.
using AnalyticsValue = std::variant<int, std::string>;
// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// The analytics sink: each event is appended as one JSON line
//   {"event": "...", "params": {...}, "time": "2026-05-04T10:11:12"}
// (local time) to "analytics.jsonl" in the data folder. Fire and forget: a file that
// cannot be written (a link, a FIFO, a folder in its place) costs one warning for each run
// of failures and nothing else. A runtime service.
// The file is bounded: a line that would take it past RotateBytes() first moves it to
// "analytics.jsonl.1" (replacing the one before), so the two never hold much more than
// twice that. When it cannot be moved aside, events are dropped rather than grow it.
class Analytics {
public:
    // Wire names of the standard events.
    static constexpr const char* kGameStart = "game_start";
    static constexpr const char* kLevelStart = "level_start";
    static constexpr const char* kLevelComplete = "level_complete";
    static constexpr const char* kPushEnabled = "push_notification_enabled";
    static constexpr const char* kPushClicked = "push_notification_click";
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.jsonl.1";
    static constexpr std::uintmax_t kDefaultRotateBytes = 1024 * 1024;

    explicit Analytics(Runtime& runtime);
    static Analytics& Of(Runtime& runtime) { return runtime.Service<Analytics>(); }

    void GameStart();
    void LevelStart(int levelIndex);      // params: "level_index"
    void LevelComplete(int levelIndex);   // params: "level_index"
    void PushNotificationEnabled();
    void PushNotificationClicked(const std::string& messageId);   // params: "message_id"
    void Custom(const std::string& name, const AnalyticsParams& params);
    // Any event by its wire name (the publisher's progression events come through here).
    void Write(const std::string& name, const AnalyticsParams& params);

    struct Event {
        std::string name;
        AnalyticsParams params;
        std::string time;
    };
    // What was sent during this run, in order (tests read it); a long run keeps the latest
    // RecentRecord::kLimit or more.
    const std::vector<Event>& Sent() const { return sent_; }
    void ClearRecord() { sent_.clear(); }

    // The file lines go to; the save store's data folder unless set.
    std::filesystem::path FilePath() const;
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    std::uintmax_t RotateBytes() const { return rotateBytes_; }
    void SetRotateBytes(std::uintmax_t bytes) { rotateBytes_ = bytes; }

private:
    void Append(const std::string& text);
    void Warn(const std::string& problem);

    Runtime& runtime_;
    std::filesystem::path folder_;
    std::vector<Event> sent_;
    std::uintmax_t rotateBytes_ = kDefaultRotateBytes;
    bool warned_ = false;
};

}  // namespace Engine
