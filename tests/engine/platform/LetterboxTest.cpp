#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"

namespace {

TEST(Letterbox, KeepsTheAspectCentredInAnyWindow) {
    struct Case {
        int w, h;
        Engine::ContentRect expected;
    };
    const float aspect = 9.f / 16.f;
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // exact
        {900, 960, {180, 0, 540, 960}},   // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // too tall: bars top and bottom
        {1080, 1920, {0, 0, 1080, 1920}},
        {0, 960, {0, 0, 0, 0}},           // minimised
    };
    for (const Case& c : cases) {
        const Engine::ContentRect r = Engine::Letterbox(c.w, c.h, aspect);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, FitWindowTakesTheUsableHeightIn9By16) {
    struct Case {
        glm::ivec2 usable, expected;
    };
    const Case cases[] = {
        {{1366, 728}, {409, 728}},     // a 1366 x 768 laptop less its panel: all of the height
        {{1920, 1040}, {585, 1040}},
        {{3840, 2120}, {1192, 2120}},  // a big screen gets a big window
        {{400, 1920}, {400, 711}},     // a narrow screen: as wide as it is, shorter
        {{0, 768}, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::ivec2 size = Engine::FitWindow(c.usable, 9.f / 16.f);
        EXPECT_EQ(size, c.expected) << c.usable.x << "x" << c.usable.y;
        EXPECT_LE(size.y, c.usable.y);
        EXPECT_LE(size.x, c.usable.x);
    }
}

TEST(Letterbox, AnAskedWindowIsKeptWhereItFitsAndShrunkInItsAspectWhereNot) {
    struct Case {
        glm::ivec2 asked, usable, expected;
    };
    const Case cases[] = {
        {{540, 960}, {1920, 1040}, {540, 960}},      // fits: as asked
        {{1080, 1920}, {1920, 1035}, {582, 1035}},   // a phone's size on a laptop: its height
        {{1920, 1080}, {1280, 1000}, {1280, 720}},   // too wide: its width, same aspect
        {{800, 800}, {800, 800}, {800, 800}},        // exactly the room
        {{0, 960}, {1920, 1040}, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::ivec2 size = Engine::FitAskedWindow(c.asked, c.usable);
        EXPECT_EQ(size, c.expected) << c.asked.x << "x" << c.asked.y << " in " << c.usable.x << "x" << c.usable.y;
        EXPECT_LE(size.x, c.usable.x);
        EXPECT_LE(size.y, c.usable.y);
    }
}

TEST(Letterbox, WindowPointsMapToContentPixelsFromTheBottomLeft) {
    // A 900 x 960 window: content 540 x 960 starting at x = 180.
    const Engine::ContentRect r = Engine::Letterbox(900, 960, 9.f / 16.f);
    const glm::vec2 content{1080.f, 1920.f};   // a screen twice the content's pixels
    struct Case {
        glm::vec2 window, expected;
    };
    const Case cases[] = {
        {{180, 960}, {0, 0}},          // bottom-left corner of the content
        {{720, 0}, {1080, 1920}},      // top-right
        {{450, 480}, {540, 960}},      // centre
        {{90, 480}, {-180, 960}},      // on the left bar: outside the content
    };
    for (const Case& c : cases) {
        const glm::vec2 p = Engine::WindowToContent(r, c.window, 960, content);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.window.x << "," << c.window.y;
    }
}

}  // namespace

namespace {

TEST(Letterbox, FitContentFillsPhonesBetweenTheAspectsAndBarsTheRest) {
    struct Case {
        int w, h;
        Engine::ContentRect expected;
    };
    const float tallest = 9.f / 21.f, widest = 9.f / 16.f;
    const Case cases[] = {
        {1170, 2532, {0, 0, 1170, 2532}},   // a tall phone: all of it
        {1080, 1920, {0, 0, 1080, 1920}},   // 9:16 itself
        {1000, 3000, {0, 333, 1000, 2333}}, // taller than 9:21: bars top and bottom
        {1920, 1080, {656, 0, 608, 1080}},  // a phone turned or a desktop tab: bars at the sides
        {0, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Engine::ContentRect r = Engine::FitContent(c.w, c.h, tallest, widest);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, SafeAreaTakesEachInsetOffItsOwnEdge) {
    struct Case {
        const char* what;
        Engine::ContentRect rect;
        Engine::Insets insets;
        glm::vec2 contentSize, min, max;
    };
    const Case cases[] = {
        // A notch of 141 px at the top and a home bar of 102 px at the bottom.
        {"notch and home bar", {0, 0, 1170, 2532}, {141.f, 0.f, 102.f, 0.f}, {1170, 2532}, {0, 102}, {1170, 2391}},
        {"no insets", {0, 0, 1170, 2532}, {}, {1170, 2532}, {0, 0}, {1170, 2532}},
        // Turned: the notch on the left, bars at the sides cover it.
        {"notch in a bar", {657, 0, 608, 1080}, {0.f, 0.f, 63.f, 141.f}, {608, 1080}, {0, 63}, {608, 1080}},
        // Content drawn at half the window's pixels: insets scale with it.
        {"scaled", {0, 0, 1000, 2000}, {100.f, 20.f, 50.f, 10.f}, {500, 1000}, {5, 25}, {490, 950}},
    };
    for (const Case& c : cases) {
        glm::vec2 mn, mx;
        Engine::SafeAreaInContent(c.rect, c.rect.x * 2 + c.rect.width, c.rect.y * 2 + c.rect.height, c.insets,
                                  c.contentSize, mn, mx);
        EXPECT_FLOAT_EQ(mn.x, c.min.x) << c.what;
        EXPECT_FLOAT_EQ(mn.y, c.min.y) << c.what;
        EXPECT_FLOAT_EQ(mx.x, c.max.x) << c.what;
        EXPECT_FLOAT_EQ(mx.y, c.max.y) << c.what;
    }
}

}  // namespace
