/*
 * These tests drive reminders with two separate controls: the clock is set and advanced by hand,
 * and frames are stepped so that due reminders are noticed. Status follows from the clock alone,
 * while showing needs frames to pass and a notifier or presenter that accepts the reminder. A
 * reminder can therefore be delivered without having been shown, and several tests check exactly
 * that difference. The schedule is kept in the harness's data folder, which lets a second object
 * stand for the next run of the game.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "support/SceneHarness.h"
#include "support/WaitForLines.h"

using namespace Engine;

namespace {

// A stand-in notifier that writes its arguments, one a line.
std::string FakeNotifier(const Testing::TempDir& dir) {
    // The script writes to a temporary name and then renames it, so a reader waiting for "shown"
    // cannot find it half written. The quoted "$@" keeps an argument with spaces on one line.
    const auto script = dir.Path() / "notifier";
    const auto out = (dir.Path() / "shown").string();
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out << ".tmp\"\nmv \"" << out << ".tmp\" \""
                          << out << "\"\n";
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

}  // namespace

TEST(LocalNotificationsTest, ScheduledUntilItsTimeThenDeliveredAndShownOnceThenCancelled) {
    Testing::SceneHarness h;
    Testing::TempDir dir;
    h.Runtime().GetClock().Set({2026, 3, 1, 9, 0, 0});
    auto& n = LocalNotifications::Of(h.Runtime());
    n.SetNotifier(FakeNotifier(dir));
    n.RegisterChannel({"ch", "Default Channel", "Generic notifications", 3});
    // The title begins with a hyphen and the body holds shell syntax, so both would come out
    // changed if they were read as an option or passed through a shell.
    const int id = n.Schedule({"ch", "-Title", "Body; $(rm -rf x)", h.Runtime().GetClock().UnixSeconds() + 60});
    EXPECT_EQ(id, 1);
    EXPECT_EQ(n.Status(id), NotificationStatus::Scheduled);
    h.Step(3);
    EXPECT_TRUE(n.ShownThisRun().empty());

    // The clock lands exactly on the fire time, which already counts as due. The status changes
    // before any frame has run.
    h.Runtime().GetClock().Advance(60);
    EXPECT_EQ(n.Status(id), NotificationStatus::Delivered);
    // Showing happens while frames run, so a little over a second is stepped for the due reminder
    // to be picked up.
    h.StepSeconds(1.1);
    EXPECT_EQ(n.ShownThisRun(), std::vector<int>{id});
    // The notifier is a separate process, so its output has to be waited for. The leading "--"
    // ends option parsing, and the title and body follow unaltered.
    EXPECT_EQ(Testing::WaitForLines(dir.Path() / "shown"), (std::vector<std::string>{"--", "-Title", "Body; $(rm -rf x)"}));
    h.StepSeconds(2.1);
    EXPECT_EQ(n.ShownThisRun().size(), 1u);   // once

    n.Cancel(id);
    // Cancelling also removes a reminder that was already delivered, and its id is then unknown.
    EXPECT_EQ(n.Status(id), NotificationStatus::Unknown);
    EXPECT_TRUE(n.Entries().empty());
    n.Cancel(12345);   // unknown: nothing
}

TEST(LocalNotificationsTest, TheScheduleOutlivesTheRunAndWhatFellDueMeanwhileIsDeliveredNotShown) {
    Testing::SceneHarness h;
    h.Runtime().GetClock().Set({2026, 3, 1, 9, 0, 0});
    const std::int64_t start = h.Runtime().GetClock().UnixSeconds();
    int first = 0, second = 0;
    {
        // The object is built directly and not through Of, so it ends with this block while the
        // data folder stays, as at the end of a run.
        LocalNotifications n(h.Runtime());
        n.SetNotifier("");
        n.RegisterChannel({"ch", "Default Channel", "Generic notifications", 3});
        first = n.Schedule({"ch", "A", "a", start + 100});
        second = n.Schedule({"ch", "B", "b", start + 100000});
    }
    // After 200 seconds the first reminder, due at 100, has passed, and the second still has
    // 99,800 seconds to go.
    h.Runtime().GetClock().Advance(200);
    LocalNotifications again(h.Runtime());
    ASSERT_EQ(again.Entries().size(), 2u);
    EXPECT_EQ(again.Entries()[0].notification.title, "A");
    EXPECT_EQ(again.Entries()[1].notification.fireTime, start + 100000);
    ASSERT_EQ(again.Channels().size(), 1u);
    EXPECT_EQ(again.Channels()[0].description, "Generic notifications");
    EXPECT_EQ(again.Status(first), NotificationStatus::Delivered);
    EXPECT_EQ(again.Status(second), NotificationStatus::Scheduled);
    // What fell due between the runs is marked as shown on loading, which keeps it from popping up
    // late; the list for this run stays empty.
    EXPECT_TRUE(again.Entries()[0].shown);
    EXPECT_GT(again.Schedule({"ch", "C", "c", start}), second);   // ids are never reused
    h.Step(2);
    EXPECT_TRUE(again.ShownThisRun().empty());
}

TEST(LocalNotificationsTest, APresenterShowsDueOnesInsteadOfTheNotifierAndARefusalIsNotCountedShown) {
    Testing::SceneHarness h;
    h.Runtime().GetClock().Set({2026, 3, 1, 9, 0, 0});
    auto& n = LocalNotifications::Of(h.Runtime());
    // This path cannot be started, so anything shown below must have gone through the presenter.
    n.SetNotifier("/nonexistent/notifier");
    std::vector<std::string> presented;
    bool permitted = false;
    // The presenter returns whether the reminder was really shown and fills in the reason if not.
    // It captures the flag by reference, so the test can grant permission later.
    n.SetPresenter([&](const LocalNotification& note, std::string& error) {
        presented.push_back(note.title + "|" + note.text);
        if (!permitted) error = "not permitted";
        return permitted;
    });
    const std::int64_t now = h.Runtime().GetClock().UnixSeconds();
    const int refused = n.Schedule({"ch", "First", "one", now + 10});
    h.Runtime().GetClock().Advance(10);
    h.StepSeconds(1.1);
    permitted = true;
    const int shown = n.Schedule({"ch", "Second", "two", now + 20});
    // The clock is now 20 seconds past the start, when the second reminder is due. The refused one
    // is not offered again although permission has come, so the presenter sees two calls in all.
    h.Runtime().GetClock().Advance(10);
    h.StepSeconds(1.1);
    EXPECT_EQ(presented, (std::vector<std::string>{"First|one", "Second|two"}));
    EXPECT_EQ(n.ShownThisRun(), std::vector<int>{shown});
    EXPECT_EQ(n.Status(refused), NotificationStatus::Delivered);   // its time passed all the same
}

// Headless runs start no notifier until a window sets the desktop's: what falls due is logged.
TEST(LocalNotificationsTest, WithoutANotifierADueOneIsLoggedAndNotShown) {
    Testing::SceneHarness h;
    h.Runtime().GetClock().Set({2026, 3, 1, 9, 0, 0});
    auto& n = LocalNotifications::Of(h.Runtime());
    // No notifier or presenter is set in this test, so the due reminder has nowhere to go but the
    // log.
    const int id = n.Schedule({"ch", "Title", "Text", h.Runtime().GetClock().UnixSeconds() + 10});
    Engine::LogCapture log;
    h.Runtime().GetClock().Advance(10);
    h.StepSeconds(1.1);
    EXPECT_TRUE(n.ShownThisRun().empty());
    EXPECT_TRUE(log.ContainsPart("notification " + std::to_string(id) + " due, not shown (no notifier in this run): Title / Text"));
    EXPECT_EQ(n.Status(id), NotificationStatus::Delivered);
}

// The notifications folder and its state file are the game's own: a link in either place is
// never written through; reminders then last for the run only.
TEST(LocalNotificationsTest, ALinkInPlaceOfTheFolderOrTheStateFileIsNeverWrittenThrough) {
    struct Case { const char* name; bool folder; };
    for (const Case c : {Case{"the folder", true}, Case{"the state file", false}}) {
        SCOPED_TRACE(c.name);
        Testing::SceneHarness h;
        Testing::TempDir elsewhere;
        const auto folder = h.DataDir().Path() / LocalNotifications::kFolder;
        const auto target = elsewhere.Path() / "theirs.json";
        std::ofstream(target) << "theirs\n";
        // Either the whole folder is a link, or the folder is real and only its state file is one.
        // Both are planted before the notifications object is first asked for.
        if (c.folder) {
            std::filesystem::create_directory_symlink(elsewhere.Path(), folder);
        } else {
            std::filesystem::create_directory(folder);
            std::filesystem::create_symlink(target, folder / "save.json");
        }
        Engine::LogCapture log;
        int id = 0;
        {
            auto& n = LocalNotifications::Of(h.Runtime());
            n.RegisterChannel({"ch", "Default Channel", "Generic notifications", 3});
            id = n.Schedule({"ch", "A", "a", h.Runtime().GetClock().UnixSeconds() + 100});
            // The schedule still works from memory when nothing can be stored.
            EXPECT_EQ(n.Status(id), NotificationStatus::Scheduled);   // for this run
        }
        EXPECT_TRUE(log.ContainsPart("is a symbolic link, not a")) << (log.Lines().empty() ? "" : log.Lines().front().text);
        // Registering a channel and scheduling both change the state, yet the problem is reported
        // once.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsPart("; reminders are kept for this run only"));
        EXPECT_FALSE(log.ContainsPart("Could not write"));
        std::vector<std::string> there;
        for (const auto& e : std::filesystem::directory_iterator(elsewhere.Path())) there.push_back(e.path().filename().string());
        // Through a linked folder a write would show up as an extra file, so the listing covers
        // that case; the content check below covers the linked state file.
        EXPECT_EQ(there, std::vector<std::string>{"theirs.json"});
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n");
    }
}
