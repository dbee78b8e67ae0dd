/*
 * Checks which web addresses are let through and what then happens to them: a handler takes them,
 * a program is started with them, or they are just logged. The launching test points the opener at
 * a small script that records its arguments, so what arrived can be compared with what was sent.
 * Tests that open something take the opener from their own harness's runtime, and read the result
 * from the returned flag, the list of opened addresses and the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/WebOpener.h"
#include "support/SceneHarness.h"
#include "support/WaitForLines.h"

using namespace Engine;

namespace {

// A stand-in opener that writes how many arguments it got, then each on its own line.
std::filesystem::path FakeOpener(const Testing::TempDir& dir) {
    const auto script = dir.Path() / "opener";
    // The script writes to args.tmp and renames it to args as its last step, so a test waiting for
    // args cannot read a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir.Path() / "args.tmp").string()
                          << "\"\nmv \"" << (dir.Path() / "args.tmp").string() << "\" \""
                          << (dir.Path() / "args").string() << "\"\n";
    // A file made by ofstream has no execute bit, and without one the script could not be started
    // as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

}  // namespace

TEST(WebOpenerTest, OnlyHttpsAddressesWithAHostAndNoSpacesAreAllowed) {
    struct Case {
        const char* address;
        bool allowed;
    };
    // The scheme matches in either case and shell characters pass, while a missing host, a space
    // or a line break refuses the address.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTPS://example.org", true},
        {"https://example.org/a?b=c&d=$(e);f", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org\n--help", false},
        {"--https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebOpener::IsAllowed(c.address), c.allowed) << c.address;
}

TEST(WebOpenerTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    Testing::SceneHarness h;
    Testing::TempDir dir;
    auto& opener = WebOpener::Of(h.Runtime());
    opener.SetProgram(FakeOpener(dir).string());
    // Shell syntax that a shell would run: here it is only text of the address.
    const std::string address = "https://example.org/terms?x=1;touch${IFS}" + (dir.Path() / "ran").string() + "&y=`id`";
    ASSERT_TRUE(opener.Open(address));
    // The script runs as its own process, so its output has to be waited for. One argument gives
    // two lines: the count "1", then the address.
    const auto lines = Testing::WaitForLines(dir.Path() / "args");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], address);
    // Had a shell read the address, ${IFS} would have become a space and touch would have made
    // this file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ran"));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{address});
}

TEST(WebOpenerTest, ARefusedAddressOrAMissingOpenerIsAWarningAndFalse) {
    Testing::SceneHarness h;
    Engine::LogCapture log;
    auto& opener = WebOpener::Of(h.Runtime());
    opener.SetProgram("/nonexistent/opener");
    EXPECT_FALSE(opener.Open("http://example.org"));
    EXPECT_FALSE(opener.Open("https://example.org"));
    EXPECT_TRUE(opener.Opened().empty());
    // One warning is for the refused http address, the other for the program that does not exist.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
}

TEST(WebOpenerTest, AHandlerTakesTheAllowedAddressesInsteadOfTheProgram) {
    Testing::SceneHarness h;
    Engine::LogCapture log;
    auto& opener = WebOpener::Of(h.Runtime());
    // With a program that cannot start, a successful Open can only have gone through the handler.
    opener.SetProgram("/nonexistent/opener");
    std::vector<std::string> handed;
    bool accept = true;
    opener.SetHandler([&](const std::string& address, std::string& error) {
        handed.push_back(address);
        if (!accept) error = "the tab was refused";
        return accept;
    });
    EXPECT_TRUE(opener.Open("https://example.org/terms"));
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));   // still refused before the handler
    accept = false;
    EXPECT_FALSE(opener.Open("https://example.org/privacy"));
    // The handler saw both allowed addresses, but the one it turned down is not listed as opened.
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/terms", "https://example.org/privacy"}));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.org/terms"});
    EXPECT_TRUE(log.ContainsPart("the tab was refused"));
}

// Headless runs (tests, the autoplayer) have no desktop to open a page on: until a window
// sets the desktop's opener, an allowed address is only logged.
TEST(WebOpenerTest, WithoutAProgramAnAllowedAddressIsOnlyLogged) {
    Testing::SceneHarness h;
    Engine::LogCapture log;
    auto& opener = WebOpener::Of(h.Runtime());
    EXPECT_EQ(opener.Program(), "");
    EXPECT_TRUE(opener.Open("https://example.org/terms"));
    EXPECT_TRUE(log.ContainsPart("Would open https://example.org/terms (no desktop opener in this run)"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.org/terms"});
}
