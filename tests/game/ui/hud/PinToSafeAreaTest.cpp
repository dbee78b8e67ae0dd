/*
 * Starts a canvas on a simulated screen and checks that a panel is fitted to the screen's safe
 * area, and that this happens once, at its start. The Pinned helper turns a phone's insets into
 * the screen's safe corners, builds the scene and steps one frame. The tests then compare the
 * panel's world corners with the insets.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiCanvas.h"
#include "game/ui/hud/PinToSafeArea.h"
#include "support/SceneHarness.h"

using namespace Engine;
using namespace Kesto::UI;

namespace {

struct Phone {
    const char* name;
    int width, height;
    float left, right, homeBar, notch;   // insets in screen pixels
};

// A canvas with one stretched panel pinned to the safe area, started on the given screen.
struct Pinned {
    Testing::SceneHarness h;
    LayoutRect* panel = nullptr;
    PinToSafeArea* pin = nullptr;

    explicit Pinned(const Phone& p) {
        Screen& s = h.Runtime().GetScreen();
        // The screen is set up before the scene is built, because the panel takes the safe area
        // only when it starts.
        s.Resize(p.width, p.height);
        s.safeMin = {p.left, p.homeBar};
        // Insets count inwards from the edges while the screen stores corner points: 1170 by 2532
        // with a notch of 141 gives an upper corner of (1170, 2391).
        s.safeMax = {static_cast<float>(p.width) - p.right, static_cast<float>(p.height) - p.notch};
        h.Build("Safe", [&](SceneManager& scenes) {
            SceneObject* root = scenes.CreateObject("HUD");
            root->AddComponent<LayoutRect>();
            root->AddComponent<UiCanvas>();
            SceneObject* safe = root->CreateChild("SafeArea");
            panel = safe->AddComponent<LayoutRect>();
            // The panel first fills its parent, so any gap to the screen's edge comes from the
            // pin.
            panel->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            panel->Stretch();
            pin = safe->AddComponent<PinToSafeArea>();
        });
        h.Step();
    }
};

TEST(PinToSafeArea, EachInsetMovesItsOwnEdge) {
    const Phone phones[] = {
        {"notch taller than the home bar", 1170, 2532, 0.f, 0.f, 102.f, 141.f},
        {"home bar only", 1080, 2340, 0.f, 0.f, 63.f, 0.f},
        {"notch only, wide reference", 1440, 2560, 0.f, 0.f, 0.f, 120.f},
        {"landscape cut-out on the left", 2532, 1170, 141.f, 30.f, 63.f, 0.f},
        {"no insets", 1080, 1920, 0.f, 0.f, 0.f, 0.f},
    };
    for (const Phone& p : phones) {
        SCOPED_TRACE(p.name);
        Pinned pinned(p);
        // Corners in screen pixels: [0] lower-left, [2] upper-right.
        const auto corners = pinned.panel->WorldCorners();
        EXPECT_NEAR(corners[0].x, p.left, 0.5f);
        EXPECT_NEAR(corners[0].y, p.homeBar, 0.5f);
        EXPECT_NEAR(corners[2].x, p.width - p.right, 0.5f);
        EXPECT_NEAR(corners[2].y, p.height - p.notch, 0.5f);
        const Screen& s = pinned.h.Runtime().GetScreen();
        // Kept as lower-left corner and size, not as two corners: the first phone gives (0, 102,
        // 1170, 2289), as 2532 - 141 - 102 = 2289.
        EXPECT_EQ(pinned.pin->lastSafeArea, glm::vec4(s.safeMin.x, s.safeMin.y, s.safeMax.x - s.safeMin.x, s.safeMax.y - s.safeMin.y));
    }
}

TEST(PinToSafeArea, AppliesOnceWhenThePanelStarts) {
    Pinned pinned({"phone", 1170, 2532, 0.f, 0.f, 102.f, 141.f});
    const auto before = pinned.panel->WorldCorners();
    Screen& s = pinned.h.Runtime().GetScreen();
    // The safe area grows to the whole screen after the start. A panel that followed it would move
    // its lower edge from 102 to 0 and its upper edge from 2391 to 2532.
    s.safeMin = {0.f, 0.f};
    s.safeMax = {1170.f, 2532.f};
    pinned.h.Step(3);
    const auto after = pinned.panel->WorldCorners();
    EXPECT_NEAR(after[0].y, before[0].y, 1e-3f);
    EXPECT_NEAR(after[2].y, before[2].y, 1e-3f);
}

}  // namespace
