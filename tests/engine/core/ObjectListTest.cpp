#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

std::vector<std::string> Names(const SceneObject* p) {
    std::vector<std::string> out;
    p->ForEachChild([&](SceneObject* c) { out.push_back(c->Name()); });
    return out;
}

// Children taken out in different patterns (the holes left behind are squeezed out at
// different moments): the ones that stay keep their order, and counts, indices, sibling
// indices and searches agree with a plain list doing the same.
TEST(ObjectListTest, TakingChildrenOutKeepsTheOrderOfTheRest) {
    struct Case {
        const char* pattern;
        int count;
        bool (*leaves)(int i, int n);
        bool readBetween;   // ask for an index after every move (squeezes each time)
    };
    const std::vector<Case> cases = {
        {"every other one", 200, [](int i, int) { return i % 2 == 0; }, false},
        {"the front half", 200, [](int i, int n) { return i < n / 2; }, false},
        {"the back half", 200, [](int i, int n) { return i >= n / 2; }, false},
        {"all but the last", 100, [](int i, int n) { return i != n - 1; }, false},
        {"every third, reading between", 90, [](int i, int) { return i % 3 == 1; }, true},
        {"all", 64, [](int, int) { return true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Testing::SceneHarness h;
        SceneObject *from = nullptr, *to = nullptr;
        h.Build("S", [&](SceneManager& s) {
            from = s.CreateObject("from");
            to = s.CreateObject("to");
            for (int i = 0; i < c.count; ++i) from->CreateChild(std::to_string(i));
        });
        std::vector<std::string> stay, moved;
        std::vector<SceneObject*> kids = from->Children();
        for (int i = 0; i < c.count; ++i) {
            if (c.leaves(i, c.count)) {
                kids[i]->SetParent(to);
                moved.push_back(kids[i]->Name());
                if (c.readBetween) {
                    EXPECT_EQ(to->Child(to->ChildCount() - 1), kids[i]);
                }
            } else {
                stay.push_back(kids[i]->Name());
            }
        }
        EXPECT_EQ(Names(from), stay);
        EXPECT_EQ(Names(to), moved);
        ASSERT_EQ(from->ChildCount(), stay.size());
        for (size_t i = 0; i < stay.size(); ++i) {
            EXPECT_EQ(from->Child(i)->Name(), stay[i]);
            EXPECT_EQ(from->Child(i)->SiblingIndex(), int(i));
            EXPECT_EQ(from->Find(stay[i]), from->Child(i));
        }
        for (const std::string& m : moved) EXPECT_EQ(from->Find(m), nullptr);
        // And back: they line up behind the ones that stayed.
        for (SceneObject* k : to->Children()) k->SetParent(from);
        EXPECT_EQ(to->ChildCount(), 0u);
        std::vector<std::string> all = stay;
        all.insert(all.end(), moved.begin(), moved.end());
        EXPECT_EQ(Names(from), all);
    }
}

TEST(ObjectListTest, RootsAndPersistentRootsMoveInConstantBookkeeping) {
    Testing::SceneHarness h;
    std::vector<SceneObject*> roots;
    h.Build("S", [&](SceneManager& s) {
        for (int i = 0; i < 40; ++i) roots.push_back(s.CreateObject("r" + std::to_string(i)));
    });
    SceneManager& s = h.Scenes();
    s.MakePersistent(roots[5]);
    s.MakePersistent(roots[5]);   // twice is harmless
    roots[10]->SetParent(roots[5]);
    EXPECT_TRUE(s.IsPersistent(roots[10]));
    EXPECT_FALSE(s.IsPersistent(roots[11]));
    for (int i = 20; i < 40; ++i) roots[i]->Destroy();
    h.Step();
    std::vector<SceneObject*> now = s.Roots();
    ASSERT_EQ(now.size(), 19u);
    EXPECT_EQ(now[0], roots[5]);   // persistent first
    EXPECT_EQ(now[1], roots[0]);
    EXPECT_EQ(now.back(), roots[19]);
    // A persistent root put under a scene object is no longer persistent; back at the root it is a scene root.
    roots[5]->SetParent(roots[0]);
    EXPECT_FALSE(s.IsPersistent(roots[5]));
    roots[5]->SetParent(nullptr);
    EXPECT_FALSE(s.IsPersistent(roots[5]));
    EXPECT_EQ(s.Roots().back(), roots[5]);
}

// A list used as a queue (the oldest child leaves, a new one joins at the back), with now
// and then one leaving from the middle or the back: the order stays that of a plain list.
TEST(ObjectListTest, AQueueOfChildrenKeepsItsOrder) {
    Testing::SceneHarness h;
    SceneObject *queue = nullptr, *away = nullptr;
    h.Build("S", [&](SceneManager& s) {
        queue = s.CreateObject("queue");
        away = s.CreateObject("away");
        for (int i = 0; i < 50; ++i) away->CreateChild(std::to_string(i));
    });
    std::vector<SceneObject*> expected;
    for (int round = 0; round < 400; ++round) {
        SceneObject* next = away->Child(0);
        next->SetParent(queue);
        expected.push_back(next);
        if (expected.size() > 20) {
            // The front most rounds, now and then the middle or the back.
            const size_t at = round % 7 == 0 ? expected.size() / 2 : round % 11 == 0 ? expected.size() - 1 : 0;
            expected[at]->SetParent(away);
            expected.erase(expected.begin() + long(at));
        }
        if (round % 50 == 0) {
            ASSERT_EQ(queue->ChildCount(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i]->SiblingIndex(), int(i));
        }
    }
    std::vector<SceneObject*> seen;
    queue->ForEachChild([&](SceneObject* c) { seen.push_back(c); });
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(queue->Children(), expected);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(queue->Child(i), expected[i]);
    // Emptied from the front, then refilled.
    for (SceneObject* c : expected) c->SetParent(away);
    EXPECT_EQ(queue->ChildCount(), 0u);
    away->Child(3)->SetParent(queue);
    ASSERT_EQ(queue->ChildCount(), 1u);
    EXPECT_EQ(queue->Child(0)->SiblingIndex(), 0);
}

}  // namespace
