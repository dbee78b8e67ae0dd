/*
 * Drives rectangle layout through the scene the fixture sets up and checks where the corners land.
 * The table test sets anchors, pivot, then either offsets or position and size on a child
 * rectangle, and compares its canvas size, its world corners and the quad that one frame step puts
 * in the draw list. The remaining tests cover the offset setters, a stretched child, a canvas
 * placed in the world and the order of screen canvases. Expected numbers assume a canvas of 1080
 * by 1920 units, so they equal pixels at that window size.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

using namespace Engine;

namespace {

// One row of the table. A row fills either anchored and sizeDelta or the two offsets, as
// useOffsets says; the pair left as {} is not read by the test.
struct LayoutCase {
    const char* name;
    int screenW, screenH;
    // Parent under the canvas: placed by its lower-left corner, or nothing (the canvas itself).
    bool nested;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    bool useOffsets;            // set offsetMin/offsetMax instead of anchored/sizeDelta
    glm::vec2 offsetMin, offsetMax;
    float rotationZ;            // degrees
    glm::vec2 scale;
    glm::vec2 expectMin, expectMax;   // bounding box of the world corners (screen pixels)
    glm::vec2 expectSize;             // Width(), Height() in canvas units
};

// A rectangle's lower-left corner is anchor point + anchored position - pivot * size. In
// PivotMovesTheRectNotTheAnchor that is 200 - 1 * 100 = 100 and 300 - 0.5 * 40 = 280, so the box
// ends at (200, 320). For HalfSizeWindowScalesEverything the canvas scale is 540 / 1080 = 0.5,
// which halves the pixels but leaves the size at 100 by 50 units.
const LayoutCase kCases[] = {
    {"CentredFixedSize", 1080, 1920, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, false, {}, {}, 0,
     {1, 1}, {490, 935}, {590, 985}, {100, 50}},
    {"LowerLeftPivotAndPosition", 1080, 1920, false, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, false, {}, {}, 0,
     {1, 1}, {10, 20}, {110, 70}, {100, 50}},
    {"TopRightCorner", 1080, 1920, false, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 100}, false, {}, {}, 0, {1, 1},
     {975, 1815}, {1075, 1915}, {100, 100}},
    {"PivotMovesTheRectNotTheAnchor", 1080, 1920, false, {0, 0}, {0, 0}, {1, 0.5f}, {200, 300}, {100, 40}, false, {},
     {}, 0, {1, 1}, {100, 280}, {200, 320}, {100, 40}},
    {"StretchWithInsets", 1080, 1920, false, {0, 0}, {1, 1}, {.5f, .5f}, {}, {}, true, {10, 20}, {-30, -40}, 0, {1, 1},
     {10, 20}, {1050, 1880}, {1040, 1860}},
    {"StretchAcrossNestedParent", 1080, 1920, true, {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-20, 50}, false, {}, {},
     0, {1, 1}, {110, 175}, {490, 225}, {380, 50}},
    {"NestedBottomEdgeWithOffsets", 1080, 1920, true, {0, 0}, {1, 0}, {.5f, 0}, {}, {}, true, {5, 10}, {-5, 30}, 0,
     {1, 1}, {105, 110}, {495, 130}, {390, 20}},
    {"HalfSizeWindowScalesEverything", 540, 960, false, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, false, {}, {}, 0,
     {1, 1}, {5, 10}, {55, 35}, {100, 50}},
    {"WideWindowKeepsReferenceHeight", 2160, 1920, false, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}, false, {}, {},
     0, {1, 1}, {2060, 0}, {2160, 100}, {100, 100}},
    {"RotatedAboutPivot", 1080, 1920, false, {0, 0}, {0, 0}, {.5f, .5f}, {500, 500}, {200, 100}, false, {}, {}, 90,
     {1, 1}, {450, 400}, {550, 600}, {200, 100}},
    {"ScaledAboutPivot", 1080, 1920, false, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}, false, {}, {}, 0,
     {2, 0.5f}, {100, 100}, {300, 150}, {100, 100}},
};

class LayoutRectCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRectCases, CornersAndSize) {
    const LayoutCase& c = GetParam();
    UiTesting::UiScene scene(c.screenW, c.screenH);
    SceneObject* parent = scene.canvas;
    // The parent covers (100, 100) to (500, 300). In StretchAcrossNestedParent the child is 400 -
    // 20 = 380 wide and centred on x 300, which gives 110 to 490; its y centre is the parent's
    // middle, 200.
    if (c.nested) parent = scene.Rect("Parent", nullptr, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    SceneObject* o = scene.harness.Scenes().CreateObject("Child", parent);
    auto* r = o->AddComponent<LayoutRect>();
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    if (c.useOffsets) {
        // Offsets are distances from the anchor points, so the anchors are set before them. In
        // NestedBottomEdgeWithOffsets the corners are (100, 100) + (5, 10) = (105, 110) and (500,
        // 100) + (-5, 30) = (495, 130).
        r->SetOffsetMin(c.offsetMin);
        r->SetOffsetMax(c.offsetMax);
        // Read only after the max offset is set as well, so this also shows that the second setter
        // left the first corner alone.
        EXPECT_NEAR(r->OffsetMin().x, c.offsetMin.x, 1e-4f);
        EXPECT_NEAR(r->OffsetMin().y, c.offsetMin.y, 1e-4f);
    } else {
        r->SetAnchoredPosition(c.anchored);
        r->SetSizeDelta(c.sizeDelta);
    }
    o->transform.SetLocalEulerAngles({0, 0, c.rotationZ});
    o->transform.SetLocalScale({c.scale, 1});

    // Width and height ignore the object's own rotation and scale: ScaledAboutPivot still reports
    // 100 by 100 while its box on screen is 200 by 50.
    EXPECT_NEAR(r->Width(), c.expectSize.x, 1e-3f);
    EXPECT_NEAR(r->Height(), c.expectSize.y, 1e-3f);
    auto corners = r->WorldCorners();
    // The bounds start inverted so that the first corner replaces both. A box is compared because
    // rotation changes which corner is lowest: turned by 90 degrees about (500, 500), a 200 by 100
    // rectangle spans 450 to 550 by 400 to 600.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& p : corners) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    EXPECT_NEAR(lo.x, c.expectMin.x, 1e-2f);
    EXPECT_NEAR(lo.y, c.expectMin.y, 1e-2f);
    EXPECT_NEAR(hi.x, c.expectMax.x, 1e-2f);
    EXPECT_NEAR(hi.y, c.expectMax.y, 1e-2f);

    // The per-frame pass places an image on the same rectangle.
    auto* img = o->AddComponent<UiImage>();
    (void)img;
    // The image must be added before this step to be in the list. It is the only graphic in the
    // scene, hence exactly one quad, and its corners must have the same order as WorldCorners().
    scene.harness.Step();
    const UiDrawList& list = scene.Ui().DrawList();
    ASSERT_EQ(list.QuadCount(), 1u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.Quads()[0].corners[i].x, corners[i].x, 1e-2f) << i;
        EXPECT_NEAR(list.Quads()[0].corners[i].y, corners[i].y, 1e-2f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutRectCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutRect, OffsetSettersKeepTheOppositeCorner) {
    UiTesting::UiScene scene;
    // With pivot (0.3, 0.7) the corners start at (50 - 60, 60 - 28) = (-10, 32) and (190, 72). The
    // uneven pivot matters: a setter that changed the size without correcting the position would
    // shift the opposite corner.
    SceneObject* o = scene.Rect("Bar", nullptr, {0, 0}, {.3f, .7f}, {50, 60}, {200, 40});
    auto* r = o->GetComponent<LayoutRect>();
    const glm::vec2 max = r->OffsetMax();
    r->SetOffsetMin({10, 5});
    EXPECT_NEAR(r->OffsetMax().x, max.x, 1e-4f);
    EXPECT_NEAR(r->OffsetMax().y, max.y, 1e-4f);
    EXPECT_NEAR(r->Width(), max.x - 10.f, 1e-4f);
    const glm::vec2 min = r->OffsetMin();
    // The lower corner is now at y 5, so moving the upper one to y 100 gives the height of 95
    // checked below.
    r->SetOffsetMax({300, 100});
    EXPECT_NEAR(r->OffsetMin().x, min.x, 1e-4f);
    EXPECT_NEAR(r->OffsetMin().y, min.y, 1e-4f);
    EXPECT_NEAR(r->Height(), 95.f, 1e-4f);
}

TEST(LayoutRect, SizeDeltaOfAFillBarFollowsItsParent) {
    // A fill stretched over its bar: size delta x is the width relative to the bar.
    UiTesting::UiScene scene;
    SceneObject* bar = scene.Rect("Bar", nullptr, {0, 0}, {0, 0}, {100, 100}, {410, 30});
    SceneObject* fill = scene.harness.Scenes().CreateObject("Fill", bar);
    auto* r = fill->AddComponent<LayoutRect>();
    r->SetAnchors({0, 0}, {1, 1});
    r->SetPivot({0, 0.5f});
    // Width is the parent's width plus the delta: 410 - 410 = 0, then 410 - 205 = 205. With pivot
    // x at 0 the left edge stays at the bar's own left edge, x 100.
    r->SetSizeDelta({-410, 0});
    EXPECT_NEAR(r->Width(), 0.f, 1e-4f);
    r->SetSizeDelta({-205, 0});
    EXPECT_NEAR(r->Width(), 205.f, 1e-4f);
    EXPECT_NEAR(r->WorldCorners()[0].x, 100.f, 1e-3f);
}

TEST(UiCanvas, WorldOverlayPlacesCornersByItsTransform) {
    UiTesting::UiScene scene;
    SceneObject* w = scene.harness.Scenes().CreateObject("World");
    auto* rect = w->AddComponent<LayoutRect>();
    rect->SetSizeDelta({200, 100});
    auto* canvas = w->AddComponent<UiCanvas>();
    canvas->SetMode(UiCanvas::Mode::World);
    w->transform.SetPosition({1, 2, 3});
    w->transform.SetLocalScale(glm::vec3(0.01f));
    // Anchor (1, 1) with pivot (0, 0) hangs the mark outside the canvas corner. That corner is at
    // 1 + 100 * 0.01 = 2 and 2 + 50 * 0.01 = 2.5; the mark's 20 units add 0.2, so its right edge
    // is at x 2.2.
    SceneObject* child = scene.Rect("Mark", w, {1, 1}, {0, 0}, {0, 0}, {20, 20});
    child->AddComponent<UiImage>();
    auto corners = child->GetComponent<LayoutRect>()->WorldCorners();
    // Top-right corner of the canvas (100, 50 units from its centre) is the mark's lower-left.
    EXPECT_NEAR(corners[0].x, 2.f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 2.5f, 1e-4f);
    EXPECT_NEAR(corners[0].z, 3.f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 2.2f, 1e-4f);

    scene.harness.Step();
    const UiDrawList& list = scene.Ui().DrawList();
    ASSERT_GE(list.Layers().size(), 1u);
    const UiLayer& first = list.Layers()[0];
    EXPECT_EQ(first.space, UiLayer::Space::World);   // world overlays come before screen ones
    ASSERT_EQ(first.quadCount, 1u);
    const UiQuad& q = list.LayerQuads(first)[0];
    // Quad corners of a world layer are flat canvas coordinates; the layer's matrix carries them
    // into the world, and the result must agree with WorldCorners().
    glm::vec4 p = first.world * glm::vec4(q.corners[0], 0, 1);
    EXPECT_NEAR(p.x, 2.f, 1e-4f);
    EXPECT_NEAR(p.y, 2.5f, 1e-4f);
}

TEST(UiCanvas, ScreenOverlaysDrawInOrderAndInactiveOnesNot) {
    UiTesting::UiScene scene;
    auto make = [&](const char* name, int order) {
        SceneObject* o = scene.harness.Scenes().CreateObject(name);
        o->AddComponent<UiCanvas>()->SetOrder(order);
        scene.Image(std::string(name) + "Img", {0, 0}, {10, 10}, o)->SetColor({order / 10.f, 0, 0, 1});
        return o;
    };
    // Created in the reverse of the expected order, so creation order alone cannot pass the check.
    make("Top", 5);
    make("Bottom", -1);
    SceneObject* hidden = make("Hidden", 3);
    // Its order of 3 would put it between the other two, so a canvas that was wrongly kept would
    // show up as a third layer.
    hidden->SetActive(false);
    scene.harness.Step();
    const auto& layers = scene.Ui().DrawList().Layers();
    // The fixture's own canvas has no graphics, so it leaves no layer.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].order, -1);
    EXPECT_EQ(layers[1].order, 5);
}

}  // namespace
