#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/audio/SoundManager.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/platform/Analytics.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelFixture.h"

using namespace Kesto;

namespace {

std::vector<std::string>* g_events = nullptr;

// A step that takes a few frames to initialise and records what the level manager asks.
class RecordingStep : public Steps::StepBase {
public:
    int id = 0;
    Engine::Task<> Initialize() override {
        g_events->push_back("init " + std::to_string(id));
        co_await Engine::Seconds(0.1);
        g_events->push_back("ready " + std::to_string(id));
    }
    void AutoRun() override {
        g_events->push_back("run " + std::to_string(id));
        StepBase::AutoRun();
    }
    void Finish() { terminate_ = Terminate(); }

private:
    Engine::Task<> terminate_;
};

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }

    // Five steps under the holder plus an inactive sixth that is not part of the level.
    void StartFive(int firstStepIndex = 1) {
        level.Start(4, [&](Engine::SceneManager&, Engine::SceneObject* holder) {
            for (int i = 0; i < 6; ++i) {
                Engine::SceneObject* o = holder->CreateChild("Step" + std::to_string(i));
                auto* step = o->AddComponent<RecordingStep>();
                step->id = i;
                if (i == 5) o->SetActive(false);
                else steps.push_back(step);
            }
            Engine::SceneObject* fx = holder->Scenes().CreateObject("LikeIt");
            likeIt = fx->AddComponent<Engine::ParticleEffect>();
            likeIt->playOnEnable = true;
            fx->SetActive(false);
        }, firstStepIndex);
        level.worldSpaceUi->likeItFxs.push_back(likeIt);
    }
    int Count(const std::string& event, int stepIndex) {
        int n = 0;
        for (auto& e : Engine::Analytics::Of(level.h.Runtime()).Sent()) {
            if (e.name != event) continue;
            for (auto& [k, v] : e.params)
                if (k == "step_index" && std::get<int>(v) == stepIndex) ++n;
        }
        return n;
    }

    std::vector<std::string> events;
    std::vector<RecordingStep*> steps;
    Engine::ParticleEffect* likeIt = nullptr;
    Testing::LevelFixture level;
};

TEST_F(LevelManagerTest, StepsFromTheFirstIndexInitialiseInOrderThenTheFirstRuns) {
    StartFive();
    level.h.StepSeconds(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"init 1", "ready 1", "init 2", "ready 2", "init 3", "ready 3",
                                                "init 4", "ready 4", "run 1"}));
    EXPECT_EQ(level.manager->StepsList().size(), 5u);  // the inactive sixth is not gathered
    EXPECT_FALSE(steps[0]->Object().ActiveSelf());
    EXPECT_TRUE(steps[1]->Object().ActiveSelf());
    EXPECT_EQ(level.Hud()->StepIndicator()->CurrentIndex(), 0);
    EXPECT_EQ(level.Cameras()->CurrentCamName(), "front_vcam");
}

TEST_F(LevelManagerTest, EachNextStepRunsTheNextAndTheLastEndsTheLevel) {
    StartFive();
    level.h.StepSeconds(1.0);
    for (int i = 1; i <= 3; ++i) {
        steps[i]->Finish();
        level.h.Step();
        EXPECT_FALSE(steps[i]->Object().ActiveSelf());
        EXPECT_TRUE(steps[i + 1]->Object().ActiveSelf());
        EXPECT_EQ(level.Hud()->StepIndicator()->CurrentIndex(), i);
    }
    steps[4]->Finish();
    level.h.Step();
    EXPECT_EQ(level.Cameras()->CurrentCamName(), "result_vcam");
    EXPECT_FALSE(likeIt->Object().ActiveSelf());
    level.h.StepSeconds(1.0);
    EXPECT_TRUE(likeIt->Object().ActiveSelf());  // like-it 1 s after the end
    level.h.StepSeconds(2.0 - 1.0 / 60);
    EXPECT_EQ(level.h.Scenes().CurrentName(), "Level");
    level.h.Step(2);
    EXPECT_EQ(level.h.Scenes().CurrentName(), "Done");  // 2 s after the like-it

    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Count("STEP_BEGINS", i), 1) << i;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Count("STEP_ENDS", i), 1) << i;
    EXPECT_EQ(Count("STEP_ENDS", 4), 0);
    EXPECT_EQ(Count("STEP_BEGINS", 0), 0);
}

TEST_F(LevelManagerTest, FirstStepIndexAtOrPastTheStepsRunsNothing) {
    StartFive(5);
    level.h.StepSeconds(1.0);
    for (const std::string& e : events) EXPECT_EQ(e.rfind("run", 0), std::string::npos) << e;
}

TEST(LevelTutorialTest, NeedTutorialOnlyOnTheVeryFirstLevel) {
    struct Case { int levels; int completions; bool expected; };
    const Case cases[] = {{3, 0, true}, {3, 1, false}, {3, 3, false}, {1, 0, true}, {1, 1, true}, {1, 4, true}};
    for (const Case& c : cases) {
        Testing::SceneHarness h;
        for (int i = 0; i < c.completions; ++i) PlayerData::Load().LevelComplete(c.levels);
        EXPECT_EQ(LevelManager::isNeedTutorial(), c.expected) << c.levels << " levels, " << c.completions << " done";
    }
}

}  // namespace
