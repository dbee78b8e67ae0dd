/*
 * Runs frames and tears the engine down in a fixed order. Tick alternates the scene passes with
 * the hooks that services registered per phase, all sharing phase_ and the time values set at its
 * start. Hooks may add or remove hooks while they run, so removal only blanks an entry until the
 * frame ends.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

namespace Engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() { g_current = this; }

Runtime::~Runtime() {
    shuttingDown_ = true;
    g_current = this;
    scenes_.Clear();
    // The size is read again each round, so a hook added by a shutdown hook still runs.
    for (size_t i = 0; i < shutdownHooks_.size(); ++i) {
        auto fn = std::move(shutdownHooks_[i]);
        fn();
    }
    shutdownHooks_.clear();
    // Services go in reverse order of creation: later ones may use earlier ones.
    while (!services_.empty()) {
        // Out of the list before it is destroyed, so FindService no longer finds it from its own
        // destructor.
        auto last = std::move(services_.back());
        services_.pop_back();
        last.second.reset();
    }
    hooks_.clear();
    if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }
void Runtime::MakeCurrent() { g_current = this; }

Runtime::HookId Runtime::AddHook(FramePhase phase, std::function<void()> fn) {
    HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Runtime::RemoveHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Runtime::RunHooks(FramePhase phase) {
    phase_ = phase;
    // Hooks added during this pass wait for the phase's next run.
    const size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        // A copy also keeps the function alive if the hook removes itself.
        auto fn = hooks_[i].fn;  // the hook may add hooks
        fn();
    }
}

void Runtime::Tick(float dt) {
    g_current = this;
    inFrame_ = true;
    step_ = dt;
    // With dt 0.02 and a scale of 0.5, time advances by 0.01 while step_ stays 0.02.
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    ++frame_;
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Bus);
    phase_ = FramePhase::FirstFrame;
    scenes_.RunFirstFrame();
    RunHooks(FramePhase::FirstFrame);
    phase_ = FramePhase::Update;
    scenes_.RunUpdate();
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    phase_ = FramePhase::AfterUpdate;
    scenes_.RunAfterUpdate();
    RunHooks(FramePhase::AfterUpdate);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    phase_ = FramePhase::EndOfFrame;
    scenes_.RunEndOfFrame();
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
    inFrame_ = false;
}

}  // namespace Engine
