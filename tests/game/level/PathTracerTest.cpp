/*
 * Drives a MarkerTracer along straight tweened paths with a simulated finger and checks when it
 * pauses, resumes, waits for a touch, praises, reports progress and finishes. Start has to come
 * first, since it builds the blocker image, the marker and its paths and then calls Initialize;
 * HoldAndStart then presses and steps until the path tween is active. From there the tests advance
 * frame by frame and read the marker, the HUD, the camera and the sound manager. The finished
 * counter, raised by the marker's callback, is the signal that the last path has ended.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/SoundManager.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameDirector.h"
#include "game/tools/MarkerTracer.h"
#include "game/level/LevelFixture.h"

using namespace Kesto;

namespace {

class PathTracerTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 kFree{800.f, 1500.f};     // a screen point with no UI
    static constexpr glm::vec2 kOverUi{100.f, 100.f};    // over the blocker image

    // A marker and paths of the given waypoint counts, each 1 unit per waypoint long,
    // `seconds` long, laid side by side.
    void Start(std::vector<int> waypointCounts, float seconds = 1.f) {
        // The marker gets its model, paths holder and callback in here, because Initialize is
        // called as soon as level.Start returns.
        level.Start(1, [&](Engine::SceneManager& s, Engine::SceneObject*) {
            Engine::SceneObject* blocker = s.Find("HUD")->CreateChild("Blocker");
            blocker->AddComponent<Engine::LayoutRect>()->Place({0, 0}, {0, 0}, {0, 0}, {200, 200});
            blocker->AddComponent<Engine::UiImage>();
            Engine::SceneObject* tool = s.CreateObject("Marker");
            tool->transform.SetPosition({0.f, -6.f, 0.f});
            marker = tool->AddComponent<Tools::MarkerTracer>();
            Engine::SceneObject* model = tool->CreateChild("Model");
            model->transform.SetLocalPosition({0.f, 0.f, -1.f});
            marker->model = &model->transform;
            Engine::SceneObject* holder = s.CreateObject("Paths");
            for (size_t p = 0; p < waypointCounts.size(); ++p) {
                Engine::SceneObject* o = holder->CreateChild("Path" + std::to_string(p));
                const float y = static_cast<float>(p) * 2.f;
                // The path object stands at x = 0 and its waypoints follow from x = 1, so a count
                // of 3 at index 1 gives (0, 2), (1, 2), (2, 2), (3, 2): three units and four
                // points. That extra point is why totals are counted as waypoints + 1.
                o->transform.SetPosition({0.f, y, 0.f});
                auto* path = o->AddComponent<Engine::TweenPath>();
                for (int i = 1; i <= waypointCounts[p]; ++i) path->waypoints.push_back({static_cast<float>(i), y, 0.f});
                path->duration = seconds;
                path->pathType = Engine::PathType::Linear;
            }
            marker->pathsHolder = &holder->transform;
            marker->onFinishedCallback = [this] { ++finished; };
        }, 0);
        // The returned task is kept in a member so that it outlives this function.
        init = marker->Initialize();
    }
    // The model begins at a local z of -1, so an exact 0 tells the lowered pen from the raised
    // one.
    bool Lowered() const { return marker->model->LocalPosition().z == 0.f; }
    std::string SoundId() { return GameDirector::Instance()->SeAndBgm()->MarkerPenSfx().playOptions.id; }
    Engine::SoundManager& Sound() { return Engine::SoundManager::Of(level.h.Runtime()); }
    float Progress() { return level.Hud()->StepProgressBar()->Percentage(); }
    // Presses, shows the start and waits until tracing has begun.
    void HoldAndStart() {
        // The finger goes down before the start is shown, so the marker finds it already held on
        // arrival and needs no further touch.
        level.h.Press(kFree);
        level.h.Step();
        marker->ShowStartPoint();
        ASSERT_TRUE(level.h.StepUntil([&] { return marker->PathTweener().IsActive(); }, 60));
    }

    Testing::LevelFixture level;
    Tools::MarkerTracer* marker = nullptr;
    Engine::Task<> init;
    int finished = 0;
};

TEST_F(PathTracerTest, LiftingPausesWhereItIsAndTouchingAgainAnywhereResumes) {
    // Thirty frames are 0.5 s of a 2 s path, about a quarter of the way. That is far from index 8
    // (= 10 - 2), from which a lift would no longer pause.
    Start({10}, 2.f);
    HoldAndStart();
    EXPECT_TRUE(Lowered());
    EXPECT_EQ(level.Cameras()->CurrentCamName(), "focus_vcam");
    EXPECT_TRUE(Sound().IsPlaying(SoundId()));
    level.h.Step(30);
    level.h.Release();
    level.h.Step();
    const glm::vec3 stopped = marker->GetTransform().Position();
    level.h.Step(20);
    // Exact equality is meant: a paused marker must not drift at all during the 20 frames.
    EXPECT_EQ(marker->GetTransform().Position(), stopped);
    EXPECT_FALSE(Lowered());
    EXPECT_FALSE(Sound().IsPlaying(SoundId()));
    level.h.Press(kOverUi);  // resuming does not look at the UI
    level.h.Step(3);
    EXPECT_TRUE(Lowered());
    EXPECT_TRUE(Sound().IsPlaying(SoundId()));
    // The path runs towards positive x, so a larger x shows that the marker went on from where it
    // stopped and did not start over.
    EXPECT_GT(marker->GetTransform().Position().x, stopped.x);
}

TEST_F(PathTracerTest, FromTheSecondToLastWaypointLiftingChangesNothing) {
    Start({4}, 1.f);
    HoldAndStart();
    // Index 2 (= 4 - 2) is reported at half the path: lift just after it.
    ASSERT_TRUE(level.h.StepUntil([&] { return marker->PointsCounter() >= 3; }, 120));
    // The reports for indices 0, 1 and 2 bring the counter to 3, so this lift falls in the stretch
    // where the marker keeps going.
    level.h.Release();
    level.h.Step();
    EXPECT_TRUE(Lowered());
    const glm::vec3 before = marker->GetTransform().Position();
    level.h.Step(3);
    EXPECT_NE(marker->GetTransform().Position(), before);
    ASSERT_TRUE(level.h.StepUntil([&] { return finished == 1; }, 120));
    EXPECT_FALSE(Lowered());  // raised only when the path ends
}

TEST_F(PathTracerTest, ShortPathsCannotBePausedAfterTheirFirstReport) {
    // With two waypoints the second to last index is 2 - 2 = 0, so the very first report already
    // ends the time in which a lift can pause. The three frames before the release let that report
    // happen.
    Start({2}, 1.f);
    HoldAndStart();
    level.h.Step(3);
    level.h.Release();
    level.h.Step(3);
    EXPECT_TRUE(Lowered());
    EXPECT_TRUE(level.h.StepUntil([&] { return finished == 1; }, 120));
}

TEST_F(PathTracerTest, ALiftedFingerMustTouchAgainAndNotOverTheUi) {
    Start({3, 3}, 0.5f);
    HoldAndStart();
    ASSERT_TRUE(level.h.StepUntil([&] { return marker->PathIndex() == 1; }, 120));
    level.h.Release();  // lifted while moving to the next start
    // One second is time enough to reach the second path's start, so an inactive tween afterwards
    // means the marker is waiting for a touch and is not merely still travelling.
    level.h.Step(60);
    EXPECT_FALSE(marker->PathTweener().IsActive());
    level.h.Press(kOverUi);
    level.h.Step(10);
    EXPECT_FALSE(marker->PathTweener().IsActive());
    // The finger has to leave the UI first: the touch that starts the path is a new press on a
    // free point.
    level.h.Release();
    level.h.Step();
    level.h.Press(kFree);
    level.h.Step(2);
    EXPECT_TRUE(marker->PathTweener().IsActive());
    EXPECT_TRUE(level.h.StepUntil([&] { return finished == 1; }, 120));
}

TEST_F(PathTracerTest, StillHeldAtTheNextStartItGoesOnWithoutANewTouch) {
    Start({3, 3}, 0.5f);
    HoldAndStart();
    EXPECT_TRUE(level.h.StepUntil([&] { return finished == 1; }, 240));
    // The index moves on after the last path too, so it ends equal to the number of paths.
    EXPECT_EQ(marker->PathIndex(), 2);
    EXPECT_EQ(level.Cameras()->CurrentCamName(), "front_vcam");  // back before the callback
}

TEST_F(PathTracerTest, PraiseEveryTwoSecondsOfHolding) {
    Start({20}, 6.f);
    HoldAndStart();
    Engine::TextLabel* text = level.Hud()->floatingLabel->label;
    // The label is emptied before each stretch because both praises have the same text; otherwise
    // the second could not be told from the first. The checks fall at about 1.9, 2.05, 3.85 and
    // 4.05 s, just before and after 2 and 4 s, and the 6 s path is still running at the last.
    text->SetText("");
    level.h.StepSeconds(1.9);
    EXPECT_EQ(text->Text(), "");
    level.h.StepSeconds(0.15);
    EXPECT_EQ(text->Text(), "Great!");
    text->SetText("");
    level.h.StepSeconds(1.8);
    EXPECT_EQ(text->Text(), "");
    level.h.StepSeconds(0.2);
    EXPECT_EQ(text->Text(), "Great!");
}

TEST_F(PathTracerTest, ProgressReachesOneExactlyAtTheLastReportOfTheLastPath) {
    Start({3, 5}, 0.5f);
    HoldAndStart();
    EXPECT_EQ(marker->TotalPoints(), (3 + 1) + (5 + 1));
    bool sawOneEarly = false;
    // The frame limit ends the loop if the marker never finishes; the checks below then fail
    // instead of the test hanging.
    while (finished == 0 && level.h.Runtime().FrameCount() < 1000) {
        level.h.Step();
        // Progress may reach 1 in the same frame as the callback, since finished is read after the
        // step. Only a full bar in a frame that leaves the marker unfinished counts as early.
        if (Progress() >= 1.f && finished == 0) sawOneEarly = true;
    }
    EXPECT_FALSE(sawOneEarly);
    EXPECT_EQ(marker->PointsCounter(), marker->TotalPoints());
    EXPECT_FLOAT_EQ(Progress(), 1.f);
}

// Lifts and touches again during each of three paths, early enough to pause.
class MarkerSoundTest : public PathTracerTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(MarkerSoundTest, TheSoundStartsAndIsFreedOncePerPathAndFollowsTheFinger) {
    const std::vector<int>& lifts = GetParam();
    Start({10, 10, 10}, 2.f);
    HoldAndStart();
    for (int p = 0; p < 3; ++p) {
        ASSERT_TRUE(level.h.StepUntil([&] { return marker->PathIndex() == p && marker->PathTweener().IsActive(); }, 240))
            << "path " << p << " at " << marker->PathIndex() << " finished " << finished;
        // A round traces for 6 frames and pauses for 5. Even three rounds use only about 18 of a
        // path's 120 tracing frames, well short of the point where lifting stops working. Each
        // round ends with the finger down, so the marker can carry on to the next path by itself.
        for (int i = 0; i < lifts[static_cast<size_t>(p)]; ++i) {
            level.h.Step(6);
            level.h.Release();
            level.h.Step(5);
            level.h.Press(kFree);
        }
    }
    ASSERT_TRUE(level.h.StepUntil([&] { return finished == 1; }, 600));

    std::map<std::string, int> ops;
    std::set<int> markerVoices;
    for (const auto& call : Sound().NullBackend()->Calls()) {
        // One pass is enough because a voice's start comes before its other calls: the start of
        // the pen clip marks the voice, and whatever follows on it is counted. Other sounds are
        // left out.
        if (call.op == "start" && call.clip == "markerPenSfx") markerVoices.insert(call.voice);
        if (markerVoices.count(call.voice)) ++ops[call.op];
    }
    const int total = lifts[0] + lifts[1] + lifts[2];
    // Three distinct voices together with three starts mean that each path got its own voice and a
    // resume never started a new one.
    EXPECT_EQ(markerVoices.size(), 3u);
    EXPECT_EQ(ops["start"], 3);
    EXPECT_EQ(ops["release"], 3);
    // For the lifts {1, 0, 2} the total is 3. With no lifts the map yields 0 for the missing key,
    // which matches as well.
    EXPECT_EQ(ops["pause"], total);
    EXPECT_EQ(ops["resume"], total);
    EXPECT_FALSE(Sound().Has(SoundId()));
}

INSTANTIATE_TEST_SUITE_P(Lifts, MarkerSoundTest,
                         ::testing::Values(std::vector<int>{0, 0, 0}, std::vector<int>{1, 0, 2}, std::vector<int>{3, 1, 0}),
                         [](const auto& i) {
                             // Builds names such as Lifts_1_0_2, since test names may hold only
                             // letters, digits and underscores and must differ from one another.
                             std::string name = "Lifts";
                             for (int n : i.param) name += "_" + std::to_string(n);
                             return name;
                         });

TEST_F(PathTracerTest, NoPathsFinishesAtOnceWithoutMoving) {
    Start({}, 1.f);
    level.h.Step();
    const glm::vec3 start = marker->GetTransform().Position();
    marker->ShowStartPoint();
    // Checked before any further frame, so the callback has to come from within ShowStartPoint
    // itself. The 40 frames after it would reveal a late move.
    EXPECT_EQ(finished, 1);
    level.h.Step(40);
    EXPECT_EQ(marker->GetTransform().Position(), start);
}

}  // namespace
