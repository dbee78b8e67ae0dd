/*
 * Runs the game in an SDL window with an OpenGL context. Set-up builds the window, the context and
 * the renderer in that order, then hooks drawing into the runtime's render phase, so a frame's
 * tick draws through that hook and the swap follows only if something was drawn. Window size,
 * content area and runtime screen are recomputed together whenever the size changes, and input
 * points are converted with those same values. Mouse and touch share one pointer, with two flags
 * deciding which of them holds it.
 */
#include "engine/platform/WindowPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/assets/PngEncoder.h"
#include "engine/core/Log.h"
#include "engine/input/InputActivity.h"
#include "engine/platform/BackKey.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// When Init fails, the half-built object is destroyed on return and its destructor releases
// whatever had been created, so Init can leave at any step without cleaning up itself.
std::unique_ptr<WindowPlatform> WindowPlatform::Open(Runtime& runtime, const WindowOptions& options,
                                                     std::string& error) {
    std::unique_ptr<WindowPlatform> p(new WindowPlatform(runtime, options));
    if (!p->Init(error)) return nullptr;
    return p;
}

void WindowPlatform::ShowError(const std::string& title, const std::string& message) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts like a missing one. With neither display named there is nowhere to
    // show a box, so the caller should also report the error elsewhere.
    if (offscreen || ((!display || !*display) && (!wayland || !*wayland))) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
        std::fprintf(stderr, "kesto: no dialog could be shown (%s)\n", SDL_GetError());
}

WindowPlatform::WindowPlatform(Runtime& runtime, const WindowOptions& options) : runtime_(runtime), options_(options) {}

namespace {
// A variable that exists but is empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool WindowPlatform::Init(std::string& error) {
    // SDL would quietly fall back to an invisible window; a player must be told instead.
    // Tests ask for the offscreen driver by name.
    const bool driverChosen = Set("SDL_VIDEODRIVER");
    if (!driverChosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = "no display found (DISPLAY is not set); run with --headless, or set SDL_VIDEODRIVER=offscreen";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The second check for an invisible driver: a display variable may be set while the display
    // itself cannot be used, and then SDL's own choice shows it.
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display found (only SDL's " + driver + " video driver works here); run with --headless";
        return false;
    }
    // Touch and mouse are handled separately in HandleEvents, so SDL must not turn one into the
    // other; a tap would otherwise arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // These attributes take effect when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    // Done before the first UpdateLayout, so the layout starts from the fitted size.
    FitToScreen();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // The swap interval belongs to the current context, which is why it follows
    // SDL_GL_MakeCurrent.
    if (options_.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Debug("window: vsync not available");
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);
    // A fixed-step run (scripted checks, screenshots) goes as fast as it can.
    if (options_.vsync && !options_.fixedStep) {
        SDL_DisplayMode mode{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        // An unknown refresh rate is taken as 60. A 144 Hz display gives the pacer a period of
        // 1/144 s; without vsync or with a fixed step the pacer keeps its initial period of 0.
        const int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        pacer_ = FramePacer(1.0 / hz);
    }
    try {
        renderer_ = std::make_unique<Renderer>(runtime_, "#version 330 core");
        renderer_->SetUiSource([&rt = runtime_] { return UiSystem::DrawListOf(rt); });
    } catch (const std::exception& e) {
        // The renderer reports failure by throwing; here it becomes an error text like the other
        // set-up failures.
        error = std::string("renderer: ") + e.what();
        return false;
    }
    UpdateLayout();
    // Added once the renderer exists, because RenderPhase dereferences it without a check.
    renderHook_ = runtime_.AddHook(FramePhase::Render, [this] { RenderPhase(); });
    // The clock starts after set-up, so the first measured step leaves out the time spent opening
    // the window.
    lastCounter_ = SDL_GetPerformanceCounter();
    Log::Debug(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              std::to_string(windowWidth_) + "x" + std::to_string(windowHeight_));
    return true;
}

// The usable area leaves out the desktop's panels; the window's own frame (title bar)
// is only known once the window exists, and not at all without a window manager. Without a
// size asked for, the window takes all of the usable height in the content's aspect; a size
// asked for is kept unless it would spill over, then shrunk to fit in its own aspect.
void WindowPlatform::FitToScreen() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // Frame not reported (yet): leave room for a usual title bar rather than spill over.
    if (top == 0) top = usable.h / 24;
    // With a usable area of 1920x1080 and no frame reported, 1080 / 24 = 45 is kept for the title
    // bar and the room is 1920x1035.
    const glm::ivec2 room{usable.w - left - right, usable.h - top - bottom};
    glm::ivec2 size;
    if (options_.fitScreen) {
        size = FitWindow(room, options_.contentAspect);
    } else {
        // Without a real screen (the offscreen driver of tests and screenshots) nothing can
        // spill over: an asked size stands.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") return;
        const glm::ivec2 asked{options_.width, options_.height};
        size = FitAskedWindow(asked, room);
        // An asked size that fits keeps the centred position given at creation; a result without a
        // width changes nothing.
        if (size == asked || size.x <= 0) return;
        Log::Info("window: " + std::to_string(asked.x) + "x" + std::to_string(asked.y) + " does not fit the screen (" +
                  std::to_string(room.x) + "x" + std::to_string(room.y) + " usable); opened at " +
                  std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    if (size.x <= 0 || size.y <= 0) return;
    SDL_SetWindowSize(window_, size.x, size.y);
    // Centred across the usable area and placed below the title bar: a width of 580 in 1920 usable
    // pixels starts (1920 - 580) / 2 = 670 from its left edge.
    SDL_SetWindowPosition(window_, usable.x + (usable.w - size.x) / 2, usable.y + top);
}

// The order matters: the hook goes first so that no later tick calls into this object, then the
// renderer and target free their GL objects while the context is current, then the context goes,
// and the window last.
WindowPlatform::~WindowPlatform() {
    if (renderHook_) runtime_.RemoveHook(renderHook_);
    if (context_) {
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
        renderer_.reset();
        target_.Release();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Pins just the size the game sees; the content area still follows the window. UpdateLayout
// applies the change at once.
void WindowPlatform::SetScreenOverride(std::optional<glm::ivec2> size) {
    screenOverride_ = size;
    UpdateLayout();
}

// The layout is refreshed here rather than on the size event, so callers see the new measurements
// without running a frame first.
void WindowPlatform::ResizeWindow(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    UpdateLayout();
}

// Reads the window's size in both units, recomputes the content area and gives the runtime its
// screen size. The target is invalidated because its last drawing belongs to the old layout. A
// content area that shrinks to nothing still gives the game a screen of at least 1x1.
void WindowPlatform::UpdateLayout() {
    SDL_GL_GetDrawableSize(window_, &windowWidth_, &windowHeight_);
    SDL_GetWindowSize(window_, &pointWidth_, &pointHeight_);
    content_ = Letterbox(windowWidth_, windowHeight_, options_.contentAspect);
    target_.Invalidate();
    // The game sees the content area as its screen; the safe area is all of it on the desktop.
    if (screenOverride_) runtime_.GetScreen().Resize(screenOverride_->x, screenOverride_->y);
    else runtime_.GetScreen().Resize(std::max(1, content_.width), std::max(1, content_.height));
}

// A window 540 points wide with 1080 drawable pixels has a scale of 2, so x = 100 becomes 200
// before the content mapping. A zero point size uses 1 instead of dividing by zero. The screen
// size comes from the runtime, so a pinned size is respected too.
glm::vec2 WindowPlatform::ToScreen(glm::vec2 windowPoint) const {
    // Events come in window coordinates, which differ from drawable pixels on high-DPI screens.
    const glm::vec2 scale{pointWidth_ > 0 ? static_cast<float>(windowWidth_) / pointWidth_ : 1.f,
                          pointHeight_ > 0 ? static_cast<float>(windowHeight_) / pointHeight_ : 1.f};
    const Screen& s = runtime_.GetScreen();
    return WindowToContent(content_, windowPoint * scale, windowHeight_, glm::vec2(s.width, s.height));
}

// Empties the whole event queue, even after a quit event; Frame checks running_ afterwards.
void WindowPlatform::HandleEvents() {
    SDL_Event e;
    PointerInput& pointer = runtime_.Pointer();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: running_ = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateLayout();
                // The window's pixels may be gone: the next frame is drawn even if nothing moved.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    target_.Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
                break;
            case SDL_KEYDOWN:
                // Each key press counts as activity, repeats included, but holding Escape or the
                // back key sends just one back press.
                InputActivity::Of(runtime_).Note();
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                    BackKey::Press(runtime_);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A mouse press is ignored while a finger holds the pointer, and so are mouse
                // events that SDL made from touches.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
                mouseDown_ = true;
                lastPointer_ = ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                pointer.Down(lastPointer_);
                break;
            case SDL_MOUSEWHEEL: InputActivity::Of(runtime_).Note(); break;
            case SDL_MOUSEMOTION:
                // A mouse moving over the window is a player there, button or not.
                InputActivity::Of(runtime_).Note();
                // The pointer hears of mouse movement during a drag, not while hovering.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                lastPointer_ = ToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                pointer.Move(lastPointer_);
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only if its press was accepted; one whose press was ignored
                // during a touch must not end that touch.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                lastPointer_ = ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                pointer.Up(lastPointer_);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch coordinates are normalised over the window.
                const glm::vec2 p = ToScreen({e.tfinger.x * pointWidth_, e.tfinger.y * pointHeight_});
                // A touch cannot begin while a finger or the mouse button already holds the
                // pointer. Motion and release events are passed on only after an accepted touch.
                if (e.type == SDL_FINGERDOWN && !fingerDown_ && !mouseDown_) {
                    fingerDown_ = true;
                    pointer.Down(p);
                } else if (e.type == SDL_FINGERMOTION && fingerDown_) {
                    pointer.Move(p);
                } else if (e.type == SDL_FINGERUP && fingerDown_) {
                    fingerDown_ = false;
                    pointer.Up(p);
                }
                lastPointer_ = p;
                break;
            }
            default: break;
        }
    }
}

// Called by the render hook inside Runtime::Tick; the result tells Frame whether there is
// something to swap.
void WindowPlatform::RenderPhase() { presented_ = target_.Draw(*renderer_, content_, windowWidth_, windowHeight_); }

bool WindowPlatform::Frame() {
    if (!Running()) return false;
    // Gets the current count plus one, so 1 while the runtime's count is still 0. Running ahead of
    // HandleEvents lets input queued here take effect in this same frame.
    if (beforeFrame_) beforeFrame_(runtime_.FrameCount() + 1);
    HandleEvents();
    // Closing the window skips the tick. A quit requested from the runtime after the check at the
    // top still gets this frame's tick.
    if (!running_) return false;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // A stall (dragging the window, a breakpoint) must not become one huge step.
    dt = options_.fixedStep ? kFixedStep : std::clamp(dt, 0.f, 0.1f);
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Cleared before the tick, so a tick in which the render hook does not run swaps nothing.
    presented_ = false;
    runtime_.Tick(dt);
    // A frame equal to the last one is not drawn, and the window keeps showing that one.
    if (presented_) SDL_GL_SwapWindow(window_);
    // Comes after the swap, so time spent waiting for vsync counts as part of the frame.
    Pace();
    // Asked again because the game may have requested to quit during the tick.
    return Running();
}

// Measures from the end of the previous wait to now, which covers events, tick and swap, and
// sleeps for as long as the pacer asks. The first frame has no earlier mark and is reported as
// exactly one period long.
void WindowPlatform::Pace() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double took = pacedAt_ ? static_cast<double>(now - pacedAt_) / SDL_GetPerformanceFrequency() : pacer_.Period();
    // Read before WaitAfter, which may change it; comparing the two logs the moment capping starts
    // instead of every frame.
    const bool capping = pacer_.Capping();
    const double wait = pacer_.WaitAfter(took, presented_);
    if (pacer_.Capping() && !capping)
        Log::Debug("window: vsync does not hold the frames; they are kept to " +
                   std::to_string(static_cast<int>(std::lround(1.0 / pacer_.Period()))) + " a second");
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Taken after the sleep, so the wait is not counted as work of the next frame.
    pacedAt_ = SDL_GetPerformanceCounter();
}

std::vector<std::uint8_t> WindowPlatform::ReadPixels(int& width, int& height) {
    return target_.ReadPixels(width, height);
}

bool WindowPlatform::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = ReadPixels(w, h);
    // Both sizes start at 0 and are still 0 when the target has no drawn frame to give.
    if (w == 0 || h == 0) {
        Log::Error("screenshot: nothing has been drawn yet");
        return false;
    }
    const std::vector<std::uint8_t> png = PngEncoder::Encode(px.data(), w, h);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a late write failure, such as a full disk, shows in
    // the stream's state checked next. The path was already opened and truncated by then, so a
    // failure can leave an empty or partial file.
    file.close();
    if (png.empty() || !file) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace Engine
