/*
 * Parks suspended coroutines and resumes them from two runtime hooks, one in the routines phase
 * and one at the end of the frame. Suspend files each wait in one of two lists, the hooks take out
 * those that are due, and a finished task queues its awaiter through Ready. A single loop empties
 * that queue, and draining_ keeps resumed code from starting a nested one. Cancelling destroys a
 * frame and walks up to the frames that await it.
 */
#include "engine/async/Scheduler.h"

#include "engine/core/Log.h"

namespace Engine {

namespace detail {

void TaskState::Complete() {
    done = true;
    frame = {};
    if (continuation) {
        // Ready may resume the awaiter at once, so the links are moved out and cleared before the
        // call.
        auto h = continuation;
        auto s = std::move(continuationState);
        continuation = {};
        Scheduler::Current().Ready(h, std::move(s));
    } else if (!handleAlive) {
        // With no awaiter and no handle left, nothing else can pick up the error.
        ReportIfLost();
    }
}

void TaskState::ReportIfLost() {
    if (!error || awaited || reported) return;
    reported = true;
    // Rethrowing gives access to the message of the stored exception.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in a task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled error in a task");
    }
}

}  // namespace detail

Scheduler::Scheduler(Runtime& runtime) : runtime_(runtime) {
    routinesHook_ = runtime_.AddHook(FramePhase::Routines, [this] { RunRoutines(); });
    endHook_ = runtime_.AddHook(FramePhase::EndOfFrame, [this] { RunEndOfFrame(); });
    runtime_.AddShutdownHook([this] { CancelAll(); });
}

Scheduler::~Scheduler() {
    runtime_.RemoveHook(routinesHook_);
    runtime_.RemoveHook(endHook_);
    CancelAll();
}

void Scheduler::CancelAll() {
    // Set first: Ready then only queues, and Cancel destroys awaiters even if their owners still
    // live.
    closing_ = true;
    // Destroy every suspended frame, then the frames waiting on them.
    auto all = std::move(waits_);
    waits_.clear();
    for (auto& w : endOfFrame_) all.push_back(std::move(w));
    endOfFrame_.clear();
    // Queued awaiters are wrapped as waits so that one loop cancels them all; the kind and times
    // are fillers.
    for (auto& r : ready_) all.push_back({r.first, r.second, WaitKind::NextFrame, 0, 0, 0, nullptr});
    ready_.clear();
    for (auto& w : all) Cancel(w.h, w.state);
}

Scheduler& Scheduler::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("no runtime for the scheduler");
    return rt->Service<Scheduler>();
}

void Scheduler::Suspend(co::coroutine_handle<> h, std::shared_ptr<detail::TaskState> state, WaitKind kind,
                        double seconds, std::function<bool()> until) {
    state->frame = h;
    Wait w{h, std::move(state), kind, runtime_.Time(), seconds, runtime_.FrameCount(), std::move(until)};
    if (kind == WaitKind::EndOfFrame) {
        // Asked during the end of the frame (or outside a frame): the next frame's end.
        if (!runtime_.InFrame() || runtime_.Phase() == FramePhase::EndOfFrame) w.frame = runtime_.FrameCount() + 1;
        endOfFrame_.push_back(std::move(w));
    } else {
        waits_.push_back(std::move(w));
    }
}

void Scheduler::Ready(co::coroutine_handle<> h, std::shared_ptr<detail::TaskState> state) {
    ready_.emplace_back(h, std::move(state));
    if (!draining_ && !closing_) DrainReady();
}

void Scheduler::Cancel(co::coroutine_handle<> h, const std::shared_ptr<detail::TaskState>& state) {
    // Stop this frame and walk up the awaiters: an awaiter whose owner is gone stops
    // too; one that still lives receives TaskCancelled at its await.
    auto s = state;
    auto handle = h;
    while (s) {
        s->cancelled = true;
        s->done = true;
        s->frame = {};
        auto next = s->continuation;
        auto nextState = std::move(s->continuationState);
        s->continuation = {};
        // The state is already marked done and its links are cut, so destructors that run here
        // find a finished task.
        if (handle) handle.destroy();
        if (!next) break;
        if (!closing_ && nextState && !nextState->OwnerGone()) {
            // Only queued here; outside shutdown, the callers drain the queue after cancelling.
            ready_.emplace_back(next, std::move(nextState));
            break;
        }
        handle = next;
        s = std::move(nextState);
    }
}

void Scheduler::Resume(co::coroutine_handle<> h, const std::shared_ptr<detail::TaskState>& state) {
    if (state && state->OwnerGone()) {
        Cancel(h, state);
        return;
    }
    // Cleared before resuming, because the coroutine may suspend again and store a new handle.
    if (state) state->frame = {};
    h.resume();
}

void Scheduler::DrainReady() {
    draining_ = true;
    while (!ready_.empty()) {
        // Taken out of the queue before resuming, since resumed code can append to the vector and
        // move its elements.
        auto item = std::move(ready_.front());
        ready_.erase(ready_.begin());
        Resume(item.first, item.second);
    }
    draining_ = false;
}

void Scheduler::RunRoutines() {
    std::vector<Wait> now;
    // Waits begun by resumed code land in the emptied list, so they are not examined until the
    // next run and cannot disturb this loop.
    now.swap(waits_);
    const double t = runtime_.Time();
    const long frame = runtime_.FrameCount();
    for (size_t i = 0; i < now.size(); ++i) {
        Wait& w = now[i];
        if (w.state->OwnerGone()) {
            Cancel(w.h, w.state);
            DrainReady();
            continue;
        }
        bool due = false;
        switch (w.kind) {
            // The tolerance absorbs rounding in summed frame times: a 0.5 second wait is due once
            // 0.4999 have passed.
            case WaitKind::Seconds: due = t - w.start >= w.seconds - 1e-4; break;
            // A wait begun in frame 7 is due from frame 8.
            case WaitKind::NextFrame: due = frame > w.frame; break;
            case WaitKind::Until: due = w.until && w.until(); break;
            case WaitKind::EndOfFrame: break;
        }
        if (!due) {
            waits_.push_back(std::move(w));
            continue;
        }
        // Set before resuming, so a task that finishes inside only queues its awaiter; DrainReady
        // then runs it and clears the flag.
        draining_ = true;
        Resume(w.h, w.state);
        DrainReady();
    }
}

void Scheduler::RunEndOfFrame() {
    std::vector<Wait> now;
    now.swap(endOfFrame_);
    const long frame = runtime_.FrameCount();
    for (auto& w : now) {
        // A wait begun while frame 7 was ending is stamped 8 and is held back until then.
        if (w.frame > frame) {
            endOfFrame_.push_back(std::move(w));
            continue;
        }
        draining_ = true;
        Resume(w.h, w.state);
        DrainReady();
    }
}

}  // namespace Engine
