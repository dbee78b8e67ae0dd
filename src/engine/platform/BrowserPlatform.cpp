/*
 * Drives the game from browser callbacks: Open builds a WebGL 2 context, a renderer and the input
 * handlers, and Run hands Frame to the page's animation frames. A Frame that is not held still
 * refits the canvas, ticks the runtime, whose render phase draws through the hook set in Init,
 * then matches the page's history entry to what the game wants from back. Touches and the mouse
 * feed one pointer and share its finger numbers, so the two never hold finger 0 together. The
 * callbacks carry a raw pointer to the platform, so it must outlive its frames; the destructor
 * stops those and the input before it frees the GL objects.
 */
#include "engine/platform/BrowserPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/fx/Haptics.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/BrowserPictureSaver.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/WebOpener.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

// The page's side of the platform, in BrowserPlatform.js.
extern "C" {
void kesto_read_insets(float* out);
void kesto_set_canvas_data(const char* canvas, const char* name, const char* value);
void kesto_vibrate(const int* pattern, int count);
int kesto_notify(const char* title, const char* text);  // 1 when shown
void kesto_ask_notifications();
int kesto_open_tab(const char* address);  // 1 when opened
void kesto_history_listen();
void kesto_history_push();
void kesto_history_drop();
int kesto_history_left();  // back presses since the last call
void kesto_resume_sound();
void kesto_sync_storage();
int kesto_page_holds();  // 1 while the page holds the game still
void kesto_graphics_lost(int lost);
void kesto_stop(const char* message);
}

namespace Engine {

namespace {

// Touch and mouse events are both reduced to these three. What is neither a start nor a move
// counts as kUp, a cancelled touch included, so its finger is let go.
enum EventKind { kDown = 0, kMove = 1, kUp = 2 };

// Vibration patterns (milliseconds on, off, on...) for the haptic presets.
std::vector<int> PatternOf(const std::string& preset) {
    if (preset == "Selection" || preset == "SoftImpact" || preset == "LightImpact") return {10};
    if (preset == "MediumImpact" || preset == "RigidImpact") return {20};
    if (preset == "HeavyImpact") return {35};
    if (preset == "Success") return {20, 60, 30};
    if (preset == "Warning") return {30, 60, 30};
    if (preset == "Failure") return {40, 50, 40, 50, 60};
    // A preset with no pattern above still gives one short pulse.
    return {15};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* p = static_cast<BrowserPlatform*>(user);
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? kDown : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove : kUp;
    // The list also carries touches that did not change: with two fingers down and one moving,
    // only the moving one may be passed on.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) p->TouchChanged(kind, t.identifier, t.targetX, t.targetY);
    }
    // Browsers count the end of a touch, not its start, as the user's act that allows sound, so
    // the gesture is reported here.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) p->UserGesture();
    return EM_TRUE;   // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* p = static_cast<BrowserPlatform*>(user);
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kDown : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMove : kUp;
    // Only the left button (0) presses and releases. A move goes through whatever its button field
    // says, since bit 0 of buttons tells whether the left one is held.
    if (e->button != 0 && kind != kMove) return EM_FALSE;
    p->MouseChanged(kind, e->targetX, e->targetY, (e->buttons & 1) != 0);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) p->UserGesture();
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto* p = static_cast<BrowserPlatform*>(user);
    p->UserGesture();
    // A held Escape sends keydown again and again; only the first counts, so one long press is one
    // back.
    if (std::string(e->key) == "Escape" && !e->repeat) {
        p->BackPressed();
        return EM_TRUE;
    }
    // Other keys stay with the browser, its own shortcuts included.
    return EM_FALSE;
}

void OnAnimationFrame(void* user) { static_cast<BrowserPlatform*>(user)->Frame(); }

EM_BOOL OnContextLost(int, const void*, void* user) {
    static_cast<BrowserPlatform*>(user)->ContextLost();
    return EM_TRUE;   // the browser may then give the context back
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    static_cast<BrowserPlatform*>(user)->ContextRestored();
    return EM_TRUE;
}

}  // namespace

void BrowserPlatform::ShowError(const std::string& message) {
    Log::Error(message);
    kesto_stop(message.c_str());
}

void BrowserPlatform::SyncStorage() { kesto_sync_storage(); }

std::unique_ptr<BrowserPlatform> BrowserPlatform::Open(Runtime& runtime, const BrowserOptions& options,
                                                       std::string& error) {
    // The constructor only stores its arguments. When Init fails partway the destructor runs on
    // what there is, which is why it tests the hook and the context before it touches them.
    std::unique_ptr<BrowserPlatform> p(new BrowserPlatform(runtime, options));
    if (!p->Init(error)) return nullptr;
    return p;
}

BrowserPlatform::BrowserPlatform(Runtime& runtime, const BrowserOptions& options)
    : runtime_(runtime), options_(options) {}

bool BrowserPlatform::Init(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The scene has its own depth buffer in the content target; the page only shows the copy.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    // ContentTarget blits into the canvas's own framebuffer, and GLES 3 refuses a blit into a
    // multisampled one.
    attrs.antialias = EM_FALSE;
    const char* canvas = options_.canvas.c_str();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attrs);
    // Handles are above zero; anything else is an error code. context_ then stays 0 and the
    // destructor skips the GL part.
    if (context <= 0) {
        error = "this browser cannot draw the game (it has no WebGL 2); try an up-to-date browser";
        return false;
    }
    context_ = static_cast<int>(context);
    if (!MakeRenderer(error)) return false;
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, OnContextRestored);
    // width_ and height_ start at 0 and the measured size is at least 1, so this first call always
    // lays the screen out, before a tick can draw.
    FollowCanvas();
    // The hook reads renderer_ through this at each draw, so a renderer made after a lost context
    // is used without a new hook.
    renderHook_ = runtime_.AddHook(FramePhase::Render, [this] { target_.Draw(*renderer_, content_, width_, height_); });

    ListenToInput(true);
    kesto_history_listen();
    InstallServices();
    lastTime_ = emscripten_get_now();
    Log::Debug("browser: " + std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
               std::to_string(width_) + "x" + std::to_string(height_));
    return true;
}

bool BrowserPlatform::MakeRenderer(std::string& error) {
    // GL objects belong to the context that is current when they are made, both at the start and
    // after a restore.
    emscripten_webgl_make_context_current(context_);
    try {
        renderer_ = std::make_unique<Renderer>(runtime_, "#version 300 es");
        // Each new renderer needs its UI source again, so it is set here and not once in Init.
        renderer_->SetUiSource([&rt = runtime_] { return UiSystem::DrawListOf(rt); });
    } catch (const std::exception& e) {
        error = std::string("renderer: ") + e.what();
        return false;
    }
    return true;
}

void BrowserPlatform::ContextLost() {
    // A second report of the same loss must not tell the page twice.
    if (contextLost_) return;
    contextLost_ = true;
    Log::Warning("browser: the graphics context was lost; the game waits for it");
    kesto_graphics_lost(1);
}

// Everything on the GPU went with the old context; the scene itself (the yarn laid, the
// painted cloth) is on our side, so new objects made from it show the same frame.
void BrowserPlatform::ContextRestored() {
    if (!contextLost_) return;
    renderer_->AbandonContext();
    renderer_.reset();
    // Forget, not Release: the old names died with their context, and deletes sent now would go to
    // the new one.
    target_.Forget();
    std::string error;
    // On failure contextLost_ stays set, so Frame goes on holding the game still.
    if (!MakeRenderer(error)) {
        ShowError("Kesto cannot draw again after the graphics came back (" + error + "); reload the page");
        return;
    }
    contextLost_ = false;
    Log::Info("browser: the graphics context is back");
    kesto_graphics_lost(0);
}

// Touches, the mouse and keys reach the handlers while on; off takes every handler away.
void BrowserPlatform::ListenToInput(bool on) {
    const char* canvas = options_.canvas.c_str();
    void* self = on ? this : nullptr;
    // A null function is how Emscripten takes a handler away.
    const auto touch = on ? OnTouch : nullptr;
    const auto mouse = on ? OnMouse : nullptr;
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(canvas, self, EM_TRUE, mouse);
    // Keys are heard on the window because a canvas gets them only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? OnKey : nullptr);
}

void BrowserPlatform::InstallServices() {
    // The handlers set here capture nothing, so they do not depend on the platform's lifetime. For
    // "Success" the page gets {20, 60, 30} and a count of 3.
    Haptics::Of(runtime_).SetDevice([](const std::string& preset) {
        const std::vector<int> pattern = PatternOf(preset);
        kesto_vibrate(pattern.data(), static_cast<int>(pattern.size()));
    });
    LocalNotifications::Of(runtime_).SetPresenter([](const LocalNotification& n, std::string& error) {
        if (kesto_notify(n.title.c_str(), n.text.c_str())) return true;
        error = "the page may not show notifications";
        return false;
    });
    PictureSaver::Install(runtime_, std::make_unique<BrowserPictureSaver>());
    WebOpener::Of(runtime_).SetHandler([](const std::string& address, std::string& error) {
        if (kesto_open_tab(address.c_str())) return true;
        error = "the browser refused to open a tab";
        return false;
    });
}

BrowserPlatform::~BrowserPlatform() {
    emscripten_cancel_main_loop();
    ListenToInput(false);
    if (renderHook_) runtime_.RemoveHook(renderHook_);
    if (context_ > 0) {
        // Deletes act on the current context, so ours is made current first. While it lives, the
        // renderer and the target must free their objects before it is destroyed, as
        // ContentTarget's own destructor frees nothing; once it is lost, they only drop the names.
        emscripten_webgl_make_context_current(context_);
        if (contextLost_ && renderer_) renderer_->AbandonContext();
        renderer_.reset();
        if (contextLost_) target_.Forget();
        else target_.Release();
        emscripten_webgl_destroy_context(context_);
    }
}

void BrowserPlatform::FollowCanvas() {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssW, &cssH);
    // A device ratio of 3 with a limit of 2 gives 2, so a canvas of 390 x 844 CSS pixels gets 780
    // x 1688 of its own. The limit must be at least 1, since clamp needs its bounds in order.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, static_cast<double>(options_.maxPixelRatio));
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // The CSS size is compared too, because ToScreen divides by it and it can change while the
    // rounded pixels do not: at ratio 2, widths 400 and 400.2 both give 800.
    if (w == width_ && h == height_ && cssW == cssWidth_ && cssH == cssHeight_) return;
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(options_.canvas.c_str(), w, h);
    // The insets change with a turn of the phone, which always resizes the canvas too.
    float css[4] = {0.f, 0.f, 0.f, 0.f};
    kesto_read_insets(css);
    const float scale = static_cast<float>(ratio);
    // The page gives insets in CSS pixels; an inset of 47 at ratio 2 is 94 canvas pixels.
    insets_ = {css[0] * scale, css[1] * scale, css[2] * scale, css[3] * scale};
    UpdateLayout();
}

void BrowserPlatform::UpdateLayout() {
    // The order matters: the screen takes its size from the content rectangle, and the safe area
    // is then worked out for that screen size.
    content_ = FitContent(width_, height_, options_.tallestAspect, options_.widestAspect);
    Screen& screen = runtime_.GetScreen();
    screen.Resize(std::max(1, content_.width), std::max(1, content_.height));
    SafeAreaInContent(content_, width_, height_, insets_, glm::vec2(screen.width, screen.height), screen.safeMin,
                      screen.safeMax);
}

glm::vec2 BrowserPlatform::ToScreen(double cssX, double cssY) const {
    // CSS pixels become canvas pixels first: with 780 over 390, x = 100 becomes 200. A canvas that
    // measures 0 uses a scale of 1 instead of dividing by zero.
    const glm::vec2 scale{cssWidth_ > 0.0 ? width_ / cssWidth_ : 1.0, cssHeight_ > 0.0 ? height_ / cssHeight_ : 1.0};
    const Screen& s = runtime_.GetScreen();
    return WindowToContent(content_, glm::vec2(static_cast<float>(cssX), static_cast<float>(cssY)) * scale, height_,
                           glm::vec2(s.width, s.height));
}

void BrowserPlatform::TouchChanged(int kind, long identifier, double cssX, double cssY) {
    PointerInput& pointer = runtime_.Pointer();
    const glm::vec2 p = ToScreen(cssX, cssY);
    auto it = fingers_.find(identifier);
    if (kind == kDown) {
        // A second start for an identifier already down would otherwise take another finger and
        // leave the first one pressed.
        if (it != fingers_.end()) return;
        // The lowest raw finger no other touch holds; the mouse's finger 0 is free while it is up.
        auto taken = [this](int finger) {
            if (mouseDown_ && finger == 0) return true;
            for (const auto& f : fingers_)
                if (f.second == finger) return true;
            return false;
        };
        // With touches on 0 and 1, lifting the first frees 0 for the next touch. While the mouse
        // is down the first touch gets 1.
        int finger = 0;
        while (taken(finger)) ++finger;
        fingers_[identifier] = finger;
        pointer.Down(p, finger);
    } else if (it != fingers_.end()) {
        // Only a touch seen going down gets here; moves and releases of unknown identifiers are
        // dropped.
        if (kind == kMove) {
            pointer.Move(p, it->second);
        } else {
            pointer.Up(p, it->second);
            // The entry goes last, since Up still reads the finger from it; from here the number
            // is free again.
            fingers_.erase(it);
        }
    }
}

void BrowserPlatform::MouseChanged(int kind, double cssX, double cssY, bool leftHeld) {
    PointerInput& pointer = runtime_.Pointer();
    const glm::vec2 p = ToScreen(cssX, cssY);
    if (kind == kDown) {
        if (mouseDown_) return;
        // The press is refused, not moved to another finger. mouseDown_ stays false, so the moves
        // and the release that follow are ignored as well.
        for (const auto& f : fingers_)
            if (f.second == 0) return;   // a touch holds finger 0
        mouseDown_ = true;
        pointer.Down(p);
    } else if (mouseDown_ && (kind == kUp || !leftHeld)) {
        // A button let go outside the page arrives as a move without it.
        mouseDown_ = false;
        pointer.Up(p);
    } else if (mouseDown_) {
        pointer.Move(p);
    }
}

// Escape and the browser's back button both end here. The message is only queued, so the game
// answers it in the next frame.
void BrowserPlatform::BackPressed() { BackKey::Press(runtime_); }

void BrowserPlatform::FollowBackKey() {
    // The count is read first whatever historyEntry_ says, so presses that were not ours are
    // cleared and not kept for a later popup. Several presses since the last frame act as one.
    if (kesto_history_left() > 0 && historyEntry_) {
        // The back press already took the page off our entry, so it is marked gone without a drop.
        historyEntry_ = false;
        BackPressed();
    }
    // After a press the popup is still open this frame; the entry comes back at once, and goes
    // when the popup has closed, so a back that changed nothing can be pressed again.
    const bool wanted = BackKey::Wanted(runtime_);
    if (wanted != historyEntry_) {
        if (wanted) kesto_history_push();
        else kesto_history_drop();
        historyEntry_ = wanted;
        kesto_set_canvas_data(options_.canvas.c_str(), "data-back", wanted ? "1" : "0");
    }
}

void BrowserPlatform::UserGesture() {
    // Sound is resumed at each gesture, but the notification question is settled by the first one:
    // it is asked only if the game has channels or entries by then.
    kesto_resume_sound();
    if (gestureSeen_) return;
    gestureSeen_ = true;
    const LocalNotifications* notes = runtime_.FindService<LocalNotifications>();
    if (notes && (!notes->Channels().empty() || !notes->Entries().empty())) kesto_ask_notifications();
}

void BrowserPlatform::SetPageData(const std::string& name, const std::string& value) {
    auto [it, added] = pageData_.try_emplace(name, value);
    // A new name is written even when its value is empty; after that an equal value costs no call
    // into the page.
    if (!added && it->second == value) return;
    it->second = value;
    kesto_set_canvas_data(options_.canvas.c_str(), name.c_str(), value.c_str());
}

void BrowserPlatform::Frame() {
    if (runtime_.QuitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    // Held still without graphics, with the phone turned or with the game in another tab: no
    // step, no drawing, and no lost time when it goes on.
    if (contextLost_ || kesto_page_holds()) {
        lastTime_ = now;
        return;
    }
    // The canvas is refitted before the tick, so the game's layout and the drawing in its render
    // phase see the same size.
    FollowCanvas();
    // A hidden tab gets no frames: coming back must not be one giant step.
    const float dt = options_.fixedStep ? 1.f / 60.f : std::clamp(static_cast<float>((now - lastTime_) / 1000.0), 0.f, 0.1f);
    lastTime_ = now;
    emscripten_webgl_make_context_current(context_);
    runtime_.Tick(dt);
    // This runs after the tick to see what the game wants now; a press found here is delivered by
    // the next tick.
    FollowBackKey();
    // Measured from the top of the frame, so the canvas and back key work counts too. GL calls are
    // timed as they are issued, not until the GPU is done.
    lastTickMs_ = emscripten_get_now() - now;
    tickMsSum_ += lastTickMs_;
    const char* canvas = options_.canvas.c_str();
    kesto_set_canvas_data(canvas, "data-frames", std::to_string(runtime_.FrameCount()).c_str());
    // The mean over each second's frames, for whoever watches the page's cost.
    if (++tickCount_ == 60) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", tickMsSum_ / tickCount_);
        kesto_set_canvas_data(canvas, "data-frame-ms", text);
        tickMsSum_ = 0.0;
        tickCount_ = 0;
    }
    if (afterFrame_) afterFrame_();
}

void BrowserPlatform::Run(std::function<void()> afterFrame) {
    afterFrame_ = std::move(afterFrame);
    // The time between Open and Run must not become part of the first step.
    lastTime_ = emscripten_get_now();
    // A rate of 0 means the browser's own animation frames. EM_FALSE makes this call return at
    // once, so the owner has to keep the platform alive afterwards.
    emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
}

}  // namespace Engine
