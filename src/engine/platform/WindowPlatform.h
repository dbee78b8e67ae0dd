#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/ContentTarget.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Letterbox.h"

struct SDL_Window;

namespace Engine {

class Renderer;

struct WindowOptions {
    int width = 540;            // window size in pixels at start, unless fitScreen
    int height = 960;
    bool fitScreen = false;     // open as tall as the screen's usable height allows, in the content's aspect;
                                // otherwise width x height, shrunk only where it would not fit
    std::string title = "Kesto";
    bool fixedStep = false;     // every frame steps 1/60 s instead of the measured time
    bool vsync = true;          // frames follow the display's refresh (paced by us where vsync fails), unless fixedStep
    bool hidden = false;        // no visible window (tests)
    float contentAspect = 9.f / 16.f;
};

// A real window: SDL2 with an OpenGL 3.3 core context (only what OpenGL ES 3.0 also
// has is used). The game draws into a content area of fixed aspect, letterboxed in
// the window. Frame() is the whole per-frame step: the caller (main, a test, or the
// browser's animation callback) calls it once per frame.
class WindowPlatform {
public:
    static constexpr float kFixedStep = 1.f / 60.f;

    // Opens the window; on failure returns nullptr with a one-line reason in error.
    static std::unique_ptr<WindowPlatform> Open(Runtime& runtime, const WindowOptions& options, std::string& error);
    // A message box for a player who started the game from the desktop and sees no terminal.
    // Returns at once when there is no display to show it on.
    static void ShowError(const std::string& title, const std::string& message);
    ~WindowPlatform();
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    // Handles window events, ticks the runtime once (rendering in its render phase) and
    // presents. Returns false once the window was closed or the game asked to quit.
    bool Frame();
    bool Running() const { return running_ && !runtime_.QuitRequested(); }

    // Called at the start of each frame before events are handled (scripted input).
    void SetBeforeFrame(std::function<void(long frame)> fn) { beforeFrame_ = std::move(fn); }

    // Pins the runtime's screen to a size (tests); nullopt follows the window again.
    void SetScreenOverride(std::optional<glm::ivec2> size);

    Renderer& GetRenderer() { return *renderer_; }
    ContentRect Content() const { return content_; }
    glm::ivec2 WindowSize() const { return {windowWidth_, windowHeight_}; }
    void ResizeWindow(int width, int height);

    // Whether the last frame was drawn and presented (false: it showed what the one before did).
    bool Presented() const { return presented_; }
    const ContentTarget& Target() const { return target_; }

    // The last drawn frame of the content area, RGBA8, row 0 at the bottom.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);
    // Writes the last frame as PNG; false (with a log line) when it cannot.
    bool SaveScreenshot(const std::string& path);

private:
    WindowPlatform(Runtime& runtime, const WindowOptions& options);
    bool Init(std::string& error);
    void HandleEvents();
    void UpdateLayout();
    void FitToScreen();
    void RenderPhase();
    void Pace();
    glm::vec2 ToScreen(glm::vec2 windowPoint) const;

    Runtime& runtime_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::function<void(long)> beforeFrame_;
    std::optional<glm::ivec2> screenOverride_;
    Runtime::HookId renderHook_ = 0;
    bool running_ = true;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    bool presented_ = false;
    glm::vec2 lastPointer_{0.f};
    int windowWidth_ = 0, windowHeight_ = 0;   // drawable pixels
    int pointWidth_ = 0, pointHeight_ = 0;      // window coordinates of events
    ContentRect content_;
    ContentTarget target_;
    std::uint64_t lastCounter_ = 0;
    FramePacer pacer_{0.0};
    std::uint64_t pacedAt_ = 0;   // the end of the last frame's wait
};

}  // namespace Engine
