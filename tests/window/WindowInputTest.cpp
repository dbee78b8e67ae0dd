// SDL events reach the game as finger 0 in content pixels, and the back key reaches its handler.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/bus/MessageBus.h"
#include "engine/core/Runtime.h"
#include "engine/input/Touch.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/WindowPlatform.h"

namespace {

// Pushes SDL events into the queue and checks what the game sees after the next Frame, which is
// where the window takes them in. Pointer events are given in window pixels with y running down,
// while the finger is reported in content pixels with y running up and the side bars taken off.
// Back presses travel on over the message bus and need one frame more. The window is wider than
// its content, so a mistake in the bar offset shows up in the positions.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.fixedStep = true;
        o.width = 900;   // wider than 9:16: bars of 180 pixels left and right
        o.height = 960;
        std::string error;
        window = Engine::WindowPlatform::Open(runtime, o, error);
        ASSERT_NE(window, nullptr) << error;
        Engine::Touch::Of(runtime);
    }
    // Handles motion and left-button events only. SDL_PushEvent copies the event, so the local one
    // may go out of scope before Frame reads the queue.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = 0;
            e.motion.windowID = 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
        }
        SDL_PushEvent(&e);
    }

    Engine::Runtime runtime;
    std::unique_ptr<Engine::WindowPlatform> window;
};

TEST_F(WindowInput, TheMouseButtonHeldIsFingerZeroInContentPixels) {
    ASSERT_EQ(window->Content().x, 180);
    // Across, 234 - 180 = 54; upwards, 960 - 864 = 96.
    Mouse(SDL_MOUSEBUTTONDOWN, 180 + 54, 960 - 96);   // 10% in from the content's bottom-left
    ASSERT_TRUE(window->Frame());
    const Engine::Finger* f = Engine::Touch::Of(runtime).FindFinger(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->active);
    EXPECT_FLOAT_EQ(f->screenPosition.x, 54.f);
    EXPECT_FLOAT_EQ(f->screenPosition.y, 96.f);
    // Now 450 - 180 = 270 and 960 - 480 = 480. The finger is not looked up again: the same pointer
    // has to show the new position after the frame.
    Mouse(SDL_MOUSEMOTION, 450, 480);
    ASSERT_TRUE(window->Frame());
    EXPECT_FLOAT_EQ(f->screenPosition.x, 270.f);
    EXPECT_FLOAT_EQ(f->screenPosition.y, 480.f);
    Mouse(SDL_MOUSEBUTTONUP, 450, 480);
    ASSERT_TRUE(window->Frame());
    ASSERT_TRUE(window->Frame());
    const Engine::Finger* after = Engine::Touch::Of(runtime).FindFinger(0);
    // After a release the finger may be either gone or still listed as inactive; both count as
    // lifted.
    EXPECT_TRUE(!after || !after->active);
}

TEST_F(WindowInput, APinnedScreenSizeScalesThePointer) {
    // The content still covers 540 x 960 window pixels, so positions are doubled: its centre,
    // (270, 480), is reported as (540, 960).
    window->SetScreenOverride(glm::ivec2(1080, 1920));
    EXPECT_EQ(runtime.GetScreen().width, 1080);
    EXPECT_EQ(runtime.GetScreen().safeMax, glm::vec2(1080, 1920));
    Mouse(SDL_MOUSEBUTTONDOWN, 450, 480);   // the content's centre
    ASSERT_TRUE(window->Frame());
    const Engine::Finger* f = Engine::Touch::Of(runtime).FindFinger(0);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->screenPosition.x, 540.f);
    EXPECT_FLOAT_EQ(f->screenPosition.y, 960.f);
    // Without an override the screen goes back to the content's size, not the window's width of
    // 900.
    window->SetScreenOverride(std::nullopt);
    EXPECT_EQ(runtime.GetScreen().width, 540);
}

TEST_F(WindowInput, EscapeAndTheBackKeyPressBackAndClosingQuits) {
    // The listener captures this counter by reference, so it is declared first and outlives the
    // connection.
    int backs = 0;
    Engine::Connection listening = Engine::MessageBus::Of(runtime).Listen(Engine::BackKey::kPressed, [&](Engine::Message&) { ++backs; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    key.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&key);
    key.key.repeat = 1;   // a held key presses once
    SDL_PushEvent(&key);
    ASSERT_TRUE(window->Frame());
    ASSERT_TRUE(window->Frame());   // delivered in the next frame's bus phase
    // Three key events went in, but the one marked as a repeat is not counted.
    EXPECT_EQ(backs, 2);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event ends the run within the same frame: Frame itself returns false, which is what
    // stops a loop that steps the window.
    EXPECT_FALSE(window->Frame());
    EXPECT_FALSE(window->Running());
}

}  // namespace
