#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class SaveStore;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;   // the service's default
};

// A reminder to show at a local time.
struct LocalNotification {
    std::string channel;
    std::string title;
    std::string text;
    std::int64_t fireTime = 0;   // the clock's Unix seconds
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

// The device's local notifications in their desktop form. Channels and scheduled
// notifications are kept in the data folder ("notifications/save.json"), so they outlive
// the run (only for the run when that folder is a link or a file). A notification counts
// as delivered once its fire time has passed; when that happens while the game runs it is
// shown through the notifier program (started without a shell, title and text as
// arguments) when one is set, else only logged. Cancelling removes it.
// A runtime service; identifiers start at 1 and are never reused.
class LocalNotifications {
public:
    // The desktop's notifier, which a windowed game sets; headless runs start none.
    static constexpr const char* kDefaultNotifier = "notify-send";
    static constexpr const char* kFolder = "notifications";

    explicit LocalNotifications(Runtime& runtime);
    ~LocalNotifications();
    static LocalNotifications& Of(Runtime& runtime) { return runtime.Service<LocalNotifications>(); }

    void RegisterChannel(const NotificationChannel& channel);
    // Returns the new notification's identifier.
    int Schedule(const LocalNotification& notification);
    NotificationStatus Status(int id) const;
    // Removes it (scheduled or delivered); an unknown id does nothing.
    void Cancel(int id);

    struct Entry {
        int id = 0;
        LocalNotification notification;
        bool shown = false;   // passed to the notifier (or past its time when the game started)
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // Shows a due notification instead of the notifier program (the browser's notification);
    // false with a reason in error when it could not.
    using Presenter = std::function<bool(const LocalNotification& notification, std::string& error)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    // The notifier program; empty (the default): show nothing, log what is due. Tests point
    // it at their own.
    void SetNotifier(std::string program) { notifier_ = std::move(program); }
    // Identifiers handed to the notifier during this run.
    const std::vector<int>& ShownThisRun() const { return shownThisRun_; }

    // Shows what is due now (the frame hook does this once a second).
    void ShowDue();

private:
    void Write();

    Runtime& runtime_;
    std::unique_ptr<SaveStore> store_;   // none when the folder cannot be used
    std::vector<NotificationChannel> channels_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
    std::string notifier_;
    Presenter presenter_;
    std::vector<int> shownThisRun_;
    double lastCheck_ = -1.0;
    Runtime::HookId hook_;
};

}  // namespace Engine
