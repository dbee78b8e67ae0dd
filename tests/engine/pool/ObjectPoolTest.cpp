/*
 * Checks a pool that builds scene objects from named templates, takes them back and hands them out
 * again, and a registry that lists pools by name. The fixture makes a scene with the pool General
 * and a second parent, burlap, for spawned objects. Objects of the YarnPixel template carry
 * listeners that write to a shared log, and a counter tells a fresh build from a reuse. Building
 * another scene reassigns pool and burlap, so pointers taken from the former scene must not be
 * used afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolListener.h"
#include "engine/pool/PoolRegistry.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Records what it heard and whether its object was active at that moment.
struct Heard : Component, PoolListener {
    // Null until the template fills it in, and a call that came before that would go unrecorded.
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Note(const std::string& what) {
        // The sign is taken at the moment of the call: "root:enable+" means that the root's
        // listener ran OnEnable while its object was active, "-" that it was already inactive.
        if (log) log->push_back(id + ":" + what + (Object().ActiveInHierarchy() ? "+" : "-"));
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnSpawned() override { Note("spawned"); }
    void OnDespawned() override { Note("despawned"); }
};

struct ObjectPoolTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the scene, whose teardown still writes to it
    Testing::SceneHarness h;
    // Points into the current scene, which owns the object; BuildScene replaces the value.
    ObjectPool* pool = nullptr;
    SceneObject* burlap = nullptr;
    // Counts runs of the YarnPixel template, so it stays the same when a spawn reuses a free
    // instance.
    int built = 0;

    // The returned function captures the fixture, so the pool holding it must not call it after
    // the fixture is gone.
    PoolTemplate Pixel() {
        return [this](SceneManager& s, SceneObject* parent) {
            ++built;
            SceneObject* o = s.CreateObject("YarnPixel", parent);
            // A scale other than 1 makes a reset to the template's pose distinguishable from a
            // reset to the identity.
            o->transform.SetLocalScale({1.5f, 1, 1.5f});
            auto* a = o->AddComponent<Heard>();
            a->log = &log;
            a->id = "root";
            // A second listener on a child makes the order between root and child visible in the
            // log.
            auto* b = o->CreateChild("Tip")->AddComponent<Heard>();
            b->log = &log;
            b->id = "tip";
            return o;
        };
    }
    void BuildScene(const std::string& name) {
        h.Build(name, [this](SceneManager& s) {
            auto* root = s.CreateObject("GeneralPool");
            // The pool and burlap have different positions and rotations, so moving an instance
            // between them without converting its pose would change where it is in the world.
            root->transform.SetPosition({0, -5, 0});
            pool = root->AddComponent<ObjectPool>();
            pool->SetPoolName("General");
            pool->AddEntry("YarnPixel", Pixel());
            pool->AddEntry("Empty", [](SceneManager& sc, SceneObject* p) { return sc.CreateObject("Empty", p); });
            burlap = s.CreateObject("Burlap");
            burlap->transform.SetPosition({0, 0, 2});
            burlap->transform.SetEulerAngles({-90, 0, 0});
        });
    }
    void SetUp() override { BuildScene("Level"); }
};

TEST_F(ObjectPoolTest, DespawnedInstanceComesBackOnTheNextSpawn) {
    SceneObject& a = pool->Spawn("YarnPixel");
    EXPECT_TRUE(a.ActiveInHierarchy());
    EXPECT_EQ(a.Parent(), &pool->Object());
    // Spoils the pose while the object is in use, to see whether the next spawn restores the
    // template's 1.5, 1, 1.5.
    a.transform.SetLocalScale({9, 9, 9});
    EXPECT_TRUE(pool->Despawn(a));
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(pool->FreeCount("YarnPixel"), 1u);

    // The position is given in world space: under the moved and turned burlap, the object must
    // still end up at (1, 2, 3).
    SceneObject& again = pool->Spawn("YarnPixel", burlap, glm::vec3(1, 2, 3));
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_EQ(again.Parent(), burlap);
    EXPECT_EQ(again.transform.LocalScale(), glm::vec3(1.5f, 1, 1.5f)) << "the template's pose, not the last user's";
    EXPECT_NEAR(glm::distance(again.transform.Position(), glm::vec3(1, 2, 3)), 0.f, 1e-5f);

    // The first instance is still out and the free list is empty, so the template has to run a
    // second time.
    SceneObject& b = pool->Spawn("YarnPixel");
    EXPECT_NE(&b, &a);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool->SpawnedCount(), 2u);
    EXPECT_EQ(pool->InstanceCount(), 2u);
}

TEST_F(ObjectPoolTest, ListenersHearSpawnAfterActivationAndDespawnAfterDeactivation) {
    SceneObject& a = pool->Spawn("YarnPixel");
    // Enabling runs through root and child before either hears spawned, so a listener can rely on
    // the whole instance being active in OnSpawned.
    EXPECT_EQ(log, (std::vector<std::string>{"root:enable+", "tip:enable+", "root:spawned+", "tip:spawned+"}));
    log.clear();
    pool->Despawn(a);
    // Disabling runs child first, yet despawned runs root first, and by then both objects are
    // inactive.
    EXPECT_EQ(log, (std::vector<std::string>{"tip:disable-", "root:disable-", "root:despawned-", "tip:despawned-"}));
    log.clear();
    // A reused instance must report the same sequence as a newly built one.
    pool->Spawn("YarnPixel");
    EXPECT_EQ(log, (std::vector<std::string>{"root:enable+", "tip:enable+", "root:spawned+", "tip:spawned+"}));
}

TEST_F(ObjectPoolTest, DespawnBringsTheInstanceHomeKeepingItsWorldPose) {
    SceneObject& a = pool->Spawn("YarnPixel", burlap);
    a.transform.SetLocalPosition({0.33f, 0, 0.18f});
    // Taken before the despawn changes the parent, as the value that the move back to the pool
    // must preserve.
    const glm::vec3 world = a.transform.Position();
    pool->Despawn(a.transform);
    EXPECT_EQ(a.Parent(), &pool->Object());
    EXPECT_NEAR(glm::distance(a.transform.Position(), world), 0.f, 1e-5f);
    // A second return is refused and leaves the free count at 1; listing the object twice would
    // let two later spawns share it.
    EXPECT_FALSE(pool->Despawn(a)) << "already free";
    EXPECT_EQ(pool->FreeCount("YarnPixel"), 1u);
}

TEST_F(ObjectPoolTest, DespawnAllReturnsEverythingAndRegistryKeepsOrder) {
    ObjectPool& second = PoolRegistry::Of(h.Runtime()).CreatePool("Buttons");
    second.AddEntry("YarnButton", [](SceneManager& s, SceneObject* p) { return s.CreateObject("YarnButton", p); });
    std::vector<SceneObject*> out;
    // Odd numbers take YarnPixel and even ones Empty, so 0 to 3 give two of each, which the free
    // counts below confirm.
    for (int i = 0; i < 4; ++i) out.push_back(&pool->Spawn(i % 2 ? "YarnPixel" : "Empty", burlap));
    SceneObject& button = second.Spawn("YarnButton");

    const auto& pools = PoolRegistry::Of(h.Runtime()).Pools();
    // The list follows the order of registration: the fixture's pool came first, then Buttons.
    ASSERT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools[0], pool);
    EXPECT_EQ(pools[1], &second);
    EXPECT_EQ(PoolRegistry::Of(h.Runtime()).Find("Buttons"), &second);
    EXPECT_EQ(PoolRegistry::Of(h.Runtime()).Find("Nope"), nullptr);

    pool->DespawnAll();
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    for (SceneObject* o : out) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->Parent(), &pool->Object());
    }
    EXPECT_EQ(pool->FreeCount("Empty"), 2u);
    EXPECT_EQ(pool->FreeCount("YarnPixel"), 2u);
    EXPECT_TRUE(button.ActiveSelf()) << "another pool's instances stay out";
}

TEST_F(ObjectPoolTest, UnknownEntryAndForeignObjects) {
    // The name has to match in full: "Yarn" is just the beginning of a known entry, and throws.
    EXPECT_THROW(pool->Spawn("Yarn"), PoolError);
    SceneObject* stranger = h.Scenes().CreateObject("Stranger");
    LogCapture capture;
    // An object that the pool did not spawn is left active, and the caller gets false and a
    // warning, not an exception.
    EXPECT_FALSE(pool->Despawn(*stranger));
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(ObjectPoolTest, InstanceDestroyedElsewhereIsForgotten) {
    SceneObject& a = pool->Spawn("YarnPixel", burlap);
    SceneObject& b = pool->Spawn("YarnPixel", burlap);
    // Returning b moves it from burlap back under the pool, so destroying burlap takes only a with
    // it.
    pool->Despawn(b);
    burlap->Destroy();
    h.Step();
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    EXPECT_EQ(pool->FreeCount("YarnPixel"), 1u);
    // Must cope with the destroyed a, which is no longer in the pool's records, and leave the free
    // b usable.
    pool->DespawnAll();
    EXPECT_EQ(&pool->Spawn("YarnPixel"), &b);
    (void)a;
}

TEST_F(ObjectPoolTest, SceneLoadTakesThePoolAndEveryInstanceAlong) {
    SceneObject* keeper = h.Scenes().CreateObject("Keeper");
    // The keeper outlives the scene change, unlike burlap, so an instance beneath it is not
    // removed merely because its parent goes.
    h.Scenes().MakePersistent(keeper);
    pool->Spawn("YarnPixel", burlap);
    pool->Spawn("YarnPixel", keeper);   // survives the load only if the pool forgot it
    // Leaves a free instance as well, so the load meets both spawned and free ones.
    pool->Despawn(pool->Spawn("Empty"));
    h.Step();

    BuildScene("Level2");
    PoolRegistry& registry = PoolRegistry::Of(h.Runtime());
    // The old pool has to leave the registry when its scene goes, or there would be two pools
    // named General here.
    ASSERT_EQ(registry.Pools().size(), 1u);
    EXPECT_EQ(registry.Find("General"), pool) << "the new scene's pool";
    h.Step();
    // The instance under the surviving keeper is gone too: it belonged to the old pool.
    EXPECT_EQ(keeper->ChildCount(), 0u);
    EXPECT_EQ(pool->InstanceCount(), 0u);
    EXPECT_TRUE(pool->Spawn("YarnPixel").ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, ContentTemplateEntry) {
    // This entry is built from template data instead of a function; spawning, pose and reuse must
    // behave the same way.
    auto templ = std::make_shared<ObjectTemplate>();
    templ->name = "Slot";
    templ->scale = {2, 2, 2};
    templ->children.emplace_back().name = "Icon";
    pool->AddEntry("Slot", templ, ComponentRegistry::Of(h.Runtime()));
    SceneObject& slot = pool->Spawn("Slot");
    EXPECT_EQ(slot.Name(), "Slot");
    ASSERT_NE(slot.Find("Icon"), nullptr);
    EXPECT_EQ(slot.transform.LocalScale(), glm::vec3(2));
    pool->Despawn(slot);
    EXPECT_EQ(&pool->Spawn("Slot"), &slot);
}

TEST_F(ObjectPoolTest, RenamingReregisters) {
    pool->SetPoolName("Renamed");
    PoolRegistry& registry = PoolRegistry::Of(h.Runtime());
    // The old name must stop matching while the pool stays listed once; adding the new name
    // without removing the old would fail here.
    EXPECT_EQ(registry.Find("General"), nullptr);
    EXPECT_EQ(registry.Find("Renamed"), pool);
    EXPECT_EQ(registry.Pools().size(), 1u);
}

}  // namespace
