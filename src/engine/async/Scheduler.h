#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Runtime.h"

namespace Engine {

// Resumes suspended tasks and routines in the routines phase (seconds, next frame,
// until) and at the end of the frame. Continuations of finished tasks are resumed
// from its queue, never by nested transfer, so chains of awaits use no stack.
class Scheduler {
public:
    explicit Scheduler(Runtime& runtime);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the current runtime.
    static Scheduler& Current();

    enum class WaitKind { Seconds, NextFrame, EndOfFrame, Until };
    void Suspend(co::coroutine_handle<> h, std::shared_ptr<detail::TaskState> state, WaitKind kind,
                 double seconds = 0.0, std::function<bool()> until = nullptr);
    void Ready(co::coroutine_handle<> h, std::shared_ptr<detail::TaskState> state);

    size_t PendingCount() const { return waits_.size() + endOfFrame_.size(); }

    void RunRoutines();
    void RunEndOfFrame();

private:
    struct Wait {
        co::coroutine_handle<> h;
        std::shared_ptr<detail::TaskState> state;
        WaitKind kind;
        double start;
        double seconds;
        long frame;
        std::function<bool()> until;
    };
    void Resume(co::coroutine_handle<> h, const std::shared_ptr<detail::TaskState>& state);
    void Cancel(co::coroutine_handle<> h, const std::shared_ptr<detail::TaskState>& state);
    void DrainReady();
    void CancelAll();  // at shutdown

    Runtime& runtime_;
    std::vector<Wait> waits_;
    std::vector<Wait> endOfFrame_;
    std::vector<std::pair<co::coroutine_handle<>, std::shared_ptr<detail::TaskState>>> ready_;
    Runtime::HookId routinesHook_, endHook_;
    bool draining_ = false;
    bool closing_ = false;
};

// ---- waits: co_await Seconds(1.5); co_await NextFrame(); ... ----

namespace detail {
struct WaitAwaiter {
    Scheduler::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }  // a wait never completes synchronously
    template <class P>
    void await_suspend(co::coroutine_handle<P> h) {
        Scheduler::Current().Suspend(h, h.promise().state, kind, seconds, std::move(until));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first routines phase at which the time stepped since the wait began reaches s.
inline detail::WaitAwaiter Seconds(double s) { return {Scheduler::WaitKind::Seconds, s, nullptr}; }
// Resumes in the routines phase of the next frame.
inline detail::WaitAwaiter NextFrame() { return {Scheduler::WaitKind::NextFrame, 0.0, nullptr}; }
// Resumes at the end of this frame (of the next one when already there).
inline detail::WaitAwaiter EndOfFrame() { return {Scheduler::WaitKind::EndOfFrame, 0.0, nullptr}; }
// Resumes in the first routines phase at which the predicate holds.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {Scheduler::WaitKind::Until, 0.0, std::move(predicate)};
}

}  // namespace Engine
