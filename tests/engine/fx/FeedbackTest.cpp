/*
 * Steps a small scene to check two components. A FeedbackSet plays its active entries on the
 * object that holds it, shaking or scaling the transform and sending haptic presets to a record
 * the tests read back. An AnimationController moves between named states by triggers, flags and
 * run-out durations, while callbacks write to a log which state ran and for how long. The expected
 * numbers rest on 60 steps a second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/fx/AnimationController.h"
#include "engine/fx/FeedbackSet.h"
#include "engine/fx/Haptics.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

class FeedbackSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) {
            gun = s.CreateObject("Gun");
            // The resting place isn't the origin, so a shake that ended by zeroing the position
            // would be noticed.
            gun->transform.SetLocalPosition({0.f, 1.f, 0.f});
            set = gun->AddComponent<FeedbackSet>();
            FeedbackEntry shake;
            shake.label = "Shake";
            shake.kind = FeedbackEntry::Kind::Shake;
            shake.duration = 0.2f;
            shake.strength = glm::vec3(0.05f);
            FeedbackEntry haptics;
            haptics.label = "Haptics";
            haptics.kind = FeedbackEntry::Kind::Haptic;
            haptics.preset = "RigidImpact";
            haptics.duration = 0.1f;
            FeedbackEntry punch;
            punch.label = "Punch";
            punch.kind = FeedbackEntry::Kind::ScalePunch;
            punch.strength = glm::vec3(0.3f);
            punch.active = false;
            set->entries = {shake, haptics, punch};
        });
    }
    Testing::SceneHarness h;
    SceneObject* gun = nullptr;
    FeedbackSet* set = nullptr;
};

TEST_F(FeedbackSetTest, PlaysItsActiveEntriesOnly) {
    auto& haptics = Haptics::Of(h.Runtime());
    haptics.ClearRecord();
    set->Play();
    // The preset is on record as soon as Play returns, before any step.
    EXPECT_EQ(haptics.Played(), std::vector<std::string>{"RigidImpact"});
    float moved = 0.f, grew = 0.f;
    for (int i = 0; i < 10; ++i) {
        h.Step();
        // The peak is kept because a shake can pass close to the resting place on a single frame.
        moved = std::max(moved, glm::length(gun->transform.LocalPosition() - glm::vec3(0, 1, 0)));
        grew = std::max(grew, glm::length(gun->transform.LocalScale() - glm::vec3(1.f)));
    }
    EXPECT_GT(moved, 0.01f);
    // Each axis may be off by 0.05 at once, so the length can reach 0.05 times the square root of
    // 3, about 0.087.
    EXPECT_LE(moved, 0.05f * 1.7321f + 1e-4f);
    EXPECT_EQ(grew, 0.f);                            // the punch is switched off
    // That makes 20 steps, a third of a second, well past the shake's 0.2 s; the position must
    // then be exactly the old one.
    h.Step(10);
    EXPECT_FALSE(set->IsPlaying());
    EXPECT_EQ(gun->transform.LocalPosition(), glm::vec3(0, 1, 0));

    // Entries are looked up by label, and a changed switch counts from the next Play.
    set->Find("Punch")->active = true;
    set->Find("Haptics")->active = false;
    haptics.ClearRecord();
    set->Play();
    h.Step(3);
    EXPECT_GT(glm::length(gun->transform.LocalScale() - glm::vec3(1.f)), 0.f);
    EXPECT_TRUE(haptics.Played().empty());
}

TEST_F(FeedbackSetTest, PlayedEveryFrameItVibratesOncePerEntryDuration) {
    auto& haptics = Haptics::Of(h.Runtime());
    haptics.ClearRecord();
    for (int i = 0; i < 30; ++i) {           // half a second of punching
        set->Play();
        h.Step();
    }
    // 0.1 s per haptic entry: frames 0, 6, 12, 18, 24.
    EXPECT_EQ(haptics.Played().size(), 5u);
    // The last Play was one step ago, so the 0.2 s shake is still running; Stop must put the gun
    // back without another step.
    set->Stop();
    EXPECT_EQ(gun->transform.LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_FALSE(set->IsPlaying());
}

class AnimationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) {
            anim = s.CreateObject("Customer")->AddComponent<AnimationController>();
            // These two states get no duration or next state here, so the tests leave them only by
            // a trigger or flag. Idle is added first and is the state the tests expect at the
            // start.
            for (const char* name : {"Idle", "Punching"}) {
                AnimationController::State st;
                st.name = name;
                // Logs the state's own time as a frame number: 0.05 s times 60, rounded, gives
                // "Punching@3". The 0.5 keeps a float just under a whole number from being cut
                // down to the one before.
                st.update = [this, name](float t, float) { log.push_back(std::string(name) + "@" + std::to_string(int(t * 60 + 0.5f))); };
                anim->AddState(st);
            }
            AnimationController::State greeting;
            greeting.name = "Greeting";
            greeting.duration = 0.1f;
            greeting.next = "Idle";
            greeting.enter = [this] { log.push_back("enter Greeting"); };
            anim->AddState(greeting);
            anim->AddTriggerTransition("greet", "Greeting");
            anim->AddTriggerTransition("idle", "Idle");
            anim->AddFlagTransition("IsPunching", "Punching", "Idle");
        });
    }
    Testing::SceneHarness h;
    AnimationController* anim = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimationControllerTest, TriggerPlaysItsStateOnceThenMovesOn) {
    h.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
    anim->SetTrigger("greet");
    EXPECT_TRUE(anim->IsTriggerSet("greet"));
    h.Step();
    EXPECT_EQ(anim->CurrentState(), "Greeting");
    EXPECT_FALSE(anim->IsTriggerSet("greet"));       // used up
    // The step that entered the state counts too: 1 + 4 steps are about 0.083 s, still short of
    // 0.1 s, and the sixth completes it.
    h.Step(4);
    EXPECT_EQ(anim->CurrentState(), "Greeting");
    h.Step(1);                                        // 0.1 s since it was entered
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter Greeting"), 1);
    // A trigger nobody listens for stays set.
    anim->SetTrigger("clap");
    h.Step();
    EXPECT_TRUE(anim->IsTriggerSet("clap"));
}

TEST_F(AnimationControllerTest, FlagHoldsItsStateWhileSet) {
    h.Step();
    anim->SetFlag("IsPunching", true);
    EXPECT_TRUE(anim->Flag("IsPunching"));
    // The flag takes effect within the first of these steps, which already counts on the new
    // state's clock.
    h.Step(3);
    EXPECT_EQ(anim->CurrentState(), "Punching");
    EXPECT_EQ(log.back(), "Punching@3");              // the state's own clock
    anim->SetFlag("IsPunching", false);
    h.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
    // Idle ran before the punching, yet reads 1: a state's clock starts over each time it is
    // entered.
    EXPECT_EQ(log.back(), "Idle@1");
}

}  // namespace
