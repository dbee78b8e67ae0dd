#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/TuftRules.h"

namespace {

using Kesto::Tools::IsAdjacentPixel;
using Kesto::Tools::PunchPoints;

struct PunchCase {
    float distance;
    float interval;
    std::vector<float> fractions;  // of the way from the last punch position to now
};

TEST(PunchPoints, OneEveryIntervalUpToButNotIncludingNow) {
    const PunchCase cases[] = {
        {0.35f, 0.1f, {0.f, 0.25f, 0.5f, 0.75f}},
        {0.05f, 0.1f, {}},                 // too short: the caller keeps accumulating
        {0.12f, 0.1f, {0.f, 0.5f}},        // one interval and a bit: two points
        {0.3f, 0.15f, {0.f, 1.f / 3, 2.f / 3}},
        {1.f, 0.f, {}},                    // no interval punches nothing
        {1.f, -0.2f, {}},
    };
    const glm::vec3 from{1.f, 2.f, 0.f};
    const glm::vec3 dir{0.6f, 0.8f, 0.f};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " interval " << c.interval);
        glm::vec3 to = from + dir * c.distance;
        auto pts = PunchPoints(from, to, c.interval);
        ASSERT_EQ(pts.size(), c.fractions.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            glm::vec3 want = from + (to - from) * c.fractions[i];
            EXPECT_NEAR(pts[i].x, want.x, 1e-5f);
            EXPECT_NEAR(pts[i].y, want.y, 1e-5f);
        }
    }
}

// However far the gun is said to have gone, it lays at most a level's yarn, all of it on the
// way from one point to the other, and nothing at all for a distance that is not a number.
TEST(PunchPoints, AFarWayLaysAtMostALevelsYarn) {
    using Kesto::Tools::kMaxYarnPixels;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { glm::vec3 to; float interval; size_t most; };
    const Case cases[] = {
        {{1e9f, 0.f, 0.f}, 0.06f, size_t(kMaxYarnPixels)},
        {{65536.f, 0.f, 0.f}, 0.06f, size_t(kMaxYarnPixels)},
        {{1e19f, -1e18f, 0.f}, 1e-30f, size_t(kMaxYarnPixels)},
        {{3e38f, -3e38f, 0.f}, 0.06f, 0},   // too far to measure in a float
        {{100.f, 0.f, 0.f}, 0.02f, 5001},
        {{inf, 0.f, 0.f}, 0.06f, 0},
        {{std::nanf(""), 0.f, 0.f}, 0.06f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.to.x << " every " << c.interval);
        const auto pts = PunchPoints({0.f, 0.f, 0.f}, c.to, c.interval);
        EXPECT_EQ(pts.size(), c.most);
        for (const glm::vec3& p : pts) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            ASSERT_LE(std::fabs(p.x), std::fabs(c.to.x));
        }
    }
}

TEST(PunchPoints, OriginMeansNoLastPoint) {
    EXPECT_FALSE(Kesto::Tools::HasPunchPoint({0.f, 0.f, 0.f}));
    EXPECT_FALSE(Kesto::Tools::HasPunchPoint({1e-6f, 0.f, 0.f}));
    EXPECT_TRUE(Kesto::Tools::HasPunchPoint({0.f, 0.001f, 0.f}));
}

struct AdjacentCase {
    float x, z, nextX, nextZ;
    int condition;
    bool adjacent;
};

TEST(RevealAdjacency, SameColumnWithinOneRowStep) {
    const AdjacentCase cases[] = {
        {0.33f, 0.f, 0.33f, 0.18f, 0, true},     // the next row of a column
        {0.33f, 0.f, 0.33f, 0.3f, 5, false},     // a gap lifts the gun with the 0.2 step
        {0.33f, 0.f, 0.33f, 0.3f, 6, true},      // but not with the 0.4 step of later levels
        {0.33f, 0.f, 0.33f, 0.45f, 9, false},
        {0.33f, 0.f, 0.66f, 0.f, 0, false},      // another column always glides
        {0.33f, 0.f, 0.33000003f, 0.18f, 0, false},  // x compared exactly
        {0.33f, 0.54f, 0.33f, 0.18f, 0, true},   // going back down a column counts as adjacent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.z << " -> " << c.nextX << "," << c.nextZ << " condition " << c.condition);
        EXPECT_EQ(IsAdjacentPixel(c.x, c.z, c.nextX, c.nextZ, Kesto::Tools::RevealRowStep(c.condition)), c.adjacent);
    }
    EXPECT_FLOAT_EQ(Kesto::Tools::RevealRowStep(5), 0.2f);
    EXPECT_FLOAT_EQ(Kesto::Tools::RevealRowStep(6), 0.4f);
}

}  // namespace

TEST(FoldedYarnEuler, TurnsAboutTheClothNormalFoldIntoHalfARound) {
    struct Case {
        float y, folded;
    };
    const Case cases[] = {{270.f, 90.f}, {180.f, 180.f}, {90.f, 90.f}, {0.f, 0.f}, {359.f, 179.f}, {180.5f, 0.5f}};
    for (const Case& c : cases) {
        const glm::vec3 e = Kesto::Tools::FoldedYarnEuler({10.f, c.y, 20.f});
        EXPECT_FLOAT_EQ(e.y, c.folded) << c.y;
        EXPECT_EQ(e.x, 10.f);
        EXPECT_EQ(e.z, 20.f);
    }
}
