#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/fx/Haptics.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/level/TuftFixture.h"
#include "game/tools/YarnPixel.h"

using namespace Kesto;
using Testing::TuftLevel;

namespace {

// The yarn pieces the gun has punched into the cloth, in the order they were laid.
std::vector<Engine::Transform*> Punched(TuftLevel& t) {
    std::vector<Engine::Transform*> out;
    for (Engine::SceneObject* o : t.Level()->WoodFrame()->Burlap()->Object().Children())
        if (o->ActiveSelf() && o->GetComponent<YarnPixel>()) out.push_back(&o->transform);
    return out;
}

// Plays the level's paths: tap the first colour, hold until the gun has left the paths.
void TuftAllPaths(TuftLevel& t) {
    ASSERT_TRUE(t.Reach());
    ASSERT_TRUE(t.TapHighlighted());
    ASSERT_TRUE(t.HoldUntil([&] { return t.gun->PixelsHolderIndex() >= 0; }));
}

TEST(TuftGunTest, PunchesOneYarnPieceEveryIntervalAlongTheWayTravelled) {
    struct Case {
        float perFrame;   // distance the gun travels each frame
        float spacing;    // between laid pieces
    };
    // 0.35 a frame at interval 0.1: four points a frame, a quarter of the way apart. 0.04 a
    // frame is below the interval: nothing until three frames add up to 0.12, then two points.
    const Case cases[] = {{0.35f, 0.35f / 4.f}, {0.04f, 0.06f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perFrame);
        TuftLevel t;
        const float length = c.perFrame * 30.f;
        t.Write({{{-2.f, 0.f, 0.f}, {{-2.f + length, 0.f, 0.f}}, 0.5f, 0}});
        TuftAllPaths(t);
        auto pieces = Punched(t);
        ASSERT_GT(pieces.size(), 4u);
        for (size_t i = 1; i < pieces.size(); ++i)
            ASSERT_NEAR(pieces[i]->Position().x - pieces[i - 1]->Position().x, c.spacing, 1e-3f) << i;
        // The path's start point only marks where the yarn begins.
        EXPECT_NEAR(pieces.front()->Position().x, -2.f + c.spacing, 1e-3f);
        for (Engine::Transform* p : pieces) {
            EXPECT_NEAR(p->LocalPosition().y, 0.f, 1e-6f);   // on the cloth
            EXPECT_EQ(p->LocalScale(), t.gun->Config()->PixelScale());
        }
    }
}

TEST(TuftGunTest, DistanceBelowTheIntervalAddsUpOverFrames) {
    TuftLevel t;
    t.Write({{{-2.f, 0.f, 0.f}, {{-2.f + 0.04f * 30.f, 0.f, 0.f}}, 0.5f, 0}});
    ASSERT_TRUE(t.Reach());
    ASSERT_TRUE(t.TapHighlighted());
    t.h.Press(TuftLevel::kFree);
    ASSERT_TRUE(t.h.StepUntil([&] { return t.gun->PathTweener().IsActive(); }, 120));
    const glm::vec3 lowered = t.gun->PreviousPosition();
    t.h.Step(2);   // 0.04 then 0.08 travelled: still where it was lowered
    EXPECT_EQ(t.gun->PreviousPosition(), lowered);
    EXPECT_TRUE(Punched(t).empty());
    t.h.Step(2);
    EXPECT_NE(t.gun->PreviousPosition(), lowered);
}

TEST(TuftGunTest, EachPathStartsItsOwnLineOfYarn) {
    TuftLevel t;
    t.Write({{{-2.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}}, 0.5f, 0}, {{-2.f, 1.f, 0.f}, {{2.f, 1.f, 0.f}}, 0.5f, 0}});
    TuftAllPaths(t);
    auto pieces = Punched(t);
    ASSERT_FALSE(pieces.empty());
    for (float y : {0.f, 1.f}) {
        float first = 10.f;
        for (Engine::Transform* p : pieces)
            if (std::abs(p->Position().y - y) < 1e-3f) first = std::min(first, p->Position().x);
        EXPECT_GT(first, -2.f + 0.05f) << "path at y " << y;   // nothing at the start itself
        EXPECT_LT(first, -2.f + 0.5f) << "path at y " << y;
    }
}

TEST(TuftGunTest, YarnPiecesTurnOnlyAsFarAsHalfARound) {
    struct Case {
        glm::vec3 from, to;
        float angle;   // local y, degrees
    };
    // Going right would face the way back at 270: folded to 90, like going left.
    const Case cases[] = {{{-2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, 90.f},
                          {{2.f, 1.f, 0.f}, {-2.f, 1.f, 0.f}, 90.f},
                          {{0.f, -3.f, 0.f}, {0.f, -1.f, 0.f}, 180.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        TuftLevel t;
        t.Write({{c.from, {c.to}, 0.5f, 0}});
        TuftAllPaths(t);
        auto pieces = Punched(t);
        ASSERT_FALSE(pieces.empty());
        for (Engine::Transform* p : pieces) {
            const glm::vec3 e = p->LocalEulerAngles();
            EXPECT_NEAR(e.x, 0.f, 0.01f);
            EXPECT_NEAR(e.y, c.angle, 0.01f);
        }
        // Every piece wears its colour's one shared material.
        auto* yarn = pieces.front()->Object().GetComponent<YarnPixel>();
        EXPECT_EQ(yarn->Material(), t.gun->PixelMaterials()[0]);
    }
}

TEST(TuftGunTest, SkippedHoldersAllAppearAtOnceAfterTheLastPathAndTheStepEnds) {
    TuftLevel t;
    t.SkipHolders(true);
    t.Write({{{-2.f, 0.f, 0.f}, {{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}}, 0.5f, 0}},
            {{1, {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.18f}, {0.f, 0.f, 0.36f}}}, {0, {{1.f, 0.f, 0.f}, {1.f, 0.f, 0.18f}}}});
    ASSERT_TRUE(t.Reach());
    EXPECT_EQ(t.gun->TotalPoints(), 3);   // the path's start and its two waypoints only
    for (auto* holder : t.gun->PixelsHolders()) EXPECT_FALSE(holder->Object().ActiveSelf());
    ASSERT_TRUE(t.TapHighlighted());
    ASSERT_TRUE(t.HoldUntil([&] { return t.gun->PixelsHolderIndex() >= 0; }));
    for (auto* holder : t.gun->PixelsHolders()) {
        EXPECT_TRUE(holder->Object().ActiveSelf());
        for (auto* pixel : holder->pixles) EXPECT_TRUE(pixel->Object().ActiveSelf());
    }
    EXPECT_FALSE(t.selector->Object().ActiveSelf());   // the finish has begun the wrap-up
    EXPECT_EQ(t.selector->PrevIndex(), 0);              // no selector for the holders' colour
    EXPECT_FLOAT_EQ(t.Hud()->StepProgressBar()->Percentage(), 1.f);
}

TEST(TuftGunTest, TheVibrationSettingSwitchesTheHapticEntryForTheWholeStep) {
    for (bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate);
        TuftLevel t;
        t.Write({{{-2.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}}, 0.5f, 0}});
        if (!vibrate) SaveAndLoad::ToggleVibration();
        ASSERT_TRUE(t.Reach());
        EXPECT_EQ(t.gun->feedbacks->Find("Haptics")->active, vibrate);
        auto& haptics = Engine::Haptics::Of(t.h.Runtime());
        ASSERT_TRUE(t.TapHighlighted());
        haptics.ClearRecord();
        ASSERT_TRUE(t.HoldUntil([&] { return t.gun->PixelsHolderIndex() >= 0; }));
        EXPECT_EQ(!haptics.Played().empty(), vibrate);
    }
}

TEST(TuftGunTest, TheEquippedSkinIsTheGunShownAndAnUnknownOneShowsTheFirst) {
    struct Case {
        int index, shown;
    };
    for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{9, 0}}) {
        SCOPED_TRACE(c.index);
        TuftLevel t;
        t.Write({{{-2.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}}, 0.5f, 0}});
        PlayerData data = PlayerData::Load();
        for (auto& item : data.Inventories) item.InUse = item.InUse && item.Type != "GUN";
        Inventory gun = Inventory::Create(c.index, "GUN", "LEVEL");
        gun.InUse = true;
        data.Inventories.push_back(gun);
        data.Save(false);
        ASSERT_TRUE(t.Reach());
        for (size_t i = 0; i < t.gun->guns.size(); ++i)
            EXPECT_EQ(t.gun->guns[i]->Object().ActiveSelf(), static_cast<int>(i) == c.shown) << i;
        EXPECT_EQ(t.gun->model, &t.gun->guns[static_cast<size_t>(c.shown)]->GetTransform());
        // The yarn line runs through the shown gun's points.
        EXPECT_EQ(t.step->yarnLineDrawer->line->points.size(), t.gun->guns[0]->PointsForLineDrawer().size() + 1);
    }
}

}  // namespace
