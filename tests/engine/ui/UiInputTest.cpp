/*
 * Plays finger input against a small live UI and checks what reaches the widgets: clicks, press
 * state, tints, scroll offsets, clipping and finger events. Press, Move and Release on the harness
 * set up input that a following Step processes, so expectations about input come after a Step,
 * while hit tests through GraphicAt and IsOverUi can be asked between frames. Click counters are
 * fed by listeners that live only as long as their Connection, which is why the tokens are kept in
 * the scene or in locals. ScrollScene adds a scrollable list to the plain scene, so that a button
 * and its scrolling parent compete for one finger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace Engine;

namespace {

// Button at (100..300, 100..200) in a 1080x1920 window (one pixel per unit).
struct TapCase {
    // Becomes the last part of the gtest name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    glm::vec2 press, release;
    bool interactable;
    // Set on the parent panel's CanvasGroup, not on the button; either flag at false is enough to
    // stop the click.
    bool groupInteractable;
    int clicks;
};

// Each row that expects 0 breaks a single condition and keeps the others good, so a failure names
// its rule. The edge row presses the exact lower-left corner and releases one unit inside the
// upper-right one at (300, 200).
const TapCase kTaps[] = {
    {"PressAndReleaseOver", {150, 150}, {160, 140}, true, true, 1},
    {"PressOutsideReleaseOver", {50, 50}, {150, 150}, true, true, 0},
    {"PressOverReleaseOutside", {150, 150}, {400, 150}, true, true, 0},
    {"NotInteractable", {150, 150}, {150, 150}, false, true, 0},
    {"GroupNotInteractable", {150, 150}, {150, 150}, true, false, 0},
    {"EdgeIsInside", {100, 100}, {299, 199}, true, true, 1},
};

class ButtonTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(ButtonTaps, ClickNeedsPressAndReleaseOverIt) {
    const TapCase& c = GetParam();
    UiTesting::UiScene scene;
    // The panel sits at the origin and fills the window, so the button keeps the same screen
    // position as a child of it; the panel has no graphic of its own.
    SceneObject* panel = scene.Rect("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    panel->AddComponent<CanvasGroup>()->SetInteractable(c.groupInteractable);
    int clicks = 0;
    UiButton* b = scene.Button("Button", {100, 100}, {200, 100}, &clicks, panel);
    b->SetInteractable(c.interactable);
    scene.Tap(c.press, c.release);
    EXPECT_EQ(clicks, c.clicks);
}

// Uses the row's name instead of an index, so a failing case reads as
// Table/ButtonTaps.….../EdgeIsInside.
INSTANTIATE_TEST_SUITE_P(Table, ButtonTaps, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiButton, ClickFiresInTheInputPhaseOfTheReleaseFrame) {
    UiTesting::UiScene scene;
    int clicks = 0;
    UiButton* b = scene.Button("Button", {100, 100}, {200, 100}, &clicks);
    std::vector<FramePhase> phases;
    // A second listener beside the counting one; it records the frame phase at the moment of the
    // call, which could not be read back after Step has returned.
    Connection token = b->OnClick().Listen([&] { phases.push_back(scene.harness.Runtime().Phase()); });
    scene.harness.Press({150, 150});
    scene.harness.Step();
    EXPECT_TRUE(b->IsPressed());
    // The press alone must not count; the click waits for the release frame.
    EXPECT_EQ(clicks, 0);
    scene.harness.Release();
    scene.harness.Step();
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0], FramePhase::Input);

    token.Reset();   // the scoped handler is gone, the other stays
    scene.Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(phases.size(), 1u);
    // Dropping the stored connections disconnects their listeners, so the button still takes the
    // tap but nobody counts it.
    scene.taps.clear();   // and the counting one
    scene.Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 2);
}

TEST(UiButton, ColourTintShowsPressedAndDisabledOnlyWithTintTransition) {
    UiTesting::UiScene scene;
    int clicks = 0;
    UiButton* b = scene.Button("Button", {100, 100}, {200, 100}, &clicks);
    auto* img = b->Object().GetComponent<UiImage>();
    // No target was set: the button picks the image on its own object, and the tint checks below
    // rely on that.
    ASSERT_EQ(b->TargetGraphic(), img);
    scene.harness.Press({150, 150});
    scene.harness.Step();
    EXPECT_EQ(img->Tint(), b->GetColors().pressed);
    // The tint must also reach the drawn quad in the same frame. The button's image is the sole
    // graphic here, hence index 0.
    EXPECT_NEAR(scene.Ui().DrawList().Quads()[0].color.r, b->GetColors().pressed.r, 1e-6f);
    scene.harness.Release();
    scene.harness.Step();
    EXPECT_EQ(img->Tint(), b->GetColors().normal);
    b->SetInteractable(false);
    // No Step in between: changing the state repaints the target at once.
    EXPECT_EQ(img->Tint(), b->GetColors().disabled);
    b->SetTransition(UiButton::Transition::None);
    // Leaving the tint transition puts plain white back, otherwise the image would keep the
    // disabled colour with nothing left to change it.
    EXPECT_EQ(img->Tint(), glm::vec4(1.f));
}

TEST(UiButton, HandlerMayDeactivateItsOwnPopup) {
    UiTesting::UiScene scene;
    // The guard lies behind the popup (earlier in the hierarchy) over the whole screen.
    int behind = 0;
    scene.Button("Guard", {0, 0}, {1080, 1920}, &behind);
    SceneObject* popup = scene.Rect("Popup", nullptr, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    int clicks = 0;
    UiButton* close = scene.Button("Close", {100, 100}, {200, 100}, &clicks, popup);
    // Switches off the button's own parent while the click is still being delivered, so the button
    // must cope with becoming inactive inside its own event.
    Connection closing = close->OnClick().Listen([popup] { popup->SetActive(false); });
    scene.Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
    // The release that closed the popup must not fall through to the guard, although the guard is
    // what lies under the finger once the handler has run.
    EXPECT_EQ(behind, 0);
    EXPECT_FALSE(popup->ActiveSelf());
    scene.Tap({150, 150}, {150, 150});   // now the guard is the top-most
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(UiOverlap, TopMostCatcherWinsAndNonCatchersAreTransparent) {
    UiTesting::UiScene scene;
    UiImage* back = scene.Image("Back", {0, 0}, {500, 500});
    UiImage* middle = scene.Image("Middle", {100, 100}, {200, 200});
    UiImage* glass = scene.Image("Glass", {0, 0}, {500, 500});   // on top but does not catch
    glass->SetRaycastTarget(false);
    UiImage* hidden = scene.Image("Hidden", {0, 0}, {500, 500});
    hidden->Object().SetActive(false);
    SceneObject* ghostPanel = scene.Rect("GhostPanel", nullptr, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    // The group lets touches through for its whole subtree, so the ghost image below is skipped
    // while its own settings stay at their defaults.
    ghostPanel->AddComponent<CanvasGroup>()->SetBlocksTouches(false);
    scene.Image("Ghost", {0, 0}, {500, 500}, ghostPanel);
    UiImage* disabled = scene.Image("Disabled", {0, 0}, {500, 500});
    disabled->SetEnabled(false);

    struct Probe {
        glm::vec2 at;
        UiGraphic* expect;
    };
    // The images that must be skipped all come after Middle and cover (150, 150), so any of them
    // catching would replace it there. Middle spans 100 to 300, which makes (299, 299) its last
    // whole unit, and (600, 600) is beyond every catcher.
    const Probe probes[] = {
        {{150, 150}, middle}, {{50, 50}, back}, {{450, 450}, back}, {{600, 600}, nullptr}, {{299, 299}, middle},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(scene.Ui().GraphicAt(p.at), p.expect) << p.at.x << "," << p.at.y;
        EXPECT_EQ(scene.Ui().IsOverUi(p.at), p.expect != nullptr);
    }
    // Changes are seen at once, without waiting for a frame.
    hidden->Object().SetActive(true);
    EXPECT_EQ(scene.Ui().GraphicAt({150, 150}), hidden);
    // With both images above it inactive, Back is next in line; once it stops catching too, the
    // point is no longer over the UI.
    middle->Object().SetActive(false);
    hidden->Object().SetActive(false);
    EXPECT_EQ(scene.Ui().GraphicAt({150, 150}), back);
    back->SetRaycastTarget(false);
    EXPECT_FALSE(scene.Ui().IsOverUi({150, 150}));
}

TEST(UiOverlap, TheButtonOnTopTakesTheClick) {
    UiTesting::UiScene scene;
    int lower = 0, upper = 0, overlay = 0;
    scene.Button("Lower", {100, 100}, {300, 300}, &lower);
    scene.Button("Upper", {200, 200}, {300, 300}, &upper);
    // A second overlay with a higher order covers the right half of the upper button.
    SceneObject* top = scene.harness.Scenes().CreateObject("TopCanvas");
    top->AddComponent<UiCanvas>()->SetOrder(10);
    scene.Button("OverlayButton", {400, 0}, {680, 1920}, &overlay, top);
    // Lower spans 100 to 400 and Upper 200 to 500 on both axes. (250, 250) is in both and goes to
    // the later sibling, (150, 150) is in Lower alone, and (450, 450) is in Upper but also under
    // the overlay, which starts at x = 400 and wins by its order.
    scene.Tap({250, 250}, {250, 250});
    scene.Tap({150, 150}, {150, 150});
    scene.Tap({450, 450}, {450, 450});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(overlay, 1);
    // A label on the button that catches touches still reaches the button below it.
    SceneObject* label = scene.Rect("Label", scene.harness.Scenes().Find("Upper"), {0, 0}, {0, 0}, {0, 0}, {300, 300});
    // The label becomes the top-most catcher but has no click handling, so the touch has to be
    // passed up to the button that is its parent.
    label->AddComponent<TextLabel>()->SetRaycastTarget(true);
    scene.Tap({250, 250}, {250, 250});
    EXPECT_EQ(upper, 2);
}

TEST(UiOverlap, ScaledWindowMapsPixelsToUnits) {
    UiTesting::UiScene scene(540, 960);
    int clicks = 0;
    scene.Button("Button", {100, 100}, {200, 100}, &clicks);
    EXPECT_FALSE(scene.Ui().IsOverUi({150, 150}));   // that pixel is (300, 300) in units
    EXPECT_TRUE(scene.Ui().IsOverUi({60, 60}));
    // At half size a pixel is two units: the press lands on (120, 120) and the release on (280,
    // 180), both inside the button.
    scene.Tap({60, 60}, {140, 90});
    EXPECT_EQ(clicks, 1);
}

// A vertical list: viewport (100..500, 100..500), content 1000 high, a button inside.
struct ScrollScene : UiTesting::UiScene {
    ScrollView* scroll = nullptr;
    LayoutRect* content = nullptr;
    UiButton* button = nullptr;
    int clicks = 0;
    // The listener captures this, so a ScrollScene must stay where it was built. As a member of
    // the derived struct the token is released before the base's harness goes away.
    Connection tap;
    ScrollScene() {
        SceneObject* view = Rect("View", nullptr, {0, 0}, {0, 0}, {100, 100}, {400, 400});
        // Gives the viewport a surface that catches the finger where no slot lies, so a drag can
        // start on an empty part of the list.
        view->AddComponent<UiImage>();
        scroll = view->AddComponent<ScrollView>();
        SceneObject* c = harness.Scenes().CreateObject("Content", view);
        content = c->AddComponent<LayoutRect>();
        // Anchored to the viewport's top edge and stretched across it: a width delta of 0 gives
        // 400 units, and the pivot at the top makes the 1000 units hang down from y = 500. Offset
        // 0 is thus the start of the list, and a positive y scrolls towards its end.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        // Near the top of the content: screen (150..350, 400..480) before scrolling.
        SceneObject* bo = Rect("Slot", c, {0, 1}, {0, 1}, {50, -20}, {200, 80});
        bo->GetComponent<LayoutRect>()->SetPivot({0, 1});
        bo->GetComponent<LayoutRect>()->SetAnchoredPosition({50, -20});
        bo->AddComponent<UiImage>();
        button = bo->AddComponent<UiButton>();
        tap = button->OnClick().Listen([this] { ++clicks; });
    }
};

TEST(ScrollView, DragBeyondThresholdScrollsAndCancelsTheClick) {
    ScrollScene s;
    s.harness.Press({200, 440});
    s.harness.Step();
    EXPECT_TRUE(s.button->IsPressed());
    // Small moves over several frames, as a real drag arrives. They add up to 100 units, and the
    // expected offset is the full 100: the distance used up by the threshold is not lost.
    for (int i = 1; i <= 5; ++i) {
        s.harness.Move({200, 440 + 20.f * i});
        s.harness.Step();
    }
    EXPECT_FALSE(s.button->IsPressed());
    EXPECT_TRUE(s.scroll->IsDragging());
    EXPECT_NEAR(s.content->AnchoredPosition().y, 100.f, 1e-3f);   // follows the finger from the press
    // Back over the button before the release: still no click.
    s.harness.Move({200, 540});
    s.harness.Step();
    s.harness.Release();
    s.harness.Step();
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.scroll->IsDragging());
}

TEST(ScrollView, SmallWobbleStillClicks) {
    ScrollScene s;
    // About 6.7 units of travel stays under the drag threshold, so the button keeps the press and
    // the content does not move at all.
    s.Tap({200, 440}, {203, 446});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0.f, 1e-4f);
}

TEST(ScrollView, ContentStaysInsideAndInertiaSlows) {
    ScrollScene s;
    s.harness.Press({200, 300});
    s.harness.Step();
    s.harness.Move({200, 100});   // dragging down at the top: nothing to reveal above
    s.harness.Step();
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0.f, 1e-3f);
    s.harness.Move({200, 1000});   // far up: stops where the content's bottom meets the viewport's
    s.harness.Step();
    // The limit is the content's height less the viewport's, 1000 - 400 = 600; the finger has
    // asked for more.
    EXPECT_NEAR(s.content->AnchoredPosition().y, 600.f, 1e-3f);
    s.harness.Release();
    s.harness.Step();

    // Starts again from the top, so the fling has the full 600 units ahead and cannot be cut short
    // by the end of the list.
    s.content->SetAnchoredPosition({0, 0});
    s.harness.Press({200, 150});
    s.harness.Step();
    for (int i = 1; i <= 4; ++i) {
        s.harness.Move({200, 150 + 30.f * i});
        s.harness.Step();
    }
    s.harness.Release();
    s.harness.Step();
    const float atRelease = s.content->AnchoredPosition().y;
    EXPECT_GT(s.scroll->Velocity().y, 0.f);
    // No finger is down during these frames, so any further travel comes from inertia alone.
    s.harness.Step(10);
    const float later = s.content->AnchoredPosition().y;
    EXPECT_GT(later, atRelease);
    // A finger put on the sliding list holds it.
    s.harness.Press({200, 150});
    s.harness.Step();
    EXPECT_EQ(s.scroll->Velocity().y, 0.f);
    const float held = s.content->AnchoredPosition().y;
    s.harness.Step(5);
    EXPECT_EQ(s.content->AnchoredPosition().y, held);
    s.harness.Move({200, 300});
    s.harness.Step();
    s.harness.Release();
    s.harness.Step();
    // Long enough for the slide to end. The speed must reach exactly zero, not just become small,
    // whether it ran out on the way or met the end of the list.
    s.harness.Step(600);
    EXPECT_EQ(s.scroll->Velocity().y, 0.f);
    EXPECT_LE(s.content->AnchoredPosition().y, 600.f + 1e-3f);
}

TEST(ScrollView, ContentIsClippedToTheViewport) {
    ScrollScene s;
    s.harness.Step();
    const UiDrawList& list = s.Ui().DrawList();
    ASSERT_EQ(list.QuadCount(), 2u);   // viewport image, slot image
    const UiQuad& slot = list.Quads()[1];
    // The slot carries the viewport's rectangle as its clip, not its own bounds.
    EXPECT_EQ(slot.clip.min, glm::vec2(100, 100));
    EXPECT_EQ(slot.clip.max, glm::vec2(500, 500));
    // A slot scrolled out of the viewport does not catch the finger either.
    s.content->SetAnchoredPosition({0, 300});
    // Scrolled by 300, the slot covers y 700 to 780, so this point is inside its rectangle but
    // above the viewport's top at 500.
    EXPECT_EQ(s.Ui().GraphicAt({200, 740}), nullptr);
    EXPECT_EQ(s.Ui().GraphicAt({200, 480}), s.scroll->Object().GetComponent<UiImage>());
}

}  // namespace

#include "engine/input/Touch.h"

namespace {

TEST(UiTouch, FingersKnowTheUiAndClicksComeBeforeFingerUp) {
    UiTesting::UiScene scene;
    int clicks = 0;
    scene.Button("Button", {100, 100}, {200, 100}, &clicks);
    Touch& touch = Touch::Of(scene.harness.Runtime());
    std::vector<std::pair<bool, int>> ups;   // (over the UI, clicks seen) at each finger-up
    // Copying the click count inside the handler is what proves the order: a click delivered after
    // the finger-up would be recorded as 0.
    Connection lifted = touch.fingerUp.Listen([&](Finger& f) { ups.push_back({f.startedOverUi, clicks}); });
    scene.Tap({150, 150}, {150, 150});
    scene.Tap({600, 600}, {600, 600});
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0], std::make_pair(true, 1));
    // The second tap starts on empty screen, so the count stays at the 1 left by the first.
    EXPECT_EQ(ups[1], std::make_pair(false, 1));
    // A finger held still notices the UI appearing under it.
    scene.harness.Press({600, 600});
    scene.harness.Step();
    ASSERT_FALSE(touch.Fingers().empty());
    EXPECT_FALSE(touch.Fingers()[0]->overUi);
    // Covers 500 to 700 on both axes, right under the finger, which does not move; overUi is
    // refreshed by the frame itself.
    scene.Image("Sheet", {500, 500}, {200, 200});
    scene.harness.Step();
    EXPECT_TRUE(touch.Fingers()[0]->overUi);
}

}  // namespace

namespace {

TEST(UiButton, ForgetsATargetThatWasDestroyed) {
    UiTesting::UiScene scene;
    int clicks = 0;
    UiButton* b = scene.Button("Button", {100, 100}, {200, 100}, &clicks);
    UiImage* face = scene.Image("Face", {0, 0}, {200, 100}, &b->Object());
    b->SetTargetGraphic(face);
    face->Object().Destroy();
    // Lets a frame pass so that the destruction is carried out before the target is asked for.
    scene.harness.Step();
    EXPECT_EQ(b->TargetGraphic(), nullptr);
    b->SetInteractable(false);   // must not touch the destroyed image
    b->SetInteractable(true);
    // Losing the tint target does not cost the button its clicks: its own image still catches the
    // touch.
    scene.Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST(UiButton, PressFiresAtTheDownBeforeTheFingerEventAndOnlyWhenUsable) {
    UiTesting::UiScene scene;
    int clicks = 0;
    UiButton* b = scene.Button("Button", {100, 100}, {200, 100}, &clicks);
    std::vector<std::string> order;
    Connection pressed = b->OnPress().Listen([&] { order.push_back("press"); });
    // Both listeners write to one list, so their relative order within the frame can be compared.
    Connection down = Touch::Of(scene.harness.Runtime()).fingerDown.Listen([&](Finger&) { order.push_back("finger down"); });
    scene.harness.Press({150, 150});
    scene.harness.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"press", "finger down"}));
    scene.harness.Release();
    scene.harness.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(order.size(), 2u) << "the release clicks, it does not press";
    b->SetInteractable(false);
    scene.Tap({150, 150}, {150, 150});
    // Counts the presses rather than the list's length, since the finger event may still be added
    // for a tap on a disabled button.
    EXPECT_EQ(std::count(order.begin(), order.end(), "press"), 1);
}

}  // namespace
