/*
 * Parses text scripts of pointer events, plays them into a runtime frame by frame, and records
 * live events back into the same text. Positions in a script are in a reference space of 1080 x
 * 1920 and are scaled to the current screen when applied; recording does the reverse. Parsing
 * takes the whole script or nothing, with an error that names the line. The tests cover the
 * grammar, the scaling, a round trip and a run of damaged scripts.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"
#include "support/MutantRun.h"

namespace {

using Kind = Engine::InputScript::Event::Kind;

TEST(InputScript, ParsesPressesMovesAndReleases) {
    Engine::InputScript s;
    std::string error;
    // Comments, blank lines and leading spaces are passed over, so seven lines give five events.
    ASSERT_TRUE(s.Parse("# a tap and a drag\n\n3 down 540 960\n3 up\n10 down 100 200\n 11 move 150.5 260\n12 up\n", error))
        << error;
    ASSERT_EQ(s.Events().size(), 5u);
    EXPECT_EQ(s.Events()[0].frame, 3);
    EXPECT_EQ(s.Events()[0].kind, Kind::Down);
    EXPECT_EQ(s.Events()[1].kind, Kind::Up);
    EXPECT_EQ(s.Events()[1].position, glm::vec2(540, 960));   // released where it was
    // A move changes the position that the following "up" takes over, since a release has no
    // coordinates of its own.
    EXPECT_EQ(s.Events()[3].position, glm::vec2(150.5f, 260));
    EXPECT_EQ(s.Events()[4].position, glm::vec2(150.5f, 260));
    EXPECT_EQ(s.LastFrame(), 12);
}

TEST(InputScript, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Frames may repeat but not fall, so 4 after 5 is refused. A fraction such as 2.5 is an error
    // and isn't cut down to 2, and words left over after a complete event are refused too.
    const Case cases[] = {
        {"1 down 10\n", "line 1: expected two coordinates"},
        {"1 down 1 2\nx up\n", "line 2: the frame must be a whole number"},
        {"0 down 1 2\n", "line 1: frames count from 1"},
        {"5 up\n4 down 1 2\n", "line 2: frames must not go backwards"},
        {"2 tap 1 2\n", "line 1: unknown event \"tap\""},
        {"2 up now\n", "line 1: unexpected \"now\""},
        {"2.5 up\n", "line 1: the frame must be a whole number"},
    };
    for (const Case& c : cases) {
        Engine::InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
        // Holds even where an earlier line was good: in the second case "1 down 1 2" is fine, yet
        // nothing of it is kept.
        EXPECT_TRUE(s.Events().empty());
    }
}

TEST(InputScript, AppliesEachFramesEventsScaledToTheScreen) {
    Engine::Runtime runtime;
    // Half the reference size each way, so 1080, 1920 in the script arrives as 540, 960.
    runtime.GetScreen().Resize(540, 960);
    Engine::InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("2 down 1080 1920\n2 move 540 960\n4 up\n", error));
    s.Apply(1, runtime);
    EXPECT_FALSE(runtime.Pointer().Pending());
    s.Apply(2, runtime);
    // Take empties the queue, which is what lets the later frames be checked on their own.
    auto events = runtime.Pointer().Take();
    // Both events of frame 2 arrive in one Apply, in script order.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Engine::PointerEvent::Kind::Down);
    EXPECT_EQ(events[0].position, glm::vec2(540, 960));
    EXPECT_EQ(events[1].position, glm::vec2(270, 480));
    s.Apply(3, runtime);
    EXPECT_FALSE(runtime.Pointer().Pending());
    s.Apply(4, runtime);
    events = runtime.Pointer().Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Engine::PointerEvent::Kind::Up);
    // The release comes at the last moved position, scaled like the others.
    EXPECT_EQ(events[0].position, glm::vec2(270, 480));
}

// A recorded run replays the same events: finger 0's, in reference space, at the frames given.
TEST(InputScript, ARecordingReadsBackAsTheSameEvents) {
    Engine::Screen screen;
    screen.Resize(540, 960);
    using K = Engine::PointerEvent::Kind;
    Engine::InputScript record;
    // The second press belongs to finger 1 and is left out, so four recorded events read back as
    // three. The first is stored at twice its screen position, 200.5 and 401, and halved again on
    // replay.
    record.Record(3, {{K::Down, 0, {100.25f, 200.5f}}, {K::Down, 1, {5.f, 5.f}}}, screen);
    // A third has no exact decimal form, so the text can only come close; the comparison below
    // allows 0.001 for that.
    record.Record(4, {{K::Move, 0, {101.f / 3.f, 480.f}}}, screen);
    record.Record(9, {{K::Up, 0, {101.f / 3.f, 480.f}}}, screen);
    Engine::InputScript replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(record.Text(), error)) << error;
    ASSERT_EQ(replay.Events().size(), 3u);
    Engine::Runtime runtime;
    // The same size as when recording. Another size would scale the positions differently from the
    // ones expected.
    runtime.GetScreen().Resize(540, 960);
    struct Want { long frame; K kind; glm::vec2 at; };
    const Want want[] = {{3, K::Down, {100.25f, 200.5f}}, {4, K::Move, {101.f / 3.f, 480.f}}, {9, K::Up, {101.f / 3.f, 480.f}}};
    for (const Want& w : want) {
        replay.Apply(w.frame, runtime);
        auto events = runtime.Pointer().Take();
        ASSERT_EQ(events.size(), 1u) << w.frame;
        EXPECT_EQ(events[0].kind, w.kind);
        EXPECT_NEAR(events[0].position.x, w.at.x, 1e-3f);
        EXPECT_NEAR(events[0].position.y, w.at.y, 1e-3f);
    }
}

}  // namespace

// 1,000 damaged scripts: each parses or is refused with a line-numbered error; the events of
// one that parses play without trouble.
TEST(InputScript, MutatedScriptsParseOrAreRefusedCleanly) {
    std::string seed = "# taps, a hold and a drag\n";
    // Thirteen gestures of three frames each. The first is "1 down 120 960", "2 move 540.5 899",
    // "3 up", and the next starts at frame 4, so the undamaged script is valid and its frames rise
    // throughout.
    for (int f = 1; f < 40; f += 3)
        seed += std::to_string(f) + " down " + std::to_string(100 + 20 * f) + " 960\n" + std::to_string(f + 1) +
                " move 540.5 " + std::to_string(900 - f) + "\n" + std::to_string(f + 2) + " up\n";
    Testing::Mutator mutator(seed, Testing::Mutator::Kind::Text);
    Engine::Runtime runtime;
    long frame = 0;
    Testing::RunMutants("input script", mutator, 1000, [&](const std::string& m) {
        Engine::InputScript s;
        std::string error;
        if (!s.Parse(m, error)) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the error begins with "line ".
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            EXPECT_TRUE(s.Events().empty());
            return false;
        }
        // Damage can turn a frame number into a huge one. The undamaged script ends at frame 39,
        // so 64 frames are enough and keep the run short.
        for (long f = 1; f <= std::min<long>(s.LastFrame(), 64); ++f) s.Apply(++frame, runtime);
        return true;
    });
}
