/*
 * Puts images, grids and labels on a test canvas and checks the quads that reach the UI draw list.
 * A test builds its objects, steps the harness so that layout runs, then reads positions in pixels
 * with y growing upwards. Corners run counter-clockwise from the bottom-left, so index 2 is the
 * top-right and index 3 the top-left. Pointers and references to quads lead into the list itself
 * and go stale when a later frame rebuilds it, so values needed across frames are copied first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/UiFont.h"

using namespace Engine;

namespace {

// A quad collapsed to a triangle still gives its true area, since the half with no extent adds
// zero. A clockwise quad comes out negative, which lets the caller check facing and size with one
// number.
float QuadArea(const UiQuad& q) {
    // Two triangles (0,1,2) and (0,2,3), signed: counter-clockwise is positive.
    auto tri = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    };
    return tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
}

// One row of the fill table. The count of quads is exact, and areaFraction is relative to the
// whole 200 by 100 image. With zero quads the bounds are only placeholders, because the test
// returns before it compares them.
struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    float amount;
    int quads;
    float areaFraction;
    glm::vec2 boundsMin, boundsMax;   // of all corners, in pixels (image at 100..300, 100..200)
};

// Radial fills sweep clockwise from the top centre around the middle (200, 150) and start a new
// piece at each image corner. An eighth is the triangle up to the top-right corner: 0.5 * 100 * 50
// = 2500 of 20000 pixels. A full turn passes four corners, which splits it into five pieces.
const FillCase kFills[] = {
    {"HorizontalHalf", UiImage::FillMethod::Horizontal, 0.5f, 1, 0.5f, {100, 100}, {200, 200}},
    {"HorizontalFull", UiImage::FillMethod::Horizontal, 1.f, 1, 1.f, {100, 100}, {300, 200}},
    {"HorizontalEmpty", UiImage::FillMethod::Horizontal, 0.f, 0, 0.f, {0, 0}, {0, 0}},
    {"VerticalQuarter", UiImage::FillMethod::Vertical, 0.25f, 1, 0.25f, {100, 100}, {300, 125}},
    {"RadialEighthReachesTopRightCorner", UiImage::FillMethod::Radial360, 0.125f, 1, 0.125f, {200, 150}, {300, 200}},
    {"RadialQuarterIsTheTopRightQuadrant", UiImage::FillMethod::Radial360, 0.25f, 2, 0.25f, {200, 150}, {300, 200}},
    {"RadialHalfIsTheRightHalf", UiImage::FillMethod::Radial360, 0.5f, 3, 0.5f, {200, 100}, {300, 200}},
    {"RadialFull", UiImage::FillMethod::Radial360, 1.f, 5, 1.f, {100, 100}, {300, 200}},
};

class FilledImage : public ::testing::TestWithParam<FillCase> {};

TEST_P(FilledImage, Geometry) {
    const FillCase& c = GetParam();
    UiTesting::UiScene scene;
    UiImage* img = scene.Image("Fill", {100, 100}, {200, 100});
    auto tex = std::make_shared<Texture>("t", 4, 4, glm::u8vec4(255));
    img->SetTexture(tex);
    img->SetType(UiImage::DisplayType::Filled);
    img->SetFillMethod(c.method);
    img->SetFillAmount(c.amount);
    scene.harness.Step();
    const UiDrawList& list = scene.Ui().DrawList();
    ASSERT_EQ(static_cast<int>(list.QuadCount()), c.quads);
    // Without quads the bounds below would keep their start values of plus and minus 1e9 and fail
    // the comparison.
    if (c.quads == 0) return;
    float area = 0.f;
    // Inverted start values, so the first corner replaces both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiQuad& q : list) {
        EXPECT_EQ(q.texture, tex);
        const float a = QuadArea(q);
        EXPECT_GT(a, 0.f);   // every piece faces the viewer
        area += a;
        for (int i = 0; i < 4; ++i) {
            lo = glm::min(lo, q.corners[i]);
            hi = glm::max(hi, q.corners[i]);
            // uvs follow the corners across the whole image
            EXPECT_NEAR(q.uvs[i].x, (q.corners[i].x - 100.f) / 200.f, 1e-4f);
            // v is 0 at the bottom edge, so a corner at y = 125 must have v = 0.25. A partial fill
            // therefore crops the texture instead of squeezing it into the smaller area.
            EXPECT_NEAR(q.uvs[i].y, (q.corners[i].y - 100.f) / 100.f, 1e-4f);
        }
    }
    // The sum catches gaps and overlaps that the bounds alone would miss: half of the image must
    // give 10000 square pixels.
    EXPECT_NEAR(area, c.areaFraction * 200.f * 100.f, 1e-1f);
    EXPECT_NEAR(lo.x, c.boundsMin.x, 1e-3f);
    EXPECT_NEAR(lo.y, c.boundsMin.y, 1e-3f);
    EXPECT_NEAR(hi.x, c.boundsMax.x, 1e-3f);
    EXPECT_NEAR(hi.y, c.boundsMax.y, 1e-3f);
}

// The case name becomes part of the test name, so names in the table must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, FilledImage, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiImage, SpriteUvsAndGroupAlphaReachTheQuad) {
    UiTesting::UiScene scene;
    SceneObject* panel = scene.Rect("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    SceneObject* inner = scene.Rect("Inner", panel, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    UiImage* img = scene.Image("Icon", {0, 0}, {64, 64}, inner);
    auto tex = std::make_shared<Texture>("atlas", 256, 128);
    // Texels 64..128 of 256 across give u 0.25..0.5, and texels 32..96 of 128 give v 0.25..0.75.
    // These fractions are exact in binary, so the uvs can be compared without a tolerance.
    img->SetSprite(Sprite::FromTexels(tex, {64, 32}, {64, 64}));
    img->SetColor({1, 0.5f, 0.25f, 0.8f});
    scene.harness.Step();
    const UiDrawList& list = scene.Ui().DrawList();
    ASSERT_EQ(list.QuadCount(), 1u);
    const UiQuad& q = list.Quads()[0];
    EXPECT_EQ(q.uvs[0], glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(q.uvs[2], glm::vec2(0.5f, 0.75f));
    // Nested groups multiply: 0.8 * 0.5 * 0.5 = 0.2. Green keeps its 0.5, so alpha is not
    // multiplied into the colour.
    EXPECT_NEAR(q.color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_NEAR(q.color.g, 0.5f, 1e-6f);
    // The inner group stays at 0.5; a zero anywhere up the chain is enough to drop the quad.
    outer->SetAlpha(0.f);   // invisible: nothing drawn
    scene.harness.Step();
    EXPECT_EQ(scene.Ui().DrawList().QuadCount(), 0u);
}

TEST(GridLayout, PlacesActiveChildrenInOrderAndSkipsInactiveOnes) {
    UiTesting::UiScene scene;
    SceneObject* content = scene.Rect("Content", nullptr, {0, 1}, {0, 1}, {0, 0}, {1000, 1000});
    content->GetComponent<LayoutRect>()->SetPivot({0, 1});   // top-left at the canvas's top-left (0, 1920)
    auto* grid = content->AddComponent<GridLayout>();
    grid->SetColumns(3);
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    // The first value insets from the left and the third from the top, so the first cell starts at
    // x = 20 and y = 1920 - 30 = 1890. Cell plus spacing then gives steps of 110 across and 55
    // down.
    grid->SetPadding({20, 0, 30, 0});
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 6; ++i) {
        // The centred anchors and the 1 by 1 size are deliberately unlike the expected result: the
        // grid has to override both.
        cells.push_back(scene.Rect("Cell" + std::to_string(i), content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
        cells.back()->AddComponent<UiImage>();
    }
    cells[1]->SetActive(false);
    scene.harness.Step();
    // Expected top-left corners of the active cells in child order (inactive cell 1 takes no place).
    const glm::vec2 expect[] = {{20, 1890}, {130, 1890}, {240, 1890}, {20, 1835}, {130, 1835}};
    // Maps a grid place to its child index; child 1 is inactive and missing here.
    const int active[] = {0, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
        auto* r = cells[active[k]]->GetComponent<LayoutRect>();
        auto corners = r->WorldCorners();
        EXPECT_NEAR(corners[3].x, expect[k].x, 1e-3f) << k;   // top-left
        EXPECT_NEAR(corners[3].y, expect[k].y, 1e-3f) << k;
        EXPECT_NEAR(r->Width(), 100.f, 1e-4f);
        EXPECT_NEAR(r->Height(), 50.f, 1e-4f);
    }
    // Draw order is child order.
    const UiDrawList& list = scene.Ui().DrawList();
    ASSERT_EQ(list.QuadCount(), 5u);
    // With cell 1 skipped, quad 1 belongs to cell 2 in the second column, and quad 3 to cell 4,
    // the first of the second row.
    EXPECT_NEAR(list.Quads()[1].corners[3].x, 130.f, 1e-3f);
    EXPECT_NEAR(list.Quads()[3].corners[3].y, 1835.f, 1e-3f);
}

// Headless nobody reads the draw list: it is not built, but grids still place their cells,
// and a read builds it from the UI as it stands.
TEST(UiSystem, BuildsTheDrawListOnlyForAReaderAndPlacesGridsEitherWay) {
    UiTesting::UiScene scene;
    scene.harness.Step();   // the first frame builds it
    SceneObject* content = scene.Rect("Content", nullptr, {0, 1}, {0, 1}, {0, 0}, {1000, 1000});
    auto* grid = content->AddComponent<GridLayout>();
    grid->SetColumns(2);
    grid->SetCellSize({100, 50});
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(scene.Rect("Cell" + std::to_string(i), content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
        cells.back()->AddComponent<UiImage>();
    }
    auto* label = scene.Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100})->AddComponent<TextLabel>();
    label->SetText("Hi");
    // Nothing has read the list since it was first built, so these frames place the grid but leave
    // the label without glyphs.
    scene.harness.Step();
    scene.harness.Step();
    EXPECT_TRUE(label->Glyphs().empty());   // not laid out: nothing was drawn
    // Fetches the corners anew on each call, so it can be used again after the grid has moved the
    // cells.
    auto corner = [&](int i) { return cells[i]->GetComponent<LayoutRect>()->WorldCorners()[3]; };
    EXPECT_NEAR(corner(2).x, 0.f, 1e-3f);   // third cell: second row, first column
    EXPECT_NEAR(corner(2).y, 1870.f, 1e-3f);
    cells[0]->SetActive(false);
    scene.harness.Step();
    // With cell 0 inactive, cell 2 is the second active child and takes the second column of the
    // first row.
    EXPECT_NEAR(corner(2).x, 100.f, 1e-3f);   // moved up into the freed place
    EXPECT_NEAR(corner(2).y, 1920.f, 1e-3f);

    // This read builds the list on the spot, without a step, and lays out the label too. It has to
    // come before the glyph counts below, which would otherwise still be zero.
    const UiDrawList& list = scene.Ui().DrawList();
    EXPECT_EQ(list.QuadCount(), 2u + label->Glyphs().size());
    EXPECT_EQ(label->Glyphs().size(), 2u);
    EXPECT_NEAR(list.Quads()[1].corners[3].x, 100.f, 1e-3f);
    // Read once, it is built in the next frames' after-update again.
    label->SetText("Hello");
    scene.harness.Step();
    // Nothing read the list after the text changed, so the five glyphs show that the frame itself
    // built it.
    EXPECT_EQ(label->Glyphs().size(), 5u);
}

// The quads of one frame with their common bounds. The pointers last only until the list is
// rebuilt, while the bounds and the count stay usable. With no quads, lo and hi keep their
// inverted start values.
struct TextRun {
    std::vector<const UiQuad*> quads;
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

// Steps a frame and gathers the whole draw list without telling elements apart, so the scene must
// contain nothing drawable besides the label under test.
TextRun Glyphs(UiTesting::UiScene& scene) {
    scene.harness.Step();
    TextRun run;
    for (const UiQuad& q : scene.Ui().DrawList()) {
        run.quads.push_back(&q);
        for (auto& c : q.corners) {
            run.lo = glm::min(run.lo, c);
            run.hi = glm::max(run.hi, c);
        }
    }
    return run;
}

struct TextCase {
    const char* name;
    const char* text;
    int visible;
};

// Spaces and line breaks take no quad, and a multi-byte character counts once: "Größe ünd Maß" has
// 5 + 3 + 3 = 11. The malformed literal is split in two because the hex escape would otherwise
// take the following b as another digit.
const TextCase kTexts[] = {
    {"Ascii", "Hello, World", 11},
    {"Utf8", "Größe ünd Maß", 11},
    {"NewlinesAndSpaces", "a b\n c", 3},
    {"Empty", "", 0},
    {"MalformedBytesShowReplacement", "a\xff" "b", 3},
};

class TextGlyphs : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextGlyphs, OneQuadPerVisibleCharacter) {
    UiTesting::UiScene scene;
    SceneObject* o = scene.Rect("Label", nullptr, {0, 0}, {0, 0}, {100, 100}, {800, 200});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText(GetParam().text);
    TextRun run = Glyphs(scene);
    // Must stop the test on a mismatch; for the empty text zero quads are correct and the loop
    // below does not run.
    ASSERT_EQ(static_cast<int>(run.quads.size()), GetParam().visible);
    for (const UiQuad* q : run.quads) {
        ASSERT_TRUE(q->texture);
        EXPECT_EQ(q->texture, scene.Ui().Font(false).Atlas());
        // Upright text on screen sits on whole pixels, so the raster maps 1:1.
        EXPECT_EQ(q->corners[0].x, std::round(q->corners[0].x));
        EXPECT_EQ(q->corners[0].y, std::round(q->corners[0].y));
        // The glyph's texels are in the atlas: some coverage inside its uv box.
        const glm::vec2 mid = (q->uvs[0] + q->uvs[2]) * 0.5f;
        // Samples a cross through the middle of the uv box, along both axes. The centre alone
        // would not do, since a letter such as "o" is empty there.
        int covered = 0;
        for (float f = 0.1f; f < 1.f; f += 0.1f) {
            glm::vec2 uv = q->uvs[0] + (q->uvs[2] - q->uvs[0]) * glm::vec2(f, 0.5f);
            covered += q->texture->Sample(uv.x, uv.y).a > 0 ? 1 : 0;
            uv = q->uvs[0] + (q->uvs[2] - q->uvs[0]) * glm::vec2(0.5f, f);
            covered += q->texture->Sample(uv.x, uv.y).a > 0 ? 1 : 0;
        }
        (void)mid;
        EXPECT_GT(covered, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TextGlyphs, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLabel, ExtentGrowsWithSizeAndAlignmentPlacesIt) {
    UiTesting::UiScene scene;
    SceneObject* o = scene.Rect("Label", nullptr, {0, 0}, {0, 0}, {100, 100}, {800, 300});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("Tufting");
    label->SetFontSize(40);
    TextRun small = Glyphs(scene);
    label->SetFontSize(80);
    TextRun big = Glyphs(scene);
    const float smallW = small.hi.x - small.lo.x, bigW = big.hi.x - big.lo.x;
    // Doubling the font size should double the extent. The tolerance leaves room for glyph shapes
    // that do not scale exactly once they are rasterised.
    EXPECT_NEAR(bigW / smallW, 2.f, 0.15f);
    EXPECT_NEAR((big.hi.y - big.lo.y) / (small.hi.y - small.lo.y), 2.f, 0.2f);
    // Centred by default; left and right alignment hug the rectangle's edges (100 and 900).
    EXPECT_NEAR((big.lo.x + big.hi.x) * 0.5f, 500.f, 8.f);
    // The label covers x 100..900 and y 100..400, so top alignment must keep the glyphs at or
    // below 400 and within 30 pixels of it.
    label->SetAlignment(TextLabel::HAlign::Left, TextLabel::VAlign::Top);
    TextRun left = Glyphs(scene);
    // Horizontal checks are loose because a glyph's quad need not start exactly at the edge its
    // text is aligned to.
    EXPECT_NEAR(left.lo.x, 100.f, 10.f);
    EXPECT_LT(left.hi.y, 400.f + 1e-3f);
    EXPECT_GT(left.hi.y, 400.f - 30.f);
    label->SetAlignment(TextLabel::HAlign::Right, TextLabel::VAlign::Bottom);
    TextRun right = Glyphs(scene);
    EXPECT_NEAR(right.hi.x, 900.f, 10.f);
    EXPECT_GT(right.lo.y, 100.f - 1e-3f);
    // Same text at the same size on a half-size window: half the pixels.
    UiTesting::UiScene halfScene(540, 960);
    SceneObject* o2 = halfScene.Rect("Label", nullptr, {0, 0}, {0, 0}, {100, 100}, {800, 300});
    auto* l2 = o2->AddComponent<TextLabel>();
    l2->SetText("Tufting");
    l2->SetFontSize(80);
    TextRun half = Glyphs(halfScene);
    // Compared with the 80-unit text above, so sizes are in canvas units that shrink along with
    // the window.
    EXPECT_NEAR((half.hi.x - half.lo.x) / bigW, 0.5f, 0.05f);
}

TEST(TextLabel, WrappingBreaksAtSpacesWithinTheWidth) {
    UiTesting::UiScene scene;
    SceneObject* o = scene.Rect("Label", nullptr, {0, 0}, {0, 0}, {0, 0}, {300, 600});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("make a rug with yarn and glue");
    label->SetFontSize(40);
    TextRun one = Glyphs(scene);
    label->SetWrap(true);
    TextRun wrapped = Glyphs(scene);
    // Wrapping may move glyphs but not lose or add any; the spaces where lines break had no quads
    // to begin with.
    EXPECT_EQ(wrapped.quads.size(), one.quads.size());
    // Guards the premise: had the single line fitted into 300 pixels, the wrapped run would prove
    // nothing.
    EXPECT_GT(one.hi.x - one.lo.x, 300.f);
    EXPECT_LE(wrapped.hi.x - wrapped.lo.x, 300.f);
    // More than twice the height of the single line shows that the text really went onto further
    // lines.
    EXPECT_GT(wrapped.hi.y - wrapped.lo.y, 2.f * (one.hi.y - one.lo.y));
}

}  // namespace

TEST(TextLabel, AnOutlineDrawsEightCopiesUnderTheTextAndFadesWithIt) {
    UiTesting::UiScene scene;
    SceneObject* o = scene.Rect("Label", nullptr, {0, 0}, {0, 0}, {100, 100}, {800, 300});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("Great");
    label->SetFontSize(60);
    label->SetColor({1.f, 0.9f, 0.3f, 0.5f});
    TextRun plain = Glyphs(scene);
    const size_t n = plain.quads.size();
    ASSERT_GT(n, 0u);
    const glm::vec4 textColor = plain.quads[0]->color;   // the draw list is rebuilt next frame
    label->SetOutline({0.2f, 0.1f, 0.f, 0.8f}, 4.f);
    TextRun outlined = Glyphs(scene);
    // Eight outline copies plus the text itself make nine quads per glyph. For the five letters of
    // "Great" that is 45, with the text starting at index 40.
    ASSERT_EQ(outlined.quads.size(), 9 * n);
    // The outline comes first (under), in its colour at the text's alpha; the text last, as before.
    EXPECT_FLOAT_EQ(outlined.quads[0]->color.a, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(outlined.quads[0]->color.r, 0.2f);
    EXPECT_EQ(outlined.quads[8 * n]->color, textColor);
    // The copies are shifted by the outline width, so the bounds grow by about 4 pixels; the right
    // and bottom edges stand for the rest.
    EXPECT_NEAR(outlined.hi.x - plain.hi.x, 4.f, 0.5f);
    EXPECT_NEAR(plain.lo.y - outlined.lo.y, 4.f, 0.5f);
}
