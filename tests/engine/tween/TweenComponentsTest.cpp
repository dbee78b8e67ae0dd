/*
 * Checks tween components built from JSON entries. FromEntry parses an entry, lets the registry
 * create the component on a new object in a new scene, and hands back the typed pointer; the tests
 * then activate the object, use the component's play controls and step the harness at 60 frames
 * per second. Entries with bad values must end in a ContentError that names the file and the
 * field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenComponents.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

class TweenComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTweenComponents(registry); }

    // Adds the component an entry describes to a fresh object; the object stays inactive
    // when active is false.
    template <class T>
    T* FromEntry(const std::string& json, bool active = true) {
        T* made = nullptr;
        h.Build("S" + std::to_string(builds++), [&](SceneManager& s) {
            obj = s.CreateObject("obj");
            // Set before the component is created, so that a component meant for an inactive
            // object does not meet an active one first.
            obj->SetActive(active);
            doc = nlohmann::json::parse(json);
            ComponentContext ctx("Levels/L01/Paths.json", nullptr);
            // A component of another type gives null here, which callers check. An exception from
            // Create has to pass through Build to the test, which BadFieldsNameTheField relies on.
            made = dynamic_cast<T*>(registry.Create(*obj, JsonField(doc, "Levels/L01/Paths.json", "components[0]"), ctx));
        });
        return made;
    }

    Testing::SceneHarness h;
    ComponentRegistry registry;
    SceneObject* obj = nullptr;
    nlohmann::json doc;
    // Numbers the scenes, so repeated FromEntry calls in one test build under new names: S0, S1
    // and so on.
    int builds = 0;
};

TEST_F(TweenComponentsTest, PathReadsItsFieldsAndWaitsPausedUntilPlayed) {
    auto* path = FromEntry<TweenPath>(R"({"type": "TweenPath", "waypoints": [[1,0,0],[2,0,0],[3,1,0]],
        "duration": 0.5, "ease": "InOutSine", "pathType": "Linear", "autoPlay": false})",
                                      false);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->WaypointCount(), 3);
    EXPECT_EQ(path->Duration(), 0.5f);
    EXPECT_EQ(path->GetEase(), Ease::InOutSine);
    EXPECT_EQ(path->GetPathType(), PathType::Linear);
    EXPECT_FALSE(path->GetTween().IsActive());  // not before its object is active

    // Activation makes the tween available, and autoPlay false leaves it paused, so callbacks can
    // be attached before anything moves.
    obj->SetActive(true);
    Tween tw = path->GetTween();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    std::vector<int> reports;
    bool done = false;
    tw.OnWaypointChange([&](int i) { reports.push_back(i); }).OnComplete([&] { done = true; });
    h.Step(20);
    // Even report 0 waits: it belongs to the first update that really plays.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(obj->transform.Position(), glm::vec3(0.f));
    path->Play();
    h.Step(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(glm::distance(obj->transform.Position(), glm::vec3(3, 1, 0)), 0.f, 1e-4f);
}

TEST_F(TweenComponentsTest, AutoPlayingPathMovesByItselfAndOthersCanFollowItsData) {
    auto* path = FromEntry<TweenPath>(R"({"type": "TweenPath", "waypoints": [[0,0,4]], "duration": 0.25,
        "autoPlay": true})");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPathType(), PathType::CatmullRom);  // the defaults
    EXPECT_EQ(path->GetEase(), Ease::Linear);
    SceneObject* tool = h.Scenes().CreateObject("tool");
    // A separate tween with the same path data; the component's own tween goes on moving obj.
    Tween follow = path->PlayOn(tool->transform);
    h.Step(15);
    EXPECT_NEAR(obj->transform.Position().z, 4.f, 1e-4f);
    EXPECT_NEAR(tool->transform.Position().z, 4.f, 1e-4f);
    EXPECT_FALSE(follow.IsActive());
}

TEST_F(TweenComponentsTest, BadFieldsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "TweenPath", "ease": "Wobbly"})", "ease"},
        {R"({"type": "TweenPath", "pathType": "Spline"})", "pathType"},
        {R"({"type": "TweenPath", "waypoints": [[1,2]]})", "waypoints[0]"},
        {R"({"type": "TweenPath", "duration": -1})", "duration"},
        {R"({"type": "TweenAnimation", "kind": "Fade"})", "kind"},
        {R"({"type": "TweenAnimation", "loops": 0})", "loops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            FromEntry<Component>(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Levels/L01/Paths.json");
            // A substring match, so the reported field may carry the path of the entry in front of
            // the name.
            EXPECT_NE(e.Field().find(c.field), std::string::npos) << e.Field();
        }
    }
}

TEST_F(TweenComponentsTest, AnimationPlaysOnRequestAndRestarts) {
    auto* anim = FromEntry<TweenAnimation>(R"({"type": "TweenAnimation", "kind": "Scale", "from": [0,0,0],
        "to": [1,1,1], "duration": 0.5, "ease": "OutBack"})");
    ASSERT_NE(anim, nullptr);
    // 3 is neither the from nor the to value, so a tween that touched the scale early would show.
    obj->transform.SetLocalScale({3, 3, 3});
    h.Step(5);
    EXPECT_EQ(obj->transform.LocalScale(), glm::vec3(3.f));  // waits for Play
    int done = 0;
    anim->onComplete = [&] { ++done; };
    anim->Play();
    h.Step(15);
    float half = obj->transform.LocalScale().x;
    EXPECT_GT(half, 0.9f);  // out-back is past 1 near the middle
    anim->Play();           // already running: goes on
    // 15 + 15 frames make up the 0.5 s. Had the second Play started over, completion would still
    // be 15 frames away.
    h.Step(15);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(obj->transform.LocalScale().x, 1.f, 1e-4f);
    anim->Restart();
    // One frame of 30 gives out-back about 0.15, well under the limit; without the jump back to
    // from, the scale would stay near 1.
    h.Step(1);
    EXPECT_LT(obj->transform.LocalScale().x, 0.3f);  // from 0 again
    h.Step(29);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenComponentsTest, AnimationLoopsAndPlaysOnEnable) {
    auto* anim = FromEntry<TweenAnimation>(R"({"type": "TweenAnimation", "kind": "LocalMove", "to": [0,1,0],
        "duration": 0.25, "ease": "Linear", "loops": -1, "loopType": "Yoyo", "playOnEnable": true})",
                                           false);
    ASSERT_NE(anim, nullptr);
    h.Step(5);
    EXPECT_FALSE(anim->IsPlaying());
    obj->SetActive(true);
    // 0.25 s is 15 frames, so seven plays end here: up, down, up and so on, with the seventh going
    // up.
    h.Step(15 * 7);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_NEAR(obj->transform.LocalPosition().y, 1.f, 1e-3f);  // an odd number of plays: at the top
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace
