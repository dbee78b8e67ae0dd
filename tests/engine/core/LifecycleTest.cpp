#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Note(const std::string& what) { if (g_log) g_log->push_back(id + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override {
        Note("enable");
        if (onEnable) onEnable();
    }
    void OnStart() override {
        Note("start");
        if (onStart) onStart();
    }
    void OnUpdate() override { Note("update"); if (onUpdate) onUpdate(); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    std::function<void()> onUpdate, onEnable, onStart;
};

using Lines = std::vector<std::string>;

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

TEST_F(LifecycleTest, DisablingAComponentPausesItsCallsAndStartRunsOnce) {
    Probe* p = nullptr;
    Probe* off = nullptr;
    h.Build("S", [&](SceneManager& s) {
        auto* o = s.CreateObject("a");
        p = o->AddComponent<Probe>("p");
        off = o->AddComponent<Probe>("off");
        off->SetEnabled(false);  // created with its object, but neither enabled nor started
    });
    h.Step();
    p->SetEnabled(false);
    h.Step();
    p->SetEnabled(true);
    h.Step();
    EXPECT_EQ(log, (Lines{"p:create", "p:enable", "off:create", "p:start", "p:update", "p:disable", "p:enable",
                          "p:update"}));
    log.clear();
    off->SetEnabled(true);
    EXPECT_EQ(log, (Lines{"off:enable"}));
    h.Step();
    EXPECT_EQ(log, (Lines{"off:enable", "off:start", "p:update", "off:update"}));
}

TEST_F(LifecycleTest, DeactivatingInsideOnEnableStopsTheRestOfTheActivation) {
    SceneObject* o = nullptr;
    Probe* first = nullptr;
    h.Build("S", [&](SceneManager& s) {
        o = s.CreateObject("a");
        o->SetActive(false);
        first = o->AddComponent<Probe>("first");
        o->AddComponent<Probe>("second");
        o->CreateChild("child")->AddComponent<Probe>("child");
    });
    bool once = true;
    first->onEnable = [&] {
        if (once) o->SetActive(false);
        once = false;
    };
    o->SetActive(true);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(log, (Lines{"first:create", "first:enable", "first:disable"}));
    h.Step();
    log.clear();
    o->SetActive(true);
    EXPECT_EQ(log, (Lines{"first:enable", "second:create", "second:enable", "child:create", "child:enable"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (Lines{"first:start", "second:start", "child:start", "first:update", "second:update",
                          "child:update"}));
}

TEST_F(LifecycleTest, DestroyDuringAnUpdateTakesEffectAtTheEndOfTheFrame) {
    SceneObject* victim = nullptr;
    Probe* killer = nullptr;
    h.Build("S", [&](SceneManager& s) {
        killer = s.CreateObject("killer")->AddComponent<Probe>("k");
        victim = s.CreateObject("victim");
        victim->AddComponent<Probe>("v");
        victim->CreateChild("child")->AddComponent<Probe>("c");
    });
    h.Step();
    log.clear();
    killer->onUpdate = [&] {
        if (!victim) return;
        victim->Destroy();
        EXPECT_TRUE(victim->IsDestroyed());
        victim->Destroy();  // twice is harmless
        victim = nullptr;
    };
    h.Step();
    // The victim still lives through this frame's update; children go before their parent.
    EXPECT_EQ(log, (Lines{"k:update", "v:update", "c:update", "c:disable", "v:disable", "c:destroy", "v:destroy"}));
    EXPECT_EQ(h.Scenes().Find("victim"), nullptr);
    log.clear();
    h.Step();
    EXPECT_EQ(log, (Lines{"k:update"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartBeforeTheirFirstUpdate) {
    SceneObject* o = nullptr;
    Probe* spawner = nullptr;
    h.Build("S", [&](SceneManager& s) {
        o = s.CreateObject("a");
        spawner = o->AddComponent<Probe>("spawner");
    });
    int added = 0;
    spawner->onUpdate = [&] {
        if (added++ == 0) o->AddComponent<Probe>("late");
    };
    spawner->onStart = [&] { o->CreateChild("fromStart")->AddComponent<Probe>("early"); };
    h.Step();
    EXPECT_EQ(log, (Lines{"spawner:create", "spawner:enable", "spawner:start", "early:create", "early:enable",
                          "spawner:update", "late:create", "late:enable"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (Lines{"early:start", "late:start", "spawner:update", "early:update", "late:update"}));
}

TEST_F(LifecycleTest, ABuildWakesItsObjectsParentsFirstWhenItEnds) {
    SceneObject* existing = nullptr;
    h.Build("S", [&](SceneManager& s) {
        existing = s.CreateObject("existing");
        existing->SetActive(false);
        existing->AddComponent<Probe>("e");
    });
    auto* holder = h.Scenes().CreateObject("holder");
    log.clear();
    {
        auto scope = h.Scenes().Build();
        auto* root = holder->CreateChild("root");
        root->AddComponent<Probe>("root");
        auto* kid = root->CreateChild("kid");
        root->CreateChild("second")->AddComponent<Probe>("second");
        kid->AddComponent<Probe>("kid");
        root->SetActive(false);
        root->SetActive(true);
        // Objects made before the build wake at once, as outside one.
        existing->SetActive(true);
        holder->AddComponent<Probe>("holder");
        EXPECT_EQ(log, (Lines{"e:create", "e:enable", "holder:create", "holder:enable"}));
        log.clear();
    }
    EXPECT_EQ(log, (Lines{"root:create", "root:enable", "kid:create", "kid:enable", "second:create",
                          "second:enable"}));
}

TEST_F(LifecycleTest, HierarchyQueriesGoDepthFirstInSiblingOrder) {
    // Tree: r{A, B{C, D(off){E}}, F(off)}, one probe each.
    std::map<std::string, SceneObject*> at;
    h.Build("S", [&](SceneManager& s) {
        at["r"] = s.CreateObject("r");
        auto add = [&](const std::string& parent, const std::string& name) {
            at[name] = at[parent]->CreateChild(name);
        };
        add("r", "A"), add("r", "B"), add("B", "C"), add("B", "D"), add("D", "E"), add("r", "F");
        for (auto& [name, o] : at) o->AddComponent<Probe>(name);
        at["D"]->SetActive(false);
        at["F"]->SetActive(false);
    });
    auto ids = [](const std::vector<Probe*>& ps) {
        std::string out;
        for (auto* p : ps) out += p->id;
        return out;
    };
    struct Case {
        const char* root;
        bool activeOnly;
        const char* expected;
    };
    const Case cases[] = {
        {"r", false, "rABCDEF"}, {"r", true, "rABC"}, {"B", true, "BC"},
        {"D", false, "DE"},      {"D", true, ""},     {"E", true, "E"},  // an inactive ancestor does not count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(at[c.root]->GetComponentsInChildren<Probe>(c.activeOnly)), c.expected)
            << c.root << " activeOnly=" << c.activeOnly;
    }
    at["r"]->SetActive(false);
    EXPECT_EQ(ids(at["r"]->GetComponentsInChildren<Probe>(true)), "");
    EXPECT_EQ(ids(at["B"]->GetComponentsInChildren<Probe>(true)), "BC");
    EXPECT_EQ(at["B"]->GetComponentInChildren<Probe>(true)->id, "B");
    EXPECT_EQ(at["D"]->GetComponentInChildren<Probe>(false)->id, "D");
}

struct Director : PersistentSingleton<Director> {
    std::string id;
    explicit Director(std::string i) : id(std::move(i)) {}
};
struct Manager : SceneSingleton<Manager> {
    std::string id;
    explicit Manager(std::string i) : id(std::move(i)) {}
};

TEST_F(LifecycleTest, SingletonsAcrossSceneLoads) {
    // Each load builds a director (a second copy must remove itself) and a scene manager.
    int loads = 0;
    auto builder = [&](SceneManager& s) {
        ++loads;
        auto* d = s.CreateObject("director");
        d->AddComponent<Director>("d" + std::to_string(loads));
        d->CreateChild("part")->AddComponent<Probe>("part" + std::to_string(loads));
        s.CreateObject("manager")->AddComponent<Manager>("m" + std::to_string(loads));
    };
    h.Scenes().Register("B", builder);
    h.Build("A", builder);
    ASSERT_NE(Director::Instance(), nullptr);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Director::Instance()->id, "d1");
    EXPECT_EQ(Manager::Instance()->id, "m1");
    SceneObject* first = &Director::Instance()->Object();
    EXPECT_TRUE(h.Scenes().IsPersistent(first));

    for (const char* scene : {"B", "A"}) {
        h.Scenes().Load(scene);
        h.Step(2);
        EXPECT_EQ(h.Scenes().CurrentName(), scene);
        EXPECT_EQ(Director::Instance()->id, "d1");
        EXPECT_EQ(&Director::Instance()->Object(), first);
        EXPECT_EQ(Manager::Instance()->id, "m" + std::to_string(loads));
        // The duplicate director's object went, with its children.
        int directors = 0;
        for (SceneObject* r : h.Scenes().Roots()) directors += r->Name() == "director";
        EXPECT_EQ(directors, 1);
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "part2:destroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "part1:destroy"), log.end());
    h.Scenes().Clear();
    EXPECT_EQ(Director::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace

TEST_F(LifecycleTest, ABuilderThatThrowsLeavesAnEmptySceneWakesNothingAndCallsTheHandler) {
    h.Scenes().Register("Broken", [](SceneManager& s) {
        auto* a = s.CreateObject("a");
        a->AddComponent<Probe>("a");
        a->CreateChild("b")->AddComponent<Probe>("b");
        throw std::runtime_error("Levels/L01/x.json: field: bad");
    });
    h.Build("A", [](SceneManager& s) { s.CreateObject("old")->AddComponent<Probe>("old"); });
    std::vector<std::string> failed;
    h.Scenes().SetLoadFailedHandler([&](const std::string& scene, const std::string& error) {
        failed.push_back(scene + ": " + error);
    });
    log.clear();
    LogCapture lines;
    h.Scenes().Load("Broken");
    h.Step();   // no exception leaves the frame
    EXPECT_EQ(failed, (Lines{"Broken: Levels/L01/x.json: field: bad"}));
    EXPECT_TRUE(lines.Contains(LogLevel::Error, "Scene \"Broken\" could not be built: Levels/L01/x.json: field: bad"));
    EXPECT_EQ(log, (Lines{"old:start", "old:update", "old:disable", "old:destroy"}));   // "a" and "b" never woke
    h.Step();
    EXPECT_EQ(h.Scenes().Find("a"), nullptr);
    // LoadNow hands the error to its caller instead.
    EXPECT_THROW(h.Scenes().LoadNow("Broken"), std::runtime_error);
    EXPECT_EQ(failed.size(), 1u);
}
