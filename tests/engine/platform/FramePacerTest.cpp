#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace {

constexpr double kRefresh = 1.0 / 60.0;

TEST(FramePacer, WaitsForNothingWhileVsyncHoldsTheSwap) {
    Engine::FramePacer pacer(kRefresh);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(pacer.WaitAfter(i % 2 ? 0.0165 : 0.0168), 0.0);
    EXPECT_FALSE(pacer.Capping());
}

TEST(FramePacer, KeepsFastFramesToTheRefreshOnceVsyncProvesAbsent) {
    Engine::FramePacer pacer(kRefresh);
    for (int i = 1; i < Engine::FramePacer::kFastFramesToCap; ++i) EXPECT_EQ(pacer.WaitAfter(0.002), 0.0);
    EXPECT_NEAR(pacer.WaitAfter(0.002), kRefresh - 0.002, 1e-12);
    EXPECT_TRUE(pacer.Capping());
    // A frame that already took a refresh or more waits for nothing; a fast one again tops up.
    EXPECT_EQ(pacer.WaitAfter(0.03), 0.0);
    EXPECT_NEAR(pacer.WaitAfter(0.01), kRefresh - 0.01, 1e-12);
}

TEST(FramePacer, AFewFastFramesAmongHeldOnesChangeNothing) {
    Engine::FramePacer pacer(kRefresh);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < Engine::FramePacer::kFastFramesToCap - 1; ++i) pacer.WaitAfter(0.001);
        pacer.WaitAfter(kRefresh);   // vsync held this one: the run starts over
    }
    EXPECT_FALSE(pacer.Capping());
    EXPECT_EQ(pacer.WaitAfter(0.001), 0.0);
}

// Nothing was swapped, so vsync held nothing: the rest of the refresh is waited out at once,
// and such frames do not count as proof that vsync is absent.
TEST(FramePacer, AFrameThatPresentedNothingWaitsOutItsRefresh) {
    Engine::FramePacer pacer(kRefresh);
    for (int i = 0; i < 3 * Engine::FramePacer::kFastFramesToCap; ++i)
        EXPECT_NEAR(pacer.WaitAfter(0.001, false), kRefresh - 0.001, 1e-12);
    EXPECT_FALSE(pacer.Capping());
    EXPECT_EQ(pacer.WaitAfter(0.001, true), 0.0);
    EXPECT_EQ(pacer.WaitAfter(0.02, false), 0.0);
}

TEST(FramePacer, NoRefreshPacesNothing) {
    Engine::FramePacer pacer(0.0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(pacer.WaitAfter(0.0001), 0.0);
        EXPECT_EQ(pacer.WaitAfter(0.0001, false), 0.0);
    }
}

}  // namespace
