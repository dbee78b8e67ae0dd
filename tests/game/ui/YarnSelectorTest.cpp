/*
 * Plays short levels through the TuftLevel fixture and checks how the panel of yarn colour buttons
 * follows the gun. Each test writes its paths and lets the fixture reach the tufting step. Those
 * with several paths then alternate between tapping a colour and holding until the gun gets to the
 * next path. The selector, gun, HUD hint, yarn line and object pool are all read from that one
 * running level, so every check depends on the taps, holds and frames stepped before it.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiCanvas.h"
#include "game/level/TuftFixture.h"

using namespace Kesto;
using Testing::TuftLevel;

namespace {

// Short paths, one per colour index given, side by side.
std::vector<TuftLevel::Path> PathsOf(const std::vector<int>& colors) {
    std::vector<TuftLevel::Path> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        // Half a unit apart, so four colours give y values of -3, -2.5, -2 and -1.5 and no two
        // paths coincide.
        const float y = -3.f + 0.5f * static_cast<float>(i);
        out.push_back({{-1.f, y, 0.f}, {{1.f, y, 0.f}}, 0.3f, colors[i]});
    }
    return out;
}

// Holds until the gun waits at the next path's start for a colour (the selector's guard is up).
bool TuftUntilNextColour(TuftLevel& t, int pathIndex) {
    // The index says which path is current, and the inactive tween says the gun is not running
    // along it. The index alone would also match while the gun is already tufting that path.
    const bool ok = t.HoldUntil([&] { return t.gun->PathIndex() == pathIndex && !t.gun->PathTweener().IsActive(); });
    // Let go whether or not the wait succeeded, so that a following tap starts with no press held.
    t.h.Release();
    return ok;
}

TEST(YarnSelectorTest, TheRowScrollsToItsEndForTheLastColoursAndBackForTheFirst) {
    TuftLevel t(6);
    t.Write(PathsOf({5, 1, 5, 3}));
    ASSERT_TRUE(t.Reach());
    Engine::LayoutRect* row = t.selector->container;
    // Width and viewport are read once, before any scrolling, because every expected position
    // below is derived from them.
    const float width = row->SizeDelta().x;
    const float viewport = row->Object().Parent()->GetComponent<Engine::LayoutRect>()->Width();
    ASSERT_EQ(t.selector->YarnButtons().size(), 6u);
    // Six buttons of 220 and the five gaps of 26 between them make 1320 + 130 = 1450.
    EXPECT_FLOAT_EQ(width, 6 * 220.f + 5 * 26.f);
    // If the row fitted its viewport, the end position would not be negative and there would be
    // nothing to scroll.
    ASSERT_GT(width, viewport);
    // Colour 5 asks for the whole width; the viewport keeps the row inside, so it ends at the row's end.
    const glm::vec2 end{viewport - width, 0.f};
    struct Expect {
        int path;
        glm::vec2 at;
    };
    const Expect expects[] = {{0, end}, {1, {0.f, 0.f}}, {2, end}, {3, end}};   // 3 after 5 stays
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.path);
        // After Reach the gun already waits at path 0, so only the later paths need a hold first.
        if (e.path > 0) ASSERT_TRUE(TuftUntilNextColour(t, e.path));
        EXPECT_NEAR(row->AnchoredPosition().x, e.at.x, 0.01f);
        EXPECT_EQ(row->AnchoredPosition().y, 0.f);
        // The button to tap is on screen.
        ASSERT_TRUE(t.h.StepUntil([&] { return t.Highlighted() != nullptr; }, 60));
        const glm::vec2 c = Testing::ScreenCenter(t.Highlighted()->Object());
        EXPECT_GT(c.x, 0.f);
        EXPECT_LT(c.x, 1080.f);
        ASSERT_TRUE(t.TapHighlighted());
    }
}

TEST(YarnSelectorTest, OnlyTheHighlightedButtonTapsAndTheSameColourAgainSlidesNothingIn) {
    TuftLevel t(3);
    t.Write(PathsOf({1, 1}));
    ASSERT_TRUE(t.Reach());
    ASSERT_TRUE(t.h.StepUntil([&] { return t.Highlighted() != nullptr; }, 60));
    EXPECT_EQ(t.Highlighted()->Index(), 1);
    // With colour 1 asked for, buttons 0 and 2 must refuse taps.
    for (auto* b : t.selector->YarnButtons()) EXPECT_EQ(b->IsInteractable(), b->Index() == 1);
    // A tap on another colour does nothing.
    auto* other = t.selector->YarnButtons()[0];
    t.h.Press(Testing::ScreenCenter(other->Object()));
    t.h.Step();
    t.h.Release();
    // Half a minute of frames is not needed: 30 give a wrongly accepted tap time to start fading
    // the panel, which the alpha check would then show.
    t.h.Step(30);
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 1.f);
    ASSERT_TRUE(t.TapHighlighted());
    t.h.StepSeconds(t.selector->animLength + 0.1);
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 0.f);
    const glm::vec2 hidden = t.selector->scrollView->AnchoredPosition();
    // Hidden means moved down by the panel's own height.
    EXPECT_EQ(hidden.y, -t.selector->scrollView->SizeDelta().y);
    // Path 1 wants the same colour, so the hold carries straight on into it without a second tap.
    // The wait therefore ends on a running tween, the opposite of TuftUntilNextColour.
    ASSERT_TRUE(t.HoldUntil([&] { return t.gun->PathIndex() == 1 && t.gun->PathTweener().IsActive(); }));
    EXPECT_EQ(t.selector->scrollView->AnchoredPosition(), hidden);
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 0.f);
}

TEST(YarnSelectorTest, TheTapAndHoldHintFollowsTheFirstSlideOutOnly) {
    TuftLevel t(2);
    // Two different colours make the panel slide out twice, which is what tells a first-time hint
    // from a repeated one.
    t.Write(PathsOf({0, 1}));
    ASSERT_TRUE(t.Reach());
    EXPECT_FALSE(t.Hud()->tapAndHold->Object().ActiveSelf());
    ASSERT_TRUE(t.TapHighlighted());
    EXPECT_FALSE(t.Hud()->tapAndHold->Object().ActiveSelf());   // still sliding out
    // The extra 0.05 seconds carries the clock past the end of the slide, since the hint appears
    // only once it is over.
    t.h.StepSeconds(t.selector->animLength + 0.05);
    EXPECT_TRUE(t.Hud()->tapAndHold->Object().ActiveSelf());
    ASSERT_TRUE(TuftUntilNextColour(t, 1));
    EXPECT_FALSE(t.Hud()->tapAndHold->Object().ActiveSelf());   // the hold hid it
    ASSERT_TRUE(t.TapHighlighted());
    t.h.StepSeconds(t.selector->animLength + 0.05);
    EXPECT_FALSE(t.Hud()->tapAndHold->Object().ActiveSelf());
    EXPECT_FALSE(t.selector->IsFirstTime());
}

TEST(YarnSelectorTest, WithoutASlideThePanelIsUpAtOnce) {
    TuftLevel t(2);
    t.Write(PathsOf({0}));
    t.Boot();
    // The length must be zero before the step first shows, so the way there is written out after
    // Boot instead of calling Reach.
    t.selector->animLength = 0.f;
    t.h.Step(2);
    t.h.Press(TuftLevel::kFree);
    t.h.Step();
    t.h.Release();
    ASSERT_TRUE(t.h.StepUntil([&] { return t.step->Object().ActiveSelf(); }, 240));
    // Checked without stepping another frame, so a panel that still had to travel would be caught
    // short of targetY.
    EXPECT_EQ(t.selector->scrollView->AnchoredPosition().y, t.selector->targetY);
    EXPECT_TRUE(t.selector->YarnButtons()[0]->IsInteractable());
    EXPECT_TRUE(t.selector->guardImage->RaycastTarget());
}

TEST(YarnSelectorTest, TheYarnLineTakesThePickedColourAtTheUpdateAfterTheTap) {
    TuftLevel t(3);
    t.Write(PathsOf({2}));
    ASSERT_TRUE(t.Reach());
    const auto& colors = t.Level()->LevelDetail().Colors();
    // A reference to the line's own material, so each GetColor below reads its present colour.
    Engine::Material& line = *t.step->yarnLineDrawer->line->material;
    EXPECT_EQ(line.GetColor("_BaseColor"), colors[0]);   // the first colour until a pick
    ASSERT_TRUE(t.h.StepUntil([&] { return t.Highlighted() != nullptr; }, 60));
    // Heard right after the button's own handler: the pick is on its way, not yet applied.
    glm::vec4 atTap{-1.f};
    // atTap starts at -1 in every component, so a click that is never heard fails the comparison
    // with colors[0].
    auto seen = t.Highlighted()->button->OnClick().Listen([&] { atTap = line.GetColor("_BaseColor"); });
    t.h.Press(Testing::ScreenCenter(t.Highlighted()->Object()));
    t.h.Step();
    t.h.Release();
    t.h.Step();
    EXPECT_EQ(atTap, colors[0]);
    EXPECT_EQ(line.GetColor("_BaseColor"), colors[2]);
    // The line runs from the gun's points to its end beside the frame.
    const auto& points = t.step->yarnLineDrawer->line->points;
    // One point more than the gun supplies: the fixed end is appended after them.
    ASSERT_EQ(points.size(), t.gun->PointsForLineDrawer().size() + 1);
    EXPECT_EQ(points.back(), t.step->yarnLineEnd->Position());
    EXPECT_EQ(points.front(), t.gun->PointsForLineDrawer().front()->Position());
}

TEST(YarnSelectorTest, AfterTheCleanUpNothingStaysSpawnedAndTheColourMaterialsAreGone) {
    TuftLevel t(3);
    t.Write(PathsOf({0, 2}));
    ASSERT_TRUE(t.Reach());
    ASSERT_TRUE(t.TapHighlighted());
    ASSERT_TRUE(TuftUntilNextColour(t, 1));
    // Weak pointers watch the materials without keeping them alive, so expired() is true only when
    // the last owner has let go.
    std::vector<std::weak_ptr<Engine::Material>> materials(t.gun->PixelMaterials().begin(), t.gun->PixelMaterials().end());
    // One material per colour of the level, although the paths use only two of the three.
    ASSERT_EQ(materials.size(), 3u);
    ASSERT_GT(t.Pool().SpawnedCount(), 3u);   // yarn pieces and the three buttons
    // Called while path 1 still waits for its colour, so the clean-up is tested in the middle of
    // the step and not after its natural end.
    t.step->CleanUp();
    EXPECT_EQ(t.Pool().SpawnedCount(), 0u);
    for (auto& m : materials) EXPECT_TRUE(m.expired());
    EXPECT_TRUE(t.gun->PixelMaterials().empty());
    EXPECT_TRUE(t.step->yarnLineDrawer->line->points.empty());
}

}  // namespace
