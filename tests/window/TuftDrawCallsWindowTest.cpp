// The tuft frame, the level's busiest, stays within a few draws of one per yarn colour: a draw
// call costs a phone's driver far more than the triangles in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "window/TestWindow.h"
#include "engine/core/Runtime.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Renderer.h"
#include "scenarios/Tufting.h"

namespace {

constexpr int kDrawsBesideColours = 20;

class TuftDrawCalls : public ::testing::TestWithParam<int> {};

TEST_P(TuftDrawCalls, StayWithinTheColoursPlusTwenty) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Bench::DataDir data;
    Engine::Runtime runtime;
    std::string error;
    auto window = Testing::OpenTestWindow(runtime, 540, 960, error);
    ASSERT_NE(window, nullptr) << error;
    Bench::Tufting play(runtime, [&] { window->Frame(); });
    play.Boot(GetParam());
    play.UntilPunching();
    play.Prefill(2000);
    for (int i = 0; i < 8; ++i) play.Play();
    const Engine::RenderStats& stats = window->GetRenderer().Stats();
    EXPECT_GT(stats.instances, 2000) << "the laid pieces are drawn";
    EXPECT_LE(stats.drawCalls, play.Colors() + kDrawsBesideColours)
        << play.Colors() << " colours, " << stats.batches << " batches";
}

// The first level (one yarn) and the ninth (six yarns).
INSTANTIATE_TEST_SUITE_P(Levels, TuftDrawCalls, ::testing::Values(0, 8));

}  // namespace
