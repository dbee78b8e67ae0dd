// The window opens as tall as the screen allows in 9:16, or at the size asked for, and
// keeps the content letterboxed when resized.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/WindowPlatform.h"

namespace {

std::unique_ptr<Engine::WindowPlatform> Open(Engine::Runtime& runtime, Engine::WindowOptions o) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    o.hidden = true;
    o.vsync = false;
    o.fixedStep = true;
    std::string error;
    auto window = Engine::WindowPlatform::Open(runtime, o, error);
    EXPECT_NE(window, nullptr) << error;
    return window;
}

TEST(WindowSize, FittingTheScreenTakesItsUsableHeightIn9By16) {
    Engine::Runtime runtime;
    Engine::WindowOptions o;
    o.fitScreen = true;
    o.width = 4000;   // what is asked without fitting must not matter
    o.height = 4000;
    auto window = Open(runtime, o);
    ASSERT_NE(window, nullptr);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const glm::ivec2 size = window->WindowSize();
    EXPECT_LE(size.y, usable.h);
    EXPECT_GE(size.y, usable.h * 9 / 10);   // at most the usual title bar left free
    EXPECT_NEAR(size.x, size.y * 9 / 16, 1);
    EXPECT_EQ(window->Content().width, size.x);
    EXPECT_EQ(window->Content().height, size.y);
}

TEST(WindowSize, AnAskedSizeIsKeptAndResizingLetterboxes) {
    Engine::Runtime runtime;
    Engine::WindowOptions o;
    o.width = 270;
    o.height = 480;
    auto window = Open(runtime, o);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WindowSize(), glm::ivec2(270, 480));
    window->ResizeWindow(800, 480);   // wider: bars left and right
    EXPECT_EQ(window->WindowSize(), glm::ivec2(800, 480));
    EXPECT_EQ(window->Content().x, 265);
    EXPECT_EQ(window->Content().width, 270);
    EXPECT_EQ(runtime.GetScreen().width, 270);
    EXPECT_EQ(runtime.GetScreen().height, 480);
}

}  // namespace
