/*
 * Keeps reminders and their channels in memory, mirrors them to a JSON state in the data folder
 * and shows each one when its time comes. The constructor loads the state, marks what is overdue
 * and adds an Update hook that leads to ShowDue about once a second. Methods that change the lists
 * save the whole state again through Write, which does nothing when there is no store. Whether a
 * reminder counts as delivered depends on the clock alone; the shown flag only keeps it from being
 * presented twice.
 */
#include "engine/platform/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/save/DataFile.h"
#include "engine/save/SaveStore.h"

namespace Engine {

namespace {
// Everything under one key, so one write keeps it whole.
constexpr const char* kStateKey = "notifications";

// Gives an empty string for a missing key or another type, so a damaged entry loads with gaps
// instead of throwing.
std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Gives 0 for a missing key or anything but an integer, a fraction such as 3.5 included. An entry
// whose Id reads as 0 is then dropped by the constructor.
std::int64_t Int(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}
}  // namespace

LocalNotifications::LocalNotifications(Runtime& runtime) : runtime_(runtime) {
    const auto folder = SaveStore::DefaultFolder() / kFolder;
    // An empty string means the folder can be used. Any other text becomes part of the warning
    // below, and store_ stays null for the run.
    std::string problem = DataFile::FolderProblem(folder);
    if (problem.empty()) {
        store_ = std::make_unique<SaveStore>(folder);
        // A state file that cannot be opened refuses every write: say so once, not at each.
        if (!store_->OpenProblem().empty()) {
            problem = "holds a state file that " + store_->OpenProblem();
            store_.reset();
        }
    }
    if (!problem.empty())
        Log::Warning("notifications: " + folder.string() + " " + problem + "; reminders are kept for this run only");
    // No store, no saved state and a state that is not an object all end up as an empty object, so
    // the lookups below need no further checks.
    nlohmann::json state = store_ ? store_->LoadJson(kStateKey).value_or(nlohmann::json::object()) : nlohmann::json::object();
    if (!state.is_object()) state = nlohmann::json::object();
    if (auto c = state.find("Channels"); c != state.end() && c->is_array())
        for (const auto& j : *c)
            if (j.is_object())
                channels_.push_back({Text(j, "Id"), Text(j, "Name"), Text(j, "Description"), int(Int(j, "Importance"))});
    if (auto s = state.find("Scheduled"); s != state.end() && s->is_array())
        for (const auto& j : *s) {
            if (!j.is_object()) continue;
            Entry e;
            e.id = static_cast<int>(Int(j, "Id"));
            e.notification = {Text(j, "Channel"), Text(j, "Title"), Text(j, "Text"), Int(j, "FireTime")};
            auto shown = j.find("Shown");
            e.shown = shown != j.end() && shown->is_boolean() && shown->get<bool>();
            // Identifiers start at 1, so an entry without a positive one is left out.
            if (e.id > 0) entries_.push_back(std::move(e));
        }
    // A NextId that is missing or out of range falls back to 1, and the loop then lifts it above
    // every loaded identifier: a saved 3 beside an entry 7 gives 8. Saving NextId itself matters
    // because a cancelled entry leaves no other trace of its identifier.
    const std::int64_t next = Int(state, "NextId");
    nextId_ = next > 0 && next < INT32_MAX ? static_cast<int>(next) : 1;
    for (const Entry& e : entries_) nextId_ = std::max(nextId_, e.id + 1);
    // What fell due while the game was closed is delivered; the player is here now, so
    // it is not shown late.
    bool changed = false;
    const std::int64_t now = runtime_.GetClock().UnixSeconds();
    for (Entry& e : entries_)
        if (!e.shown && e.notification.fireTime <= now) e.shown = changed = true;
    if (changed) Write();
    // The hook holds this, so the destructor has to remove it. It is added last, when the loaded
    // entries are already sorted into shown and still due.
    hook_ = runtime_.AddHook(FramePhase::Update, [this] {
        // lastCheck_ starts at -1, which lets the first frame check at once; later checks wait
        // until a full second of runtime time has passed.
        if (runtime_.Time() - lastCheck_ < 1.0 && lastCheck_ >= 0.0) return;
        lastCheck_ = runtime_.Time();
        ShowDue();
    });
}

LocalNotifications::~LocalNotifications() { runtime_.RemoveHook(hook_); }

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // A known id is overwritten in place, so registering the same channel at every start does not
    // pile up copies.
    for (NotificationChannel& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            Write();
            return;
        }
    channels_.push_back(channel);
    Write();
}

int LocalNotifications::Schedule(const LocalNotification& notification) {
    // The counter moves on before Write, so the saved NextId is already past this identifier. A
    // fire time in the past is accepted and comes up at the next check.
    const int id = nextId_++;
    entries_.push_back({id, notification, false});
    Write();
    return id;
}

NotificationStatus LocalNotifications::Status(int id) const {
    // Compares the clock, not the shown flag, so a reminder can read as Delivered shortly before
    // ShowDue presents it, or when presenting it failed.
    for (const Entry& e : entries_)
        if (e.id == id)
            return e.notification.fireTime <= runtime_.GetClock().UnixSeconds() ? NotificationStatus::Delivered
                                                                                 : NotificationStatus::Scheduled;
    return NotificationStatus::Unknown;
}

void LocalNotifications::Cancel(int id) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id) {
            // nextId_ is left alone, so the identifier is not handed out again. The return matters
            // too, as the erase shifts the indexes.
            entries_.erase(entries_.begin() + long(i));
            Write();
            return;
        }
}

void LocalNotifications::ShowDue() {
    const std::int64_t now = runtime_.GetClock().UnixSeconds();
    bool changed = false;
    for (Entry& e : entries_) {
        if (e.shown || e.notification.fireTime > now) continue;
        // Marked before the attempt, so a reminder that fails to show is logged once and not tried
        // again every second.
        e.shown = changed = true;
        if (!presenter_ && notifier_.empty()) {
            Log::Info("notification " + std::to_string(e.id) + " due, not shown (no notifier in this run): " +
                      e.notification.title + " / " + e.notification.text);
            continue;
        }
        std::string error;
        // "--" ends the notifier's options: a title that starts with "-" stays a title.
        const bool shown = presenter_ ? presenter_(e.notification, error)
                                      : ProcessLauncher::Start({notifier_, "--", e.notification.title, e.notification.text}, &error);
        if (shown)
            shownThisRun_.push_back(e.id);
        else
            Log::Info("notification " + std::to_string(e.id) + " not shown: " + error);
    }
    // One save covers the whole pass, however many reminders fell due.
    if (changed) Write();
}

void LocalNotifications::Write() {
    if (!store_) return;
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : channels_)
        channels.push_back({{"Id", c.id}, {"Name", c.name}, {"Description", c.description}, {"Importance", c.importance}});
    nlohmann::json scheduled = nlohmann::json::array();
    for (const Entry& e : entries_)
        scheduled.push_back({{"Id", e.id},
                             {"Channel", e.notification.channel},
                             {"Title", e.notification.title},
                             {"Text", e.notification.text},
                             {"FireTime", e.notification.fireTime},
                             {"Shown", e.shown}});
    // The key names here must match the ones the constructor reads; a renamed key would load as
    // empty or 0.
    store_->SaveJson(kStateKey, {{"NextId", nextId_}, {"Channels", std::move(channels)}, {"Scheduled", std::move(scheduled)}});
}

}  // namespace Engine
