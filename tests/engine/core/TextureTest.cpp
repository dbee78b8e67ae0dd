/*
 * Checks two things a Texture derives from its writes: the rectangles changed since a version, and
 * the runs of visible texels in a row. The change cases are a table of named writes, each run on
 * its own 32 by 24 texture after a version number has been taken. The run test instead applies its
 * writes one after another to a single texture and compares it each time with a texture newly
 * built from the same pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Texture.h"

using namespace Engine;

namespace {

struct ChangeCase {
    const char* name;
    std::function<void(Texture&)> write;
    bool known;                        // false: all of it counts as changed
    std::vector<DirtyRect> expected;   // when known
};

const ChangeCase kChanges[] = {
    {"Nothing", [](Texture&) {}, true, {}},
    {"ATexel", [](Texture& t) { t.SetPixel(3, 4, {1, 2, 3, 4}); }, true, {{3, 4, 4, 5}}},
    {"ARowTexelByTexel",
     [](Texture& t) {
         // 32 neighbouring single-texel writes must come back as one rectangle; its right and
         // bottom edges are exclusive, so row 9 reads as 9 to 10.
         for (int x = 0; x < 32; ++x) t.SetPixel(x, 9, {9, 9, 9, 9});
     },
     true,
     {{0, 9, 32, 10}}},
    {"TwoPlaces",
     [](Texture& t) {
         t.MarkDirty(0, 0, 4, 4);
         t.MarkDirty(20, 15, 32, 20);
     },
     true,
     {{0, 0, 4, 4}, {20, 15, 32, 20}}},
    {"OverlappingStrokes",
     [](Texture& t) {
         // Together the two strokes fill rows 2 to 7 of the same columns, so one rectangle covers
         // both without taking in an untouched texel.
         t.MarkDirty(2, 2, 10, 6);
         t.MarkDirty(2, 4, 10, 8);
     },
     true,
     {{2, 2, 10, 8}}},
    {"NoTexel", [](Texture& t) { t.MarkDirty(5, 5, 5, 9); }, true, {}},
    // The oldest are kept as one rectangle, here with the change before the version.
    {"MoreThanAreKeptApart",
     [](Texture& t) {
         // With the texel at (1, 1) written before the version, these make nine changes: (0, 0)
         // and (1, 1) merge into {0, 0, 2, 2}, and the other seven stay apart.
         for (int i = 0; i < 8; ++i) t.SetPixel(i * 3, i * 2, {1, 1, 1, 1});
     },
     true,
     {{0, 0, 2, 2}, {3, 2, 4, 3}, {6, 4, 7, 5}, {9, 6, 10, 7}, {12, 8, 13, 9}, {15, 10, 16, 11}, {18, 12, 19, 13}, {21, 14, 22, 15}}},
    {"AWriteOfARegion", [](Texture& t) { t.MutablePixels({-3, 20, 5, 40})[0] = 1; }, true, {{0, 20, 5, 24}}},
    {"Refilled", [](Texture& t) { t.Fill({7, 7, 7, 7}); }, false, {}},
    {"Resized", [](Texture& t) { t.Resize(16, 16); }, false, {}},
    {"HandedOutForWriting", [](Texture& t) { t.MutablePixels()[0] = 1; }, false, {}},
};

class TextureChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TextureChanges, TellWhatChangedSinceAVersion) {
    const ChangeCase& c = GetParam();
    Texture t("t", 32, 24, glm::u8vec4(0));
    t.SetPixel(1, 1, {5, 5, 5, 5});   // before the version looked at: never in the answer
    const std::uint64_t seen = t.Version();
    c.write(t);
    std::vector<DirtyRect> rects;
    ASSERT_EQ(t.ChangesSince(seen, rects), c.known);
    const DirtyRect bounds = t.ChangedSince(seen);
    if (!c.known) {
        // When the changes aren't known the bound is the whole texture at its present size, so 16
        // by 16 after the resize.
        EXPECT_TRUE(bounds == (DirtyRect{0, 0, t.Width(), t.Height()}));
        return;
    }
    ASSERT_EQ(rects.size(), c.expected.size());
    // Grows to the union of the rectangles, which the single bound must equal; with no rectangles
    // it stays as default-built.
    DirtyRect all;
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(rects[i] == c.expected[i]) << i << ": " << rects[i].x0 << "," << rects[i].y0 << " " << rects[i].x1
                                               << "," << rects[i].y1;
        all.Include(rects[i].x0, rects[i].y0, rects[i].x1, rects[i].y1);
    }
    EXPECT_TRUE(bounds == all);
    // Nothing changed since the version now.
    rects.clear();
    EXPECT_TRUE(t.ChangesSince(t.Version(), rects));
    EXPECT_TRUE(rects.empty());
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Writes, TextureChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& i) { return std::string(i.param.name); });

std::vector<std::vector<TexelRun>> Runs(const Texture& t) {
    std::vector<std::vector<TexelRun>> all;
    for (int y = 0; y < t.Height(); ++y) all.push_back(t.VisibleRuns(y));
    return all;
}

// The visible runs follow local writes, refills and resizes as a fresh look at the pixels does.
TEST(TextureTest, VisibleRunsFollowThePixels) {
    Texture t("t", 12, 6, glm::u8vec4(0));
    // Visibility goes by alpha alone: black with alpha 40 counts, and so does alpha 1 below.
    for (int x = 2; x < 5; ++x) t.SetPixel(x, 1, {0, 0, 0, 40});
    t.SetPixel(11, 1, {0, 0, 0, 255});
    t.SetPixel(0, 5, {9, 9, 9, 1});
    ASSERT_EQ(t.VisibleRuns(1).size(), 2u);
    // Both ends of a run are inclusive, unlike a rectangle's: {2, 4} is three texels.
    EXPECT_TRUE(t.VisibleRuns(1)[0] == (TexelRun{2, 4}));
    EXPECT_TRUE(t.VisibleRuns(1)[1] == (TexelRun{11, 11}));
    EXPECT_TRUE(t.VisibleRuns(0).empty());
    EXPECT_TRUE(t.VisibleRuns(-1).empty());
    EXPECT_TRUE(t.VisibleRuns(6).empty());
    const std::function<void(Texture&)> writes[] = {
        [](Texture& p) { p.SetPixel(3, 1, {0, 0, 0, 0}); },     // a gap opens
        [](Texture& p) { p.SetPixel(3, 1, {1, 0, 0, 9}); },     // and closes
        [](Texture& p) { p.SetPixel(7, 3, {1, 0, 0, 9}); },     // a new run
        [](Texture& p) { p.SetPixel(0, 5, {9, 9, 9, 0}); },     // the only run goes
        [](Texture& p) { p.Fill({0, 0, 0, 255}); },
        [](Texture& p) { p.Resize(5, 9, {0, 0, 0, 0}); },
        [](Texture& p) { p.SetPixel(4, 8, {0, 0, 0, 3}); },
    };
    // The order matters, since the writes add up: texel (4, 8) exists only after the resize to 5
    // by 9.
    for (const auto& write : writes) {
        write(t);
        Texture fresh("fresh", t.Width(), t.Height(), t.Pixels());
        EXPECT_EQ(Runs(t), Runs(fresh));
    }
}

}  // namespace
