/*
 * Checks in which order components get their create, enable, start, update, disable and destroy
 * calls, and how scene loads, builds, reparenting and destruction fit into a frame. Probe
 * components write each call as a line into a shared log, which tests compare whole, so a missing,
 * extra or misplaced call shows up. The fixture points the global log pointer at its own list for
 * the length of one test. Later tests use counting components and the sizes of the pass lists
 * instead.
 */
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

// Null outside a running test, in which case probes note nothing.
std::vector<std::string>* g_log = nullptr;

// Logs each lifecycle call as "id:call". The line is written before the optional callback runs, so
// whatever the callback sets off appears after it in the log.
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
    // These are set once the component exists. To catch the first enable, onEnable has to be set
    // while the object is still inactive or still being built.
    std::function<void()> onUpdate, onEnable, onStart;
};

using Lines = std::vector<std::string>;

// TearDown clears the pointer before the members are destroyed, so calls made while the harness
// goes down are not logged. Members die in reverse order, which means the log also outlives the
// harness.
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
    // Each component gets create and enable together, and a parent's come before its child's.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    log.clear();
    h.Step();
    // Both starts come before the first update: starting is a pass of its own, not something done
    // just ahead of each component's update.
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
    // Adding the component to an inactive object called nothing, not even create. The activating
    // call makes up for both before it returns.
    obj->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    log.clear();
    h.Step();
    obj->SetActive(false);
    obj->SetActive(true);
    // Switching off and on again gives disable and enable but no second create.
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
            // Destroy takes effect at the end of the frame, so in frame 3 the count is 3 while the
            // update runs and 2 after it. The same happens in frames 4 and 5.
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
        // A persistent object outlives the load, and its components are not destroyed and made
        // again.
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
    // The same pointer must come back, which shows the object was carried over and not rebuilt.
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
        // Switched off last, so that every object below sits under an inactive ancestor when it is
        // queried.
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
    // The flag of the object asked does count, so a query that starts at an inactive object finds
    // nothing.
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
    // The second step leaves no line because p was disabled, and after it is enabled again p gets
    // updates but no second start.
    EXPECT_EQ(log, (Lines{"p:create", "p:enable", "off:create", "p:start", "p:update", "p:disable", "p:enable",
                          "p:update"}));
    log.clear();
    off->SetEnabled(true);
    EXPECT_EQ(log, (Lines{"off:enable"}));
    h.Step();
    // The late start still comes ahead of the whole update pass, so off:start stands before
    // p:update.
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
    // The object is switched off from inside its own activation, but only the first time. The
    // second activation below has to run through.
    first->onEnable = [&] {
        if (once) o->SetActive(false);
        once = false;
    };
    o->SetActive(true);
    EXPECT_FALSE(o->ActiveSelf());
    // The disable answers the enable that had already run. The second component and the child are
    // not even created, so nothing is left half awake.
    EXPECT_EQ(log, (Lines{"first:create", "first:enable", "first:disable"}));
    h.Step();
    log.clear();
    o->SetActive(true);
    // Each component is created once in its life: first gets only an enable now, while the two
    // that were skipped get their create as well.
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
    // The pointer is dropped right after the call because the object is gone after this frame,
    // while this callback runs again in the next one.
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
    // The counter lets only the first update add a component; otherwise every frame would add
    // another.
    spawner->onUpdate = [&] {
        if (added++ == 0) o->AddComponent<Probe>("late");
    };
    spawner->onStart = [&] { o->CreateChild("fromStart")->AddComponent<Probe>("early"); };
    h.Step();
    // Both new components are created and enabled on the spot, but they get neither start nor
    // update in this frame, whether they were added in the start pass or in the update pass.
    EXPECT_EQ(log, (Lines{"spawner:create", "spawner:enable", "spawner:start", "early:create", "early:enable",
                          "spawner:update", "late:create", "late:enable"}));
    log.clear();
    h.Step();
    // Updates follow the order in which components were enabled, not the hierarchy: late sits on
    // the spawner's own object but comes after early, which is on a child.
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
        // Objects created while the scope lives stay asleep until it ends, at the closing brace
        // below.
        auto scope = h.Scenes().Build();
        auto* root = holder->CreateChild("root");
        root->AddComponent<Probe>("root");
        auto* kid = root->CreateChild("kid");
        root->CreateChild("second")->AddComponent<Probe>("second");
        // Added after the probe on "second" on purpose: the expected wake order follows the tree
        // and not the order in which components were added.
        kid->AddComponent<Probe>("kid");
        root->SetActive(false);
        // Switching a new object off and on must not wake it before the build ends.
        root->SetActive(true);
        // Objects made before the build wake at once, as outside one.
        existing->SetActive(true);
        // The holder was made before the build, so its component wakes at once even though it is
        // added inside the scope.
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
        // The parent must already be in the map: indexing with an unknown name would insert a null
        // pointer and then use it.
        auto add = [&](const std::string& parent, const std::string& name) {
            at[name] = at[parent]->CreateChild(name);
        };
        add("r", "A"), add("r", "B"), add("B", "C"), add("B", "D"), add("D", "E"), add("r", "F");
        // The map is walked in key order, which puts "r" last, so the root gets its probe after
        // all the others. That the queries still return it first shows that the order comes from
        // the tree.
        for (auto& [name, o] : at) o->AddComponent<Probe>(name);
        at["D"]->SetActive(false);
        at["F"]->SetActive(false);
    });
    // Joins the ids in result order, so one short string checks both which probes were found and
    // their order.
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
    // With the root now off, B's subtree is still found from B, because flags above the starting
    // object are not looked at.
    EXPECT_EQ(ids(at["B"]->GetComponentsInChildren<Probe>(true)), "BC");
    EXPECT_EQ(at["B"]->GetComponentInChildren<Probe>(true)->id, "B");
    EXPECT_EQ(at["D"]->GetComponentInChildren<Probe>(false)->id, "D");
}

// Outlives scene loads. The instance made first stays, and a later copy has to go.
struct Director : PersistentSingleton<Director> {
    std::string id;
    explicit Director(std::string i) : id(std::move(i)) {}
};
// Belongs to one scene, so each load replaces it with the new scene's own.
struct Manager : SceneSingleton<Manager> {
    std::string id;
    explicit Manager(std::string i) : id(std::move(i)) {}
};

TEST_F(LifecycleTest, SingletonsAcrossSceneLoads) {
    // Each load builds a director (a second copy must remove itself) and a scene manager.
    int loads = 0;
    // Ids carry the load number, so the test can tell the first director from a copy and a new
    // manager from an old one.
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
        // The load takes place at the end of the first step, so the second is a full frame in the
        // new scene.
        h.Step(2);
        EXPECT_EQ(h.Scenes().CurrentName(), scene);
        EXPECT_EQ(Director::Instance()->id, "d1");
        EXPECT_EQ(&Director::Instance()->Object(), first);
        EXPECT_EQ(Manager::Instance()->id, "m" + std::to_string(loads));
        // The duplicate director's object went, with its children.
        int directors = 0;
        // Counts root objects by name: a copy that removed only its component would leave its
        // object here and make this 2.
        for (SceneObject* r : h.Scenes().Roots()) directors += r->Name() == "director";
        EXPECT_EQ(directors, 1);
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "part2:destroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "part1:destroy"), log.end());
    // Clearing removes persistent objects too, and both instance pointers must be null afterwards
    // instead of pointing at dead components.
    h.Scenes().Clear();
    EXPECT_EQ(Director::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace

TEST_F(LifecycleTest, ABuilderThatThrowsLeavesAnEmptySceneWakesNothingAndCallsTheHandler) {
    // Throws only after two objects with components exist, so there is something half built to
    // throw away.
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
    // Must be in place before the load, which logs its error during the next step.
    LogCapture lines;
    h.Scenes().Load("Broken");
    h.Step();   // no exception leaves the frame
    EXPECT_EQ(failed, (Lines{"Broken: Levels/L01/x.json: field: bad"}));
    EXPECT_TRUE(lines.Contains(LogLevel::Error, "Scene \"Broken\" could not be built: Levels/L01/x.json: field: bad"));
    // The old scene gets its normal frame first and is torn down at the end of it, although its
    // replacement then fails to build.
    EXPECT_EQ(log, (Lines{"old:start", "old:update", "old:disable", "old:destroy"}));   // "a" and "b" never woke
    h.Step();
    EXPECT_EQ(h.Scenes().Find("a"), nullptr);
    // LoadNow hands the error to its caller instead.
    EXPECT_THROW(h.Scenes().LoadNow("Broken"), std::runtime_error);
    // Still one entry, so the handler was not told about the LoadNow failure as well.
    EXPECT_EQ(failed.size(), 1u);
}

namespace {

// Counts its calls instead of logging them. The count goes up before the callback runs, so a
// callback that disables its own component does not lose the call it is in.
struct Counter : Component {
    int updates = 0, afters = 0, starts = 0;
    std::function<void()> onUpdate, onAfter;
    void OnStart() override { ++starts; }
    void OnUpdate() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void OnAfterUpdate() override {
        ++afters;
        if (onAfter) onAfter();
    }
};
// Has work in the after-update pass only, so it must not appear in the update list.
struct AfterOnly : Component {
    int afters = 0;
    void OnAfterUpdate() override { ++afters; }
};
// Overrides neither pass, so it should be started and enabled like the others but stand in neither
// list.
struct Idle : Component {
    int starts = 0, enables = 0;
    void OnStart() override { ++starts; }
    void OnEnable() override { ++enables; }
};

}  // namespace

TEST_F(LifecycleTest, PassesVisitOnlyComponentsThatHaveSomethingToDoThere) {
    std::vector<Idle*> idle;
    std::vector<AfterOnly*> after;
    h.Build("S", [&](SceneManager& s) {
        for (int i = 0; i < 50; ++i) {
            SceneObject* o = s.CreateObject("o");
            idle.push_back(o->AddComponent<Idle>());
            o->AddComponent<Probe>("p");
            if (i % 5 == 0) after.push_back(o->AddComponent<AfterOnly>());
        }
    });
    SceneManager& s = h.Scenes();
    h.Step();
    // Of the 110 components only the 50 probes have an update, and only the 10 AfterOnly ones, one
    // on every fifth object, have an after-update.
    EXPECT_EQ(s.UpdateListSize(), 50u);
    EXPECT_EQ(s.AfterUpdateListSize(), 10u);
    // Staying out of the passes does not cost a component its start.
    for (Idle* c : idle) EXPECT_EQ(c->starts, 1);
    // Off and on again: an idle one stays out of the passes, the others come back once.
    for (Idle* c : idle) {
        c->Object().SetActive(false);
        c->Object().SetActive(true);
    }
    EXPECT_EQ(s.UpdateListSize(), 50u);
    EXPECT_EQ(s.AfterUpdateListSize(), 10u);
    log.clear();
    h.Step();
    // Just the 50 updates: the log was cleared after the switching off and on, and nobody is
    // started a second time.
    EXPECT_EQ(log.size(), 50u);
    for (AfterOnly* c : after) EXPECT_EQ(c->afters, 2);
    for (Idle* c : idle) EXPECT_EQ(c->enables, 2);
    // Disabling takes a component out at once.
    after[0]->SetEnabled(false);
    idle[0]->Object().SetActive(false);
    // Switching off the first object takes its probe out, 50 - 1. Its AfterOnly had already been
    // disabled by itself, so the other list loses one entry and not two.
    EXPECT_EQ(s.UpdateListSize(), 49u);
    EXPECT_EQ(s.AfterUpdateListSize(), 9u);
}

// Where in the frame a component is disabled and enabled again decides whether it still gets
// this frame's calls, never whether it gets them twice, and from the next frame on it gets
// each exactly once.
TEST_F(LifecycleTest, ComponentDisabledAndReenabledInTheSameFrame) {
    struct Case {
        const char* when;
        bool togglerFirst;   // the toggling component is earlier in the passes than the target
        FramePhase phase;    // Update, AfterUpdate or Input (from a hook, before the passes)
        bool self;           // the target toggles itself
        int updates, afters; // the target's calls in the frame of the toggle
    };
    // A component enabled again during a pass that has not reached it yet sits out the rest of
    // that pass but takes part in the next. Toggled before its turn in the update pass, the target
    // gets 0 updates and 1 after-update. If its turn has passed, it has had its call and gets no
    // second one.
    const std::vector<Case> cases = {
        {"before the passes", true, FramePhase::Input, false, 1, 1},
        {"in the update pass, before its turn", true, FramePhase::Update, false, 0, 1},
        {"in the update pass, after its turn", false, FramePhase::Update, false, 1, 1},
        {"in its own update", false, FramePhase::Update, true, 1, 1},
        {"in the after-update pass, before its turn", true, FramePhase::AfterUpdate, false, 1, 0},
        {"in the after-update pass, after its turn", false, FramePhase::AfterUpdate, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Counter *toggler = nullptr, *target = nullptr;
        h.Build("S", [&](SceneManager& s) {
            Counter* first = s.CreateObject("first")->AddComponent<Counter>();
            Counter* second = s.CreateObject("second")->AddComponent<Counter>();
            // Creation order sets the order in the passes, so swapping the roles decides whether
            // the toggle comes before or after the target's turn.
            toggler = c.togglerFirst ? first : second;
            target = c.togglerFirst ? second : first;
            if (c.self) toggler = target;
        });
        // Gets the start and the first frames out of the way, so that the counts below measure
        // only the toggle.
        h.Step(2);
        // The callback stays installed for the later frames, so this lets it toggle once.
        bool armed = true;
        auto toggle = [&] {
            if (!armed) return;
            armed = false;
            target->SetEnabled(false);
            target->SetEnabled(true);
        };
        Runtime::HookId hook = 0;
        if (c.phase == FramePhase::Input) hook = h.Runtime().AddHook(FramePhase::Input, toggle);
        else if (c.phase == FramePhase::Update) toggler->onUpdate = toggle;
        else toggler->onAfter = toggle;
        // Differences are compared, since the two steps above have already counted.
        const int u0 = target->updates, a0 = target->afters;
        h.Step();
        EXPECT_FALSE(armed);
        EXPECT_EQ(target->updates - u0, c.updates);
        EXPECT_EQ(target->afters - a0, c.afters);
        for (int f = 1; f <= 3; ++f) {
            h.Step();
            // Exactly one more call per frame: a component listed twice would gain two, and one
            // that was lost would gain none.
            EXPECT_EQ(target->updates - u0, c.updates + f);
            EXPECT_EQ(target->afters - a0, c.afters + f);
        }
        EXPECT_EQ(target->starts, 1);
        EXPECT_EQ(h.Scenes().UpdateListSize(), 2u);
        // The hook belongs to the runtime, which goes on to the next case, and it holds references
        // to this round's local variables. A callback on a component goes with its scene.
        if (hook) h.Runtime().RemoveHook(hook);
    }
}

// A component in the middle of the update pass moves siblings to another parent, to the
// root and back, and destroys some: every live component is updated once per frame, the
// destroyed ones get their last update in that frame and nothing after, and the children
// that stay keep their order.
TEST_F(LifecycleTest, ReparentingAndDestroyingInTheMiddleOfAPass) {
    SceneObject *left = nullptr, *right = nullptr;
    std::vector<SceneObject*> kids;
    h.Build("S", [&](SceneManager& s) {
        left = s.CreateObject("left");
        right = s.CreateObject("right");
        for (int i = 0; i < 10; ++i) {
            SceneObject* k = left->CreateChild("k" + std::to_string(i));
            k->AddComponent<Probe>("k" + std::to_string(i));
            kids.push_back(k);
        }
    });
    h.Step();
    // The fifth of the ten, so that siblings on both sides of the pass's current place are moved
    // and destroyed.
    auto* mover = kids[4]->GetComponent<Probe>();
    int frame = 0;
    mover->onUpdate = [&] {
        // The changes are made once: in later frames some of these pointers belong to destroyed
        // objects.
        if (frame++ != 0) return;
        kids[2]->SetParent(right);
        kids[6]->SetParent(right, false);
        kids[8]->SetParent(nullptr);
        kids[8]->SetParent(left);   // back, now last
        kids[3]->Destroy();
        kids[7]->Destroy();
        kids[4]->Destroy();         // itself, while its own update runs
        kids[9]->SetParent(kids[7]);   // under a dying object: goes with it
    };
    log.clear();
    h.Step();
    Lines updates;
    for (auto& l : log)
        if (l.find(":update") != std::string::npos) updates.push_back(l);
    // All ten are updated once and in their first order, wherever they have been moved to and even
    // if they are already marked for destruction.
    EXPECT_EQ(updates, (Lines{"k0:update", "k1:update", "k2:update", "k3:update", "k4:update", "k5:update",
                              "k6:update", "k7:update", "k8:update", "k9:update"}));
    // k9 was not destroyed directly; it goes because it was moved under k7.
    for (const char* gone : {"k3:destroy", "k4:destroy", "k7:destroy", "k9:destroy"})
        EXPECT_NE(std::find(log.begin(), log.end(), gone), log.end()) << gone;
    auto names = [](SceneObject* p) {
        Lines out;
        for (SceneObject* c : p->Children()) out.push_back(c->Name());
        return out;
    };
    // k2 and k6 have moved to right; k3, k4, k7 and k9 are gone. k8 left and came back, which
    // would put it at the end in any case.
    EXPECT_EQ(names(left), (Lines{"k0", "k1", "k5", "k8"}));
    EXPECT_EQ(names(right), (Lines{"k2", "k6"}));
    // The stored index of each child must match its real place once the gaps are closed.
    for (size_t i = 0; i < left->ChildCount(); ++i) EXPECT_EQ(left->Child(i)->SiblingIndex(), int(i));
    log.clear();
    h.Step();
    // The update order does not follow the new parents: k2 still comes between k1 and k5, although
    // it is now under right.
    EXPECT_EQ(log, (Lines{"k0:update", "k1:update", "k2:update", "k5:update", "k6:update", "k8:update"}));
}

// Many objects destroyed in one flush, some before their first frame: those get no start,
// the rest start once, and the pass lists hold exactly the survivors.
TEST_F(LifecycleTest, DestroyingManyInOneFlush) {
    std::vector<SceneObject*> objs;
    SceneObject* parent = nullptr;
    h.Build("S", [&](SceneManager& s) { parent = s.CreateObject("parent"); });
    for (int i = 0; i < 300; ++i) {
        // Every third object becomes a root, which gives 100 roots and 200 children, so the flush
        // has to clean up both kinds of list.
        SceneObject* o = i % 3 ? parent->CreateChild("c") : h.Scenes().CreateObject("r");
        o->AddComponent<Counter>();
        objs.push_back(o);
    }
    // Destroys the 150 objects with an even index before any frame has run.
    for (size_t i = 0; i < objs.size(); i += 2) objs[i]->Destroy();
    h.Step();
    EXPECT_EQ(h.Scenes().UpdateListSize(), 150u);
    // Of the 150 destroyed, the 50 with an index divisible by 6 were roots and the other 100 were
    // children, so 200 - 100 remain.
    EXPECT_EQ(parent->ChildCount(), 100u);
    // Starts at 1 and goes in twos to stay with the survivors; the pointers at even places must no
    // longer be used.
    for (size_t i = 1; i < objs.size(); i += 2) {
        EXPECT_EQ(objs[i]->GetComponent<Counter>()->starts, 1);
        EXPECT_EQ(objs[i]->GetComponent<Counter>()->updates, 1);
    }
    for (size_t i = 1; i < objs.size(); i += 2) objs[i]->Destroy();
    h.Step();
    EXPECT_EQ(h.Scenes().UpdateListSize(), 0u);
    EXPECT_EQ(parent->ChildCount(), 0u);
    // Only the parent is left. It has no component with an update, so the list above could reach 0
    // while it lives.
    EXPECT_EQ(h.Scenes().Roots().size(), 1u);
}
