/*
 * Exercises repeated lookups by name through one AutoplayHand while the scene changes under it.
 * The parameterised test looks once, applies one change from a table, then looks twice more and
 * once again after a frame. The plain test covers a name asked for before its object exists and a
 * second scene built while the same hand lives on.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/core/autoplay/AutoplayHand.h"
#include "support/SceneHarness.h"

namespace {

using Engine::SceneObject;

// The eye remembers what it found by name; what it answers must stay what a fresh look
// through the whole scene would answer whatever happens to the object in between.
struct Change {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    // Changes the scene after the first look; returns the object a fresh look finds now
    // (nullptr: nothing visible by that name).
    SceneObject* (*apply)(Engine::SceneManager& s, SceneObject* marker, SceneObject* other);
};

const Change kChanges[] = {
    {"Nothing", [](Engine::SceneManager&, SceneObject* m, SceneObject*) { return m; }},
    {"Hidden", [](Engine::SceneManager&, SceneObject* m, SceneObject*) { m->SetActive(false); return (SceneObject*)nullptr; }},
    {"ParentHidden",
     [](Engine::SceneManager&, SceneObject* m, SceneObject*) { m->Parent()->SetActive(false); return (SceneObject*)nullptr; }},
    {"Reparented", [](Engine::SceneManager&, SceneObject* m, SceneObject* o) { m->SetParent(o); return m; }},
    {"Renamed", [](Engine::SceneManager&, SceneObject* m, SceneObject*) { m->SetName("Pen"); return (SceneObject*)nullptr; }},
    {"DestroyedPending", [](Engine::SceneManager&, SceneObject* m, SceneObject*) { m->Destroy(); return (SceneObject*)nullptr; }},
    {"DestroyedAndReplaced",
     [](Engine::SceneManager& s, SceneObject* m, SceneObject* o) {
         m->Destroy();
         // Flushed before the namesake is created, so the next look meets a remembered object that
         // is already gone and a new one under another parent.
         s.FlushDestroyed();
         return s.CreateObject("Marker", o);
     }},
    {"ParentDestroyedAndReplaced",
     [](Engine::SceneManager& s, SceneObject* m, SceneObject*) {
         // The marker is never destroyed directly here; it goes with its parent, and the
         // replacement has no parent.
         m->Parent()->Destroy();
         s.FlushDestroyed();
         return s.CreateObject("Marker");
     }},
};

class AutoplayHandMemory : public ::testing::TestWithParam<Change> {};

TEST_P(AutoplayHandMemory, AnswersAsAFreshLookWould) {
    Testing::SceneHarness h;
    SceneObject *marker = nullptr, *other = nullptr;
    h.Build("S", [&](Engine::SceneManager& s) {
        SceneObject* step = s.CreateObject("Step");
        marker = s.CreateObject("Marker", step);
        other = s.CreateObject("Other");
    });
    Kesto::AutoplayHand hand(h.Runtime());
    // This look gives the hand something to remember. It has to succeed, or the looks after the
    // change would not test the memory.
    ASSERT_EQ(hand.Visible("Marker"), marker);
    SceneObject* expected = GetParam().apply(h.Scenes(), marker, other);
    EXPECT_EQ(hand.Visible("Marker"), expected);
    EXPECT_EQ(hand.Visible("Marker"), expected);   // and again, from memory
    h.Step();
    // Cases that expect nothing hold nullptr, so the pointer is tested before IsDestroyed is
    // called on it.
    EXPECT_EQ(hand.Visible("Marker"), expected && !expected->IsDestroyed() ? expected : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoplayHandMemory, ::testing::ValuesIn(kChanges),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(AutoplayHandTest, ForgetsWhatItSawWhenTheSceneChangesAndFindsWhatAppearsLater) {
    Testing::SceneHarness h;
    h.Build("A", [](Engine::SceneManager& s) { s.CreateObject("Button"); });
    Kesto::AutoplayHand hand(h.Runtime());
    SceneObject* first = hand.Visible("Button");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(hand.Visible("Later"), nullptr);
    SceneObject* later = h.Scenes().CreateObject("Later");
    EXPECT_EQ(hand.Visible("Later"), later);   // not finding something is not remembered

    h.Build("B", [](Engine::SceneManager& s) { s.CreateObject("Other")->CreateChild("Button"); });
    SceneObject* second = hand.Visible("Button");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, h.Scenes().Find("Button"));
    // The parent's name proves this is the second scene's button, which comparing addresses with
    // the first could not do reliably, since freed memory may be reused.
    EXPECT_EQ(second->Parent()->Name(), "Other");
    EXPECT_EQ(hand.Visible("Later"), nullptr);
}

}  // namespace
