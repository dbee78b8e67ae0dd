/*
 * Runs waypoint tweens on one object and checks which waypoint indices they report, in what order,
 * and where the object stands at that moment. Tests create a tween on the fixture's transform,
 * hook callbacks that write into local variables, then step the harness and compare what was
 * logged. The tweens advance only while the harness steps, so callbacks must be attached before
 * the first step to hear report 0. One step is 1/60 s, so 30 steps make half a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

class PathTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) { obj = s.CreateObject("tool"); });
        // Gives (1,1,0.5), (2,0,1), (3,1,1.5) and so on up to (9,1,4.5). The zigzag in y keeps
        // neighbours off a common line, so a curve that cuts corners would miss them.
        for (int i = 1; i <= 9; ++i) nine.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0.5f * i});
    }
    Transform& T() { return obj->transform; }
    Testing::SceneHarness h;
    SceneObject* obj = nullptr;
    std::vector<glm::vec3> nine;
};

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// 0 is the start on the first update, then each waypoint once and in order, the last one
// before completion, whether a frame passes one waypoint or several.
TEST_F(PathTweenTest, NineWaypointsReportZeroToNineInOrder) {
    struct Case {
        const char* name;
        float duration;
        PathType type;
        Ease ease;
    };
    const Case cases[] = {
        {"slow straight", 3.f, PathType::Linear, Ease::Linear},
        {"slow curve", 3.f, PathType::CatmullRom, Ease::InOutSine},
        {"several per frame", 0.05f, PathType::CatmullRom, Ease::Linear},
        {"all in one frame", 0.f, PathType::Linear, Ease::OutQuad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T().SetPosition({0, 0, 0});
        std::vector<int> reports;
        std::vector<long> frames;
        bool done = false;
        Tween tw = TweenMovePath(T(), nine, c.duration, c.type).SetEase(c.ease).OnComplete([&] {
            done = true;
            reports.push_back(-1);
        });
        // Registered after creation, in the same frame: still hears the start.
        tw.OnWaypointChange([&](int i) {
            reports.push_back(i);
            frames.push_back(h.Runtime().FrameCount());
        });
        // The tween is created between frames, so its first update belongs to the next frame.
        long startFrame = h.Runtime().FrameCount() + 1;
        EXPECT_TRUE(h.StepUntil([&] { return done; }, 400));
        std::vector<int> expected = Range(0, 9);
        // The completion callback logs -1 into the same list, so this also proves that report 9
        // comes before completion and that completion runs once.
        expected.push_back(-1);
        EXPECT_EQ(reports, expected);
        EXPECT_EQ(frames.front(), startFrame);
        // 0.05 s is three frames for nine waypoints, so some frames have to report more than one.
        if (c.duration < 0.1f) { EXPECT_LE(frames.back() - frames.front(), 3); }  // several per frame
        EXPECT_NEAR(glm::distance(T().Position(), nine.back()), 0.f, 1e-4f);
        EXPECT_FALSE(tw.IsActive());
    }
}

// A pause from the report of waypoint 1 holds back 2..9 (even those the same frame passed)
// and keeps the tool on waypoint 1 until it plays again.
TEST_F(PathTweenTest, PauseFromTheCallbackHoldsBackTheRest) {
    for (float duration : {2.f, 0.05f}) {
        SCOPED_TRACE(duration);
        T().SetPosition({0, 0, 0});
        std::vector<int> reports;
        bool done = false;
        Tween tw = TweenMovePath(T(), nine, duration, PathType::CatmullRom).SetEase(Ease::Linear);
        tw.OnComplete([&] { done = true; }).OnWaypointChange([&](int i) {
            reports.push_back(i);
            if (i == 1) tw.TogglePause();
        });
        ASSERT_TRUE(h.StepUntil([&] { return reports.size() == 2; }, 200));
        EXPECT_TRUE(tw.IsActive());
        EXPECT_FALSE(tw.IsPlaying());
        // Half a second is ten times the 0.05 s path, so a report that was merely late would show
        // up here.
        h.Step(30);
        EXPECT_EQ(reports, (std::vector<int>{0, 1}));
        EXPECT_NEAR(glm::distance(T().Position(), nine[0]), 0.f, 1e-4f);
        tw.TogglePause();
        ASSERT_TRUE(h.StepUntil([&] { return done; }, 200));
        EXPECT_EQ(reports, Range(0, 9));
    }
}

// Pausing at every report shows where each waypoint is reached: the curve passes through them.
TEST_F(PathTweenTest, CurveAndLineGoThroughEveryWaypoint) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        T().SetPosition({0, 0, 0});
        std::vector<float> misses;
        Tween tw = TweenMovePath(T(), nine, 0.5f, type);
        tw.OnWaypointChange([&](int) {
            tw.Pause();
            misses.push_back(-1.f);  // measured below, once the pause has placed the tool
        });
        // The pause in the callback limits a step to one new report. The guard ends the loop if
        // the tween fails to finish.
        for (int guard = 0; guard < 200 && tw.IsActive(); ++guard) {
            size_t before = misses.size();
            h.Step();
            if (misses.size() > before) {
                // Entry i belongs to report i: 0 is the origin set above, and 4, for instance, is
                // nine[3] = (4,0,2).
                int i = static_cast<int>(misses.size()) - 1;
                glm::vec3 want = i == 0 ? glm::vec3(0.f) : nine[i - 1];
                misses.back() = glm::distance(T().Position(), want);
                tw.Play();
            }
        }
        ASSERT_EQ(misses.size(), 10u);
        for (float m : misses) EXPECT_LT(m, 1e-4f);
    }
}

TEST_F(PathTweenTest, StraightPathMovesAtConstantSpeedAlongItsLength) {
    T().SetPosition({0, 0, 0});
    // Lengths 1 and 3: half the time is at distance 2, on the second segment.
    TweenMovePath(T(), {{1, 0, 0}, {1, 3, 0}}, 1.f, PathType::Linear).SetEase(Ease::Linear);
    h.Step(30);
    EXPECT_NEAR(glm::distance(T().Position(), glm::vec3(1, 1, 0)), 0.f, 1e-3f);
    // 45 of 60 frames put it at distance 3 of 4: 1 along x, then 2 up y.
    h.Step(15);
    EXPECT_NEAR(glm::distance(T().Position(), glm::vec3(1, 2, 0)), 0.f, 1e-3f);
}

TEST_F(PathTweenTest, EmptyPathReportsItsStartAndCompletes) {
    T().SetPosition({2, 2, 2});
    std::vector<int> reports;
    bool done = false;
    TweenMovePath(T(), {}, 0.5f).OnWaypointChange([&](int i) { reports.push_back(i); }).OnComplete([&] { done = true; });
    // With no waypoints the path still lasts its 0.5 s, so completion is due on frame 30 and not
    // together with the start report.
    h.Step(29);
    EXPECT_EQ(reports, (std::vector<int>{0}));
    EXPECT_FALSE(done);
    h.Step();
    EXPECT_TRUE(done);
    EXPECT_NEAR(glm::distance(T().Position(), glm::vec3(2, 2, 2)), 0.f, 1e-5f);
}

TEST_F(PathTweenTest, KillFromTheCallbackStopsReportsAndCompletion) {
    T().SetPosition({0, 0, 0});
    std::vector<int> reports;
    bool done = false;
    Tween tw = TweenMovePath(T(), nine, 0.f);
    tw.OnComplete([&] { done = true; }).OnWaypointChange([&](int i) {
        reports.push_back(i);
        // A zero duration passes all nine waypoints in one frame, so the kill has to take effect
        // in the middle of that frame's reports, dropping 4 to 9 and the completion.
        if (i == 3) tw.Kill();
    });
    h.Step(3);
    EXPECT_EQ(reports, Range(0, 3));
    EXPECT_FALSE(done);
}

}  // namespace
