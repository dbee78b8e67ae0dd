#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Note(const std::string& what) { if (g_log) g_log->push_back(id + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); if (onUpdate) onUpdate(); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    std::function<void()> onUpdate;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    Testing::SceneHarness h;
};

TEST_F(LifecycleTest, CreationAndEnableRunInsideActivatingCallStartBeforeFirstUpdate) {
    h.Build("S", [](SceneManager& s) {
        auto* a = s.CreateObject("a");
        a->AddComponent<Probe>("a");
        a->CreateChild("b")->AddComponent<Probe>("b");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndDisablesOnDeactivate) {
    SceneObject* obj = nullptr;
    h.Build("S", [&](SceneManager& s) {
        obj = s.CreateObject("a");
        obj->SetActive(false);
        obj->AddComponent<Probe>("a");
    });
    h.Step();
    EXPECT_TRUE(log.empty());
    obj->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    log.clear();
    h.Step();
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:disable", "a:enable"}));
}

TEST_F(LifecycleTest, HierarchyChangesDuringUpdateAreSafe) {
    SceneObject* root = nullptr;
    h.Build("S", [&](SceneManager& s) {
        root = s.CreateObject("root");
        auto* p = root->AddComponent<Probe>("p");
        p->onUpdate = [&, p] {
            // Spawn and destroy from inside an update.
            root->CreateChild("spawned")->AddComponent<Probe>("c");
            if (root->ChildCount() > 2) root->Child(0)->Destroy();
            (void)p;
        };
    });
    h.Step(5);
    EXPECT_LE(root->ChildCount(), 2u);
    EXPECT_NE(std::find(log.begin(), log.end(), "c:destroy"), log.end());
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
    SceneObject* keep = nullptr;
    h.Scenes().Register("B", [](SceneManager& s) { s.CreateObject("b")->AddComponent<Probe>("b"); });
    h.Build("A", [&](SceneManager& s) {
        keep = s.CreateObject("keep");
        keep->AddComponent<Probe>("keep");
        s.MakePersistent(keep);
        s.CreateObject("gone")->AddComponent<Probe>("gone");
    });
    log.clear();
    h.Scenes().Load("B");
    EXPECT_EQ(h.Scenes().CurrentName(), "A");  // loads at the end of the frame
    h.Step();
    EXPECT_EQ(h.Scenes().CurrentName(), "B");
    EXPECT_NE(std::find(log.begin(), log.end(), "gone:destroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keep:destroy"), log.end());
    EXPECT_EQ(h.Scenes().Find("keep"), keep);
    EXPECT_EQ(h.Scenes().Find("gone"), nullptr);
}

TEST_F(LifecycleTest, ActiveOnlyQueriesJudgeFlagsFromTheRootDown) {
    SceneObject* step = nullptr;
    h.Build("S", [&](SceneManager& s) {
        step = s.CreateObject("step");
        auto* content = step->CreateChild("content");
        content->AddComponent<Probe>("c1");
        auto* off = content->CreateChild("off");
        off->SetActive(false);
        off->AddComponent<Probe>("off");
        content->CreateChild("c2")->AddComponent<Probe>("c2");
        step->SetActive(false);
    });
    SceneObject* content = step->Find("content");
    auto active = content->GetComponentsInChildren<Probe>(true);
    ASSERT_EQ(active.size(), 2u);  // the inactive ancestor does not count
    EXPECT_EQ(active[0]->id, "c1");
    EXPECT_EQ(active[1]->id, "c2");
    auto all = content->GetComponentsInChildren<Probe>(false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->id, "off");  // parents before children, siblings in order
    EXPECT_TRUE(step->Find("off")->GetComponentsInChildren<Probe>(true).empty());
}

}  // namespace
