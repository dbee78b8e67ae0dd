#pragma once
// The window the window tests draw in: hidden, 1/60 s a frame, no vsync, and offscreen where
// the machine has no display.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/WindowPlatform.h"

namespace Testing {

// nullptr with error set when it cannot be opened.
inline std::unique_ptr<Engine::WindowPlatform> OpenTestWindow(Engine::Runtime& runtime, int width, int height,
                                                              std::string& error) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::WindowOptions o;
    o.width = width;
    o.height = height;
    o.fixedStep = true;
    o.hidden = true;
    o.vsync = false;
    return Engine::WindowPlatform::Open(runtime, o, error);
}

}  // namespace Testing
