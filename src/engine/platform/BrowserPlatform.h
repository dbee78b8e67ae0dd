#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/ContentTarget.h"
#include "engine/platform/Letterbox.h"

namespace Engine {

class Renderer;

struct BrowserOptions {
    std::string canvas = "#canvas";
    float tallestAspect = 9.f / 21.f;   // portrait shapes the content fills edge to edge
    float widestAspect = 9.f / 16.f;    // wider pages (a turned phone, a desktop tab) get bars
    float maxPixelRatio = 2.f;          // finer than this costs fill rate and shows little
    bool fixedStep = false;             // every frame steps 1/60 s (timed runs)
};

// The game in a browser page: a WebGL2 context on the page's canvas, touches (several
// fingers), the mouse as finger 0 and Escape as the back key, and a frame per animation frame
// of the browser through Runtime::Tick. The content fills the canvas in portrait, follows
// resizes and turns at the device's pixel ratio, and reports the display's safe-area insets as
// the screen's safe area. It gives the device services their browser forms: vibration for the
// haptics, the page's notifications for due reminders, a new tab for web addresses, sound
// resumed on the first touch. A lost WebGL context holds the game still and a restored one
// gets new GPU objects for the same scene. Only the browser build has it.
class BrowserPlatform {
public:
    // Creates the context; on failure nullptr with a one-line reason for the player in error.
    static std::unique_ptr<BrowserPlatform> Open(Runtime& runtime, const BrowserOptions& options, std::string& error);
    // Shows the line on the page in place of the game (it cannot start).
    static void ShowError(const std::string& message);
    // Writes the data folder back to the browser's persistent storage; calls while a write
    // is under way are folded into one more after it.
    static void SyncStorage();
    ~BrowserPlatform();
    BrowserPlatform(const BrowserPlatform&) = delete;
    BrowserPlatform& operator=(const BrowserPlatform&) = delete;

    // One frame: follows the canvas's size, ticks the runtime (drawing in its render phase),
    // then calls afterFrame.
    void Frame();
    // Hands Frame to the browser's animation frames and returns; the page goes on calling it
    // until the game asks to quit.
    void Run(std::function<void()> afterFrame);
    // What the player sees now, shown read-only on the canvas ("data-scene").
    void SetPageStatus(const std::string& status) { SetPageData("data-scene", status); }
    // A read-only attribute of the canvas for the page ("data-..."), written when it changes.
    void SetPageData(const std::string& name, const std::string& value);

    // Milliseconds the last frame's tick took (the game's work and the GL calls of its drawing).
    double LastTickMs() const { return lastTickMs_; }

    Renderer& GetRenderer() { return *renderer_; }
    ContentRect Content() const { return content_; }

    // Event entry points of the page's callbacks (positions in CSS pixels of the canvas).
    void TouchChanged(int kind, long identifier, double cssX, double cssY);
    void MouseChanged(int kind, double cssX, double cssY, bool leftHeld);
    void BackPressed();
    void UserGesture();
    // The canvas lost its WebGL context: the game holds still until it is back.
    void ContextLost();
    // A new context: new GPU objects for the same scene, and the game goes on where it was.
    void ContextRestored();

private:
    BrowserPlatform(Runtime& runtime, const BrowserOptions& options);
    bool Init(std::string& error);
    bool MakeRenderer(std::string& error);
    void FollowCanvas();
    void UpdateLayout();
    void ListenToInput(bool on);
    void FollowBackKey();
    void InstallServices();
    glm::vec2 ToScreen(double cssX, double cssY) const;

    Runtime& runtime_;
    BrowserOptions options_;
    int context_ = 0;
    std::unique_ptr<Renderer> renderer_;
    ContentTarget target_;
    Runtime::HookId renderHook_ = 0;
    std::function<void()> afterFrame_;
    std::map<long, int> fingers_;   // touch identifier to raw finger index
    bool mouseDown_ = false;
    bool gestureSeen_ = false;
    bool contextLost_ = false;
    bool historyEntry_ = false;   // the page sits on its own history entry for the back button
    double cssWidth_ = 0.0, cssHeight_ = 0.0;
    int width_ = 0, height_ = 0;   // canvas pixels
    Insets insets_;                // canvas pixels
    ContentRect content_;
    double lastTime_ = 0.0;
    double lastTickMs_ = 0.0;
    double tickMsSum_ = 0.0;   // over the frames since data-frame-ms was last shown
    int tickCount_ = 0;
    std::map<std::string, std::string> pageData_;
};

}  // namespace Engine
