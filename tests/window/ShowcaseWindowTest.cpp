// The showcase in a real GL window at a fixed step, checked on its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "window/TestWindow.h"
#include "engine/camera/ViewBlender.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "game/authoring/ShowcaseScene.h"

namespace {

using Kesto::ShowcaseLayout;

// Steps the showcase scene in a hidden window and judges it by classifying the colours of pixels
// read back. A test parses a touch script if it needs one, then calls RunTo with rising frame
// numbers; the hook set in SetUp feeds the script to the runtime before each frame. RunTo also
// copies the picture and its size, and At samples only that copy, so a later change is seen after
// the next RunTo. Reference-space points reach pixels through FromReference and world points
// through OnScreen, with y counted upwards from the bottom row.
struct Rgb {
    int r, g, b;
};

class ShowcaseWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Testing::OpenTestWindow(runtime, 540, 960, error);
        ASSERT_NE(window, nullptr) << error;
        // The hook reads the script member at each frame, so a test may parse its script after
        // SetUp, as long as that happens before the frames the script names.
        window->SetBeforeFrame([this](long frame) { script.Apply(frame, runtime); });
        Kesto::RegisterShowcaseScene(runtime.Scenes());
        runtime.Scenes().LoadNow(Kesto::kShowcaseScene);
    }

    // Frames are only ever added: a target already reached draws nothing and just reads the
    // picture again. A failed ASSERT leaves this helper only, with pixels not refreshed, and the
    // calling test carries on.
    void RunTo(long frame) {
        while (runtime.FrameCount() < frame) ASSERT_TRUE(window->Frame());
        pixels = window->ReadPixels(width, height);
    }
    // Four bytes a pixel, row after row: in a picture 540 wide, point (3, 2) starts at byte (2 *
    // 540 + 3) * 4 = 4332. Fractions are cut off, so (3.5, 2.5) reads the same pixel.
    Rgb At(glm::vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << x << "," << y;
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Screen pixels of a reference-space (1080 x 1920) point.
    glm::vec2 FromReference(glm::vec2 ref) const {
        // Needs a RunTo first, since width and height are zero until then. At 540 x 960 both
        // factors are 0.5, so (300, 1100) becomes (150, 550).
        return ref * glm::vec2(width / Engine::InputScript::kReferenceWidth, height / Engine::InputScript::kReferenceHeight);
    }
    glm::vec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 s = window->GetRenderer().LastView().WorldToScreenPoint(world, glm::vec2(width, height));
        return {s.x, s.y};
    }
    // Blue must lead both other channels by more than 25, and red must stay under 90: (60, 80,
    // 150) is ink, while (120, 120, 200) is not because of its red.
    static bool IsInk(Rgb c) { return c.b > c.r + 25 && c.b > c.g + 25 && c.r < 90; }

    // Members are destroyed in reverse order, so the window goes before the script and the runtime
    // that its hook uses.
    Engine::Runtime runtime;
    Engine::InputScript script;
    std::unique_ptr<Engine::WindowPlatform> window;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(ShowcaseWindow, StrokeAppearsWhereTheFingerWent) {
    std::string error;
    ASSERT_TRUE(script.Parse("10 down 300 1100\n14 move 540 1220\n18 move 760 1330\n20 up\n", error)) << error;
    // The second and fourth points are the middles of the two legs, such as (540 + 760) / 2 = 650
    // and (1220 + 1330) / 2 = 1275. They fail if ink lands only at the scripted positions and not
    // between them.
    const std::vector<glm::vec2> path = {{300, 1100}, {420, 1160}, {540, 1220}, {650, 1275}, {760, 1330}};
    const glm::vec2 away{540, 1500};

    // The bare cloth must not pass as ink at these points, or the checks after the stroke would
    // prove nothing.
    RunTo(1);
    for (glm::vec2 p : path) EXPECT_FALSE(IsInk(At(FromReference(p)))) << "ink before any touch at " << p.x;

    RunTo(30);
    for (glm::vec2 p : path) {
        const Rgb c = At(FromReference(p));
        EXPECT_TRUE(IsInk(c)) << "no ink at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_FALSE(IsInk(At(FromReference(away))));
}

TEST_F(ShowcaseWindow, TheClearButtonWipesTheInkAndATapOnItPaintsNothing) {
    std::string error;
    // The button's centre in the same reference units the script uses, so the tap follows the
    // layout constants if they change.
    const glm::vec2 clear{ShowcaseLayout::kButtonMargin + ShowcaseLayout::kButtonWidth / 2,
                          ShowcaseLayout::kButtonMargin + ShowcaseLayout::kButtonHeight / 2};
    const std::string text = "5 down 300 1100\n8 move 540 1220\n10 up\n20 down " + std::to_string(clear.x) + " " +
                             std::to_string(clear.y) + "\n22 up\n";
    ASSERT_TRUE(script.Parse(text, error)) << error;
    // Frame 15 lies between the end of the stroke (10) and the tap (20), so the ink has to be
    // there before the button can be shown to wipe it. The sampled point is the middle of the
    // stroke's only leg.
    RunTo(15);
    EXPECT_TRUE(IsInk(At(FromReference({420, 1160}))));
    RunTo(30);
    EXPECT_FALSE(IsInk(At(FromReference({420, 1160}))));
    EXPECT_FALSE(runtime.Scenes().Find("Marker")->ActiveSelf());
}

TEST_F(ShowcaseWindow, ButtonTextIsDrawnInItsGlyphBoxes) {
    RunTo(5);
    for (const char* name : {"ClearButton", "PictureButton"}) {
        Engine::SceneObject* button = runtime.Scenes().Find(name);
        ASSERT_NE(button, nullptr) << name;
        auto* label = button->Find("Text")->GetComponent<Engine::TextLabel>();
        ASSERT_FALSE(label->Glyphs().empty()) << name;
        auto* rect = label->Object().GetComponent<Engine::LayoutRect>();
        // Glyph boxes are canvas units from the label's lower-left corner.
        const float scale = runtime.Scenes().Find("Canvas")->GetComponent<Engine::UiCanvas>()->ScaleFactor();
        const glm::vec3 origin = rect->WorldCorners()[0];
        // The label's corners are used as screen pixels directly, without the camera's projection;
        // only the glyph offsets need the canvas scale.
        auto screen = [&](glm::vec2 p) { return glm::vec2(origin) + p * scale; };
        auto isText = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
        const Rgb face = At(glm::vec2(origin) + glm::vec2(3.f, 3.f));   // the button's own colour at a corner
        EXPECT_FALSE(isText(face)) << name;
        // Counts glyphs, not pixels: a single near-white pixel inside a box is enough for its
        // glyph.
        int inked = 0;
        for (const auto& g : label->Glyphs()) {
            const glm::vec2 lo = screen(g.min), hi = screen(g.max);
            int text = 0;
            for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
                for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                    if (isText(At({x + 0.5f, y + 0.5f}))) ++text;
            if (text > 0) ++inked;
        }
        // Every glyph with ink shows some (spaces have empty boxes).
        EXPECT_EQ(inked, static_cast<int>(label->Glyphs().size())) << name;
        // Between the text and the button's edge there is no text colour.
        const glm::vec3 right = rect->WorldCorners()[2];
        // The strip is ten pixels wide, from 2 to 11 pixels inside the label rectangle's left
        // edge. Only the height of the opposite corner is used, to end the strip 2 pixels below
        // the top.
        int stray = 0;
        for (int y = static_cast<int>(origin.y) + 2; y < static_cast<int>(right.y) - 2; ++y)
            for (int x = static_cast<int>(origin.x) + 2; x < static_cast<int>(origin.x) + 12; ++x)
                if (isText(At({x + 0.5f, y + 0.5f}))) ++stray;
        EXPECT_EQ(stray, 0) << name;
    }
}

TEST_F(ShowcaseWindow, YarnPixelsShowTheirColoursWhereTheyStand) {
    RunTo(5);
    Engine::SceneObject* holder = runtime.Scenes().Find("YarnPixels");
    ASSERT_NE(holder, nullptr);
    // The lookup below takes children row by row, so column 2 of row 3 is child 3 * kYarnColumns +
    // 2. A different child count would make that index point at another pixel.
    ASSERT_EQ(holder->ChildCount(), size_t(ShowcaseLayout::kYarnColumns * ShowcaseLayout::kYarnRows));
    struct Case {
        int column, row;
        bool (*matches)(Rgb);
        const char* name;
    };
    // The tests compare channels with each other more than with fixed values, which leaves room
    // for shading. For red, (200, 100, 90) passes, but (200, 150, 90) fails because 200 is not
    // above 150 + 60.
    const Case cases[] = {
        {2, 3, [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }, "red"},
        {8, 6, [](Rgb c) { return c.r > 140 && c.g > 110 && c.b < c.g - 60; }, "yellow"},
        {14, 1, [](Rgb c) { return c.g > c.r + 50 && c.b > c.r + 40; }, "teal"},
        {21, 10, [](Rgb c) { return c.b > c.g + 50 && c.r > c.g + 20; }, "purple"},
    };
    for (const Case& k : cases) {
        Engine::SceneObject* px = holder->Child(static_cast<size_t>(k.row * ShowcaseLayout::kYarnColumns + k.column));
        const Rgb c = At(OnScreen(px->transform.Position()));
        EXPECT_TRUE(k.matches(c)) << k.name << " pixel shows " << c.r << " " << c.g << " " << c.b;
    }
    // Away from the yarn, the same test finds none of the four colours: the cloth.
    const Rgb cloth = At(OnScreen(holder->Child(0)->transform.Position() + glm::vec3(-1.f, 0.f, 0.f)));
    // Guards against predicates so loose that any surface would pass; the sample is taken one
    // world unit to the left of the first yarn pixel.
    for (const Case& k : cases) EXPECT_FALSE(k.matches(cloth)) << "the cloth passes for " << k.name;
}

TEST_F(ShowcaseWindow, TheCameraBlendMovesThePicture) {
    const long start = ShowcaseLayout::kBlendStartFrame;
    RunTo(start - 1);
    // A copy is needed because the next RunTo overwrites pixels.
    const auto before = pixels;
    RunTo(start + 15);
    auto* blender = runtime.Scenes().FindComponent<Engine::ViewBlender>();
    ASSERT_NE(blender, nullptr);
    EXPECT_TRUE(blender->IsBlending());
    const auto during = pixels;
    RunTo(start + 40);
    const auto later = pixels;
    // Counts pixels whose red, green and blue changes add up to more than 30; alpha is ignored. A
    // change of 10 in each channel gives exactly 30 and does not count. Both pictures must have
    // the same size, as the index runs over the first one.
    auto differing = [&](const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y) {
        long n = 0;
        for (size_t i = 0; i < x.size(); i += 4)
            if (std::abs(x[i] - y[i]) + std::abs(x[i + 1] - y[i + 1]) + std::abs(x[i + 2] - y[i + 2]) > 30) ++n;
        return n;
    };
    const long total = static_cast<long>(width) * height;
    // At 540 x 960 the picture has 518400 pixels, so more than 10368 of them, 2%, must differ. The
    // second comparison shows that the picture is still changing after the blend's fifteenth
    // frame.
    EXPECT_GT(differing(before, during), total / 50);
    EXPECT_GT(differing(during, later), total / 50);
}

TEST_F(ShowcaseWindow, SparksFlyOnlyWhileTheMarkerDraws) {
    std::string error;
    ASSERT_TRUE(script.Parse("20 down 540 1100\n40 up\n", error)) << error;
    // Scans a square of 101 x 101 pixels around the held touch and counts bright yellow ones.
    // White is kept out by the limit on blue: (255, 220, 120) counts, (255, 255, 255) does not.
    auto sparks = [&] {
        const glm::vec2 tip = FromReference({540, 1100});
        int n = 0;
        for (int y = -50; y <= 50; ++y)
            for (int x = -50; x <= 50; ++x) {
                const Rgb c = At(tip + glm::vec2(x, y));
                if (c.r > 240 && c.g > 200 && c.b < 200) ++n;
            }
        return n;
    };
    RunTo(15);
    EXPECT_EQ(sparks(), 0);
    RunTo(35);
    EXPECT_GT(sparks(), 10);
    // Sixty frames after the release, one second at the fixed step, so sparks already in flight
    // have had time to vanish.
    RunTo(100);
    EXPECT_EQ(sparks(), 0);
}

TEST_F(ShowcaseWindow, GrassCutTrimsTheRugToItsSilhouette) {
    const glm::vec3 centre = ShowcaseLayout::kRugSampleCenter;
    // At 0.45 of the size along both axes the point is about 0.64 of the size from the centre,
    // beyond a round rug's radius of 0.5, yet still within the square's half side of 0.5.
    const float corner = ShowcaseLayout::kRugSampleSize * 0.45f;   // outside the round rug, inside the square
    auto isGrass = [](Rgb c) { return c.r > 190 && c.g > 180 && c.b > 160; };
    // Grass needs blue above 160 and the star needs it below 90, so no pixel can pass as both.
    auto isStar = [](Rgb c) { return c.r > 170 && c.g > 130 && c.b < 90; };
    RunTo(ShowcaseLayout::kRugCutFrames - 10);
    for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, 1)})
        EXPECT_TRUE(isGrass(At(OnScreen(centre + glm::vec3(d * corner, 0.f))))) << "uncut corner";
    EXPECT_TRUE(isStar(At(OnScreen(centre))));
    RunTo(ShowcaseLayout::kRugCutFrames + 10);
    for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, 1)}) {
        const Rgb c = At(OnScreen(centre + glm::vec3(d * corner, 0.f)));
        EXPECT_FALSE(isGrass(c)) << "cut corner shows " << c.r << " " << c.g << " " << c.b;
    }
    // The star has to survive the cut; otherwise a rug that vanished altogether would also pass
    // the corner checks.
    EXPECT_TRUE(isStar(At(OnScreen(centre))));
}

TEST_F(ShowcaseWindow, AWideWindowLetterboxesTheContent) {
    // The content keeps 9:16, so a height of 960 allows a width of 540, and the remaining 360
    // pixels split into bars of 180. The picture read back and the runtime's screen both measure
    // the content, not the window.
    window->ResizeWindow(900, 960);
    RunTo(2);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(window->Content().x, 180);
    EXPECT_EQ(runtime.GetScreen().width, 540);
    EXPECT_EQ(runtime.GetScreen().height, 960);
}

}  // namespace
