#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"

namespace Engine {

// The phases of one frame, in order.
enum class FramePhase { Input, Bus, FirstFrame, Update, Routines, Tweens, AfterUpdate, Render, EndOfFrame };

// Owns the scenes and the engine services and runs one frame per Tick.
// Services (bus, scheduler, tweens, ...) are created on first use with a
// constructor taking Runtime&, and hook themselves into the phases they need.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime whose frame is running, or the most recently created one.
    static Runtime* Current();
    void MakeCurrent();

    // One frame of dt seconds through every phase.
    void Tick(float dt);

    // This frame's step in seconds: the platform's step times the time scale.
    float DeltaTime() const { return deltaTime_; }
    // This frame's step as the platform gave it, whatever the time scale.
    float UnscaledDeltaTime() const { return step_; }
    double Time() const { return time_; }          // seconds stepped since start (scaled)
    // 0 holds everything that runs on time (waits, tweens, updates that step by DeltaTime)
    // while frames, input and the UI go on; 1 is real time.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    float TimeScale() const { return timeScale_; }
    long FrameCount() const { return frame_; }     // frames ticked (1 during the first)
    FramePhase Phase() const { return phase_; }
    bool InFrame() const { return inFrame_; }

    SceneManager& Scenes() { return scenes_; }
    Clock& GetClock() { return clock_; }
    InputSettings& GetInputSettings() { return input_; }
    PointerInput& Pointer() { return pointer_; }
    Screen& GetScreen() { return screen_; }

    template <class T> T& Service();
    template <class T> T* FindService() const;

    using HookId = int;
    HookId AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(HookId id);
    // Runs when the runtime closes, after the scenes are gone and before any service is
    // destroyed (the scheduler ends suspended coroutines there, while what they hold lives).
    void AddShutdownHook(std::function<void()> fn) { shutdownHooks_.push_back(std::move(fn)); }

    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    // True while the destructor tears the scenes and services down.
    bool ShuttingDown() const { return shuttingDown_; }

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    void RunHooks(FramePhase phase);

    SceneManager scenes_{*this};
    Clock clock_;
    InputSettings input_;
    PointerInput pointer_;
    Screen screen_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::vector<Hook> hooks_;
    std::vector<std::function<void()>> shutdownHooks_;
    HookId nextHook_ = 1;
    float step_ = 0.f;
    float deltaTime_ = 1.f / 60.f;
    float timeScale_ = 1.f;
    double time_ = 0.0;
    long frame_ = 0;
    FramePhase phase_ = FramePhase::Input;
    bool inFrame_ = false;
    bool quit_ = false;
    bool shuttingDown_ = false;
};

template <class T>
T* Runtime::FindService() const {
    for (auto& s : services_)
        if (s.first == std::type_index(typeid(T))) return static_cast<T*>(s.second.get());
    return nullptr;
}

template <class T>
T& Runtime::Service() {
    if (T* t = FindService<T>()) return *t;
    auto made = std::make_shared<T>(*this);
    T* raw = made.get();
    services_.emplace_back(std::type_index(typeid(T)), std::shared_ptr<void>(made, raw));
    return *raw;
}

}  // namespace Engine
