/*
 * Exercises the yarn pixels from pool to cloth: spawning and despawning, the holder that hides and
 * reveals its pixels, the generator that lays a grid, and the checks on content that names colours
 * and materials. The fixture builds a scene with a pool offering a pixel with and one without a
 * collider, plus a turned burlap to parent pixels to. The generator takes its pixels from that
 * pool, so cleaning it up must bring the pool's spawned count back to zero. The content test needs
 * no pool and parses small templates of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolRegistry.h"
#include "engine/tween/TweenComponents.h"
#include "game/core/GeneralPool.h"
#include "game/tools/ContentComponents.h"
#include "game/tools/PixelMatrixGenerator.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"
#include "support/SceneHarness.h"

namespace {

using Engine::SceneManager;
using Engine::SceneObject;

// Builds a pixel by hand in place of a content template, which is why the renderer has to be
// linked to the YarnPixel here. The mesh is shared, while each pixel gets a material of its own.
// Only pixels with a collider can be hit by the ray in the overlap test.
Engine::SceneObject* MakePixel(SceneManager& s, SceneObject* parent, bool collider) {
    SceneObject* o = s.CreateObject("YarnPixel", parent);
    o->SetTag("YarnPixel");
    auto* r = o->AddComponent<Engine::MeshRenderer>(YarnPixel::SharedMesh(), std::make_shared<Engine::Material>("Yarn", "yarn"));
    o->AddComponent<YarnPixel>()->meshRenderer = r;
    if (collider) o->AddComponent<Engine::BoxCollider>()->size = {0.22f, 0.08f, 0.12f};
    return o;
}

class PixelPool : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("Level", [this](SceneManager& s) {
            SceneObject* root = s.CreateObject("Pool");
            // Away from the origin, so a pixel that took over the pool's place on despawn would be
            // noticed.
            root->transform.SetPosition({0, -5, 0});
            auto* pool = root->AddComponent<Engine::ObjectPool>();
            pool->SetPoolName("General");
            pool->AddEntry("YarnPixel", [](SceneManager& sc, SceneObject* p) { return MakePixel(sc, p, false); });
            pool->AddEntry("YarnPixel_COL", [](SceneManager& sc, SceneObject* p) { return MakePixel(sc, p, true); });
            general = root->AddComponent<GeneralPool>();
            burlap = s.CreateObject("Burlap");
            burlap->transform.SetPosition({0, 0, 2});
            // The turn gives a pixel parented here a world rotation that it must lose again on its
            // way back to the pool.
            burlap->transform.SetEulerAngles({-90, 0, 0});
        });
    }
    Testing::SceneHarness h;
    // Both pointers are set while SetUp builds the scene, and the scene owns what they point to.
    GeneralPool* general = nullptr;
    SceneObject* burlap = nullptr;
};

// Each piece handed out looks a little different from the ones before it, a reused one too:
// rows of yarn do not look stamped.
TEST_F(PixelPool, EveryPieceHandedOutGetsItsOwnVariation) {
    std::vector<float> seen;
    auto variation = [](Engine::Transform& t) { return t.Object().GetComponent<YarnPixel>()->MeshRenderer()->variation; };
    std::vector<Engine::Transform*> pieces;
    for (int i = 0; i < 12; ++i) pieces.push_back(&general->Spawn(GeneralPool::YarnPixel));
    for (Engine::Transform* t : pieces) seen.push_back(variation(*t));
    // The piece just returned must be the one handed out next, or the test would not cover reuse.
    general->Despawn(*pieces[3]);
    Engine::Transform& again = general->Spawn(GeneralPool::YarnPixel);
    ASSERT_EQ(&again, pieces[3]);
    seen.push_back(variation(again));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 0.f);
        EXPECT_LT(seen[i], 1.f);
        // Compares each value with all before it. The last is the reused piece's new variation,
        // and its own earlier value at index 3 is among those it must differ from, so a despawned
        // piece can't simply keep its look.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(std::abs(seen[i] - seen[j]), 0.01f) << i << " and " << j;
    }
}

TEST_F(PixelPool, DespawnedPixelReturnsUprightUnderThePoolAtTheSamePlace) {
    ASSERT_EQ(GeneralPool::Instance(), general);
    EXPECT_EQ(general->PoolName(), "General");
    Engine::Transform& t = general->Spawn(GeneralPool::YarnPixel);
    EXPECT_TRUE(t.Object().ActiveInHierarchy());
    t.SetParent(&burlap->transform, true);
    t.SetLocalPosition({1.f, 0.f, 2.f});
    t.SetLocalEulerAngles({0.f, 30.f, 0.f});
    // Taken before the despawn: the pixel changes parent from burlap to pool, and its world
    // position has to survive that.
    glm::vec3 world = t.Position();
    general->Despawn(t);
    EXPECT_FALSE(t.Object().ActiveSelf());
    EXPECT_EQ(t.Object().Parent(), &general->Object());
    EXPECT_NEAR(glm::distance(t.Position(), world), 0.f, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means no
    // rotation at all, whichever sign comes out.
    EXPECT_NEAR(std::fabs(glm::dot(t.Rotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-6f);
}

TEST_F(PixelPool, DespawnAllEmptiesEveryNamedPoolAndLogsEach) {
    // A second pool made through the registry, not known to the GeneralPool component, shows that
    // DespawnAll reaches past its own pool.
    Engine::ObjectPool& other = Engine::PoolRegistry::Of(h.Runtime()).CreatePool("Buttons");
    other.AddEntry("YarnButton", [](SceneManager& s, SceneObject* p) { return s.CreateObject("YarnButton", p); });
    h.Step();
    general->Spawn(GeneralPool::YarnPixel);
    general->Spawn(GeneralPool::YarnPixel);
    other.Spawn("YarnButton");
    Engine::LogCapture log;
    general->DespawnAll();
    EXPECT_EQ(general->Pool()->SpawnedCount(), 0u);
    EXPECT_EQ(other.SpawnedCount(), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "Despawning General"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "Despawning Buttons"));
    // A name without an entry in the pool throws instead of returning an empty object.
    EXPECT_THROW(general->Spawn("Nothing"), Engine::PoolError);
}

TEST_F(PixelPool, HolderHidesItsActivePixelsInOrderAndRevealsThem) {
    SceneObject* holderObject = nullptr;
    {
        // The children, with P1 already switched off, are in place before the holder is added,
        // because the holder gathers the pixels that are active at that point. Added first, it
        // would have none to gather.
        auto build = h.Scenes().Build();
        holderObject = h.Scenes().CreateObject("Holder");
        for (int i = 0; i < 3; ++i) MakePixel(h.Scenes(), holderObject, false)->SetName("P" + std::to_string(i));
        holderObject->Child(1)->SetActive(false);  // an inactive pixel is not the holder's
        holderObject->AddComponent<Kesto::Tools::PixelsHolder>();
    }
    auto* holder = holderObject->GetComponent<Kesto::Tools::PixelsHolder>();
    ASSERT_EQ(holder->pixles.size(), 2u);
    EXPECT_EQ(holder->pixles[0]->Object().Name(), "P0");
    EXPECT_EQ(holder->pixles[1]->Object().Name(), "P2");
    // Being gathered hides a pixel and widens it to 1.5 in x and z; RevealAll only has to switch
    // it on again.
    for (auto* p : holder->pixles) {
        EXPECT_FALSE(p->Object().ActiveSelf());
        EXPECT_EQ(p->GetTransform().LocalScale(), glm::vec3(1.5f, 1.f, 1.5f));
    }
    holder->RevealAll();
    for (auto* p : holder->pixles) EXPECT_TRUE(p->Object().ActiveSelf());

    // A holder whose only pixel is inactive ends up with an empty list and raises no error.
    SceneObject* empty = h.Scenes().CreateObject("Empty");
    SceneObject* hidden = MakePixel(h.Scenes(), empty, false);
    hidden->SetActive(false);
    EXPECT_TRUE(empty->AddComponent<Kesto::Tools::PixelsHolder>()->pixles.empty());
}

TEST_F(PixelPool, GeneratorLaysColumnsThenRowsAndTurnsOntoTheCloth) {
    SceneObject* o = h.Scenes().CreateObject("Generator");
    auto* g = o->AddComponent<Kesto::Tools::PixelMatrixGenerator>();
    g->columns = 3;
    g->rows = 2;
    auto task = g->Generate();
    // Rows run fastest: a pixel's index is column * rows + row, with 0.33 between columns on x and
    // 0.18 between rows on z. Index 3 is column 1, row 1, at (0.33, 0, 0.18). All six exist as
    // soon as Generate returns, before a single frame.
    const glm::vec3 want[] = {{0, 0, 0}, {0, 0, 0.18f}, {0.33f, 0, 0}, {0.33f, 0, 0.18f}, {0.66f, 0, 0}, {0.66f, 0, 0.18f}};
    ASSERT_EQ(g->pixels.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(glm::distance(g->pixels[i]->LocalPosition(), want[i]), 0.f, 1e-6f) << i;
        EXPECT_EQ(g->pixels[i]->LocalScale(), glm::vec3(1.5f, 1.f, 1.5f));
        EXPECT_EQ(g->pixels[i]->Object().Parent(), o);
    }
    // Only the turn onto the cloth takes time, and the task is done once it has ended.
    h.StepSeconds(1.1);
    EXPECT_TRUE(task.IsDone());
    EXPECT_NEAR(std::fabs(glm::dot(o->transform.Rotation(), Engine::EulerToQuat({-90, 0, 0}))), 1.f, 1e-5f);
    g->CleanUp();
    EXPECT_TRUE(g->pixels.empty());
    EXPECT_EQ(general->Pool()->SpawnedCount(), 0u);
}

TEST_F(PixelPool, OverlapKeepsPixelsWhoseHitIsTheSameSpot) {
    SceneObject* o = h.Scenes().CreateObject("Generator");
    auto* g = o->AddComponent<Kesto::Tools::PixelMatrixGenerator>();
    g->columns = 2;
    g->rows = 1;
    auto task = g->Generate();
    // The turn has to be over before world positions are read, or the yarn placed below would miss
    // the pixels.
    h.StepSeconds(1.1);
    // Yarn already on the cloth behind the first pixel, and one at (almost) the second's spot.
    glm::vec3 first = g->pixels[0]->Position(), second = g->pixels[1]->Position();
    SceneObject* behind = MakePixel(h.Scenes(), nullptr, true);
    // Half a unit away from the first pixel is far beyond the threshold, so this hit counts as
    // other yarn.
    behind->transform.SetPosition(first + glm::vec3(0, 0, 0.5f));
    SceneObject* same = MakePixel(h.Scenes(), nullptr, true);
    same->transform.SetPosition(second + glm::vec3(0, 0, 0.0001f));
    // Its box stands in front of it, so the ray hits the box of an object at the same spot.
    same->GetComponent<Engine::BoxCollider>()->center = {0.f, 0.f, 0.5f};
    // The distance that counts is the one to the hit object's position, not to the point hit. For
    // the second pixel the box's near face is about 0.44 away (0.5 less half of 0.12), but the
    // object itself only 0.0001, so the pixel stays.
    g->DespawnOverlapped();
    EXPECT_FALSE(g->pixels[0]->Object().ActiveSelf()) << "over other yarn: removed";
    // A removed pixel is switched off but keeps its place in the list, so the indices of the
    // others don't move.
    EXPECT_EQ(g->pixels.size(), 2u);
    EXPECT_TRUE(g->pixels[1]->Object().ActiveSelf()) << "a hit closer than the threshold keeps it";
}

TEST(ContentFactories, RejectColourIndicesOutsideTheLevel) {
    Testing::SceneHarness h;
    h.Build("Level", [](SceneManager&) {});
    Engine::ComponentRegistry registry;
    Engine::RegisterTweenComponents(registry);
    Kesto::RegisterContentComponents(registry);
    auto parse = [](const char* text) { return Engine::ObjectTemplate::Parse(nlohmann::json::parse(text), "Levels/L01/Tuft_Paths.json"); };
    // The template alone can't tell whether colour 2 exists, so it instantiates without complaint.
    // CheckColorIndices gets the number of colours: with 3 the indices 0 to 2 pass, with 2 only 0
    // and 1 do.
    auto bad = parse(R"({"name": "Tuft_Paths", "children": [{"name": "P0", "components": [
        {"type": "TweenPath", "waypoints": [[1, 0, 0]], "duration": 1}, {"type": "TuftingPath", "colorIndex": 2}]}]})");
    SceneObject* root = bad.Instantiate(h.Scenes(), nullptr, registry);
    // The TuftingPath finds the TweenPath on its own object; the content doesn't name it.
    EXPECT_EQ(root->Find("P0")->GetComponent<Kesto::Tools::TuftingPath>()->Path(), root->Find("P0")->GetComponent<Engine::TweenPath>());
    EXPECT_NO_THROW(Kesto::CheckColorIndices(*root, 3, "Levels/L01/Tuft_Paths.json"));
    try {
        Kesto::CheckColorIndices(*root, 2, "Levels/L01/Tuft_Paths.json");
        FAIL() << "colour 2 of 2 accepted";
    } catch (const Engine::ContentError& e) {
        EXPECT_EQ(e.File(), "Levels/L01/Tuft_Paths.json");
        // The error names object, component and field, so that a content author can find the entry
        // in the file.
        EXPECT_EQ(e.Field(), "P0.TuftingPath.colorIndex");
    }
    // A negative index is wrong for any number of colours and is refused while instantiating,
    // before CheckColorIndices comes into it.
    auto negative = parse(R"({"name": "Tuft_PixelHolders", "children": [{"name": "H", "components": [
        {"type": "PixelsHolder", "colorIndex": -1}]}]})");
    EXPECT_THROW(negative.Instantiate(h.Scenes(), nullptr, registry), Engine::ContentError);
    auto noMaterial = parse(R"({"name": "H", "children": [{"name": "P", "components": [
        {"type": "YarnPixel", "material": "NoSuchMaterial"}]}]})");
    // The reader lets the material name be looked up in the content; an unknown name must throw
    // instead of leaving the pixel without a material.
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    EXPECT_THROW(noMaterial.Instantiate(h.Scenes(), nullptr, registry, &reader), Engine::ContentError);
}

}  // namespace
