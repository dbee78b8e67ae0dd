#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace Engine {

// Thrown at the await of a task that was stopped because its owner went away.
struct TaskCancelled : std::runtime_error {
    TaskCancelled() : std::runtime_error("task cancelled") {}
};

namespace detail {

struct TaskState {
    virtual ~TaskState() = default;
    bool done = false;
    bool cancelled = false;
    bool awaited = false;
    bool handleAlive = true;
    bool reported = false;
    std::exception_ptr error;
    std::weak_ptr<void> owner;        // expires with the owning component (or its enable, for routines)
    bool hasOwner = false;
    co::coroutine_handle<> frame;      // while the coroutine is suspended
    co::coroutine_handle<> continuation;
    std::shared_ptr<TaskState> continuationState;

    bool OwnerGone() const { return hasOwner && owner.expired(); }
    void SetOwner(std::weak_ptr<void> token) {
        owner = std::move(token);
        hasOwner = true;
    }
    void Complete();      // marks done and hands the continuation to the scheduler
    void ReportIfLost();  // logs an error nobody will receive
};

template <class T>
struct ValueState : TaskState {
    std::optional<T> value;
};
template <>
struct ValueState<void> : TaskState {};

// Shared by every promise: creates the state and finds the owning component among
// the coroutine's parameters (for a member coroutine, the object itself comes first).
template <class State>
struct PromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();

    PromiseBase() = default;
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) {
        using F = std::remove_cv_t<std::remove_reference_t<First>>;
        if constexpr (std::is_base_of_v<Component, F>) BindOwner(static_cast<const Component&>(first));
    }
    virtual ~PromiseBase() = default;
    virtual void BindOwner(const Component& c) { state->SetOwner(c.LifeToken()); }

    co::suspend_never initial_suspend() noexcept { return {}; }
    co::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        state->error = std::current_exception();
        state->Complete();
    }
};

template <class T>
struct TaskPromise : PromiseBase<ValueState<T>> {
    TaskPromise() = default;
    template <class First, class... Rest>
    explicit TaskPromise(First& first, Rest&... rest) : PromiseBase<ValueState<T>>(first, rest...) {}
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
        this->state->Complete();
    }
};
template <>
struct TaskPromise<void> : PromiseBase<ValueState<void>> {
    TaskPromise() = default;
    template <class First, class... Rest>
    explicit TaskPromise(First& first, Rest&... rest) : PromiseBase<ValueState<void>>(first, rest...) {}
    void return_void() { this->state->Complete(); }
};

}  // namespace detail

// An awaitable routine: runs at once up to its first wait; can be awaited (its
// result or error arrives at the await) or left running. A task started by a
// component's member coroutine ends, without resuming, when that component is destroyed.
template <class T = void>
class [[nodiscard]] Task {
public:
    using State = detail::ValueState<T>;

    struct promise_type : detail::TaskPromise<T> {
        promise_type() = default;
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&... rest) : detail::TaskPromise<T>(first, rest...) {}
        Task get_return_object() { return Task(this->state); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Task(Task&& o) noexcept : state_(std::move(o.state_)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            state_ = std::move(o.state_);
        }
        return *this;
    }
    ~Task() { Release(); }

    bool Valid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsCancelled() const { return state_ && state_->cancelled; }
    bool Failed() const { return state_ && state_->error != nullptr; }
    // The result of a finished task (rethrows its error).
    decltype(auto) Result() {
        Check();
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }
    // Ties the remaining waits of this task to a component.
    Task&& OwnedBy(const Component& c) && {
        if (state_) state_->SetOwner(c.LifeToken());
        return std::move(*this);
    }

    auto operator co_await() && { return Awaiter{state_}; }
    auto operator co_await() & { return Awaiter{state_}; }

private:
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return !state || state->done; }
        template <class P>
        void await_suspend(co::coroutine_handle<P> h) {
            auto& parent = h.promise().state;
            state->awaited = true;
            state->continuation = h;
            state->continuationState = parent;
            if (!state->hasOwner && parent->hasOwner) state->SetOwner(parent->owner);
        }
        decltype(auto) await_resume() {
            if (!state) throw std::logic_error("awaiting an empty task");
            state->awaited = true;
            if (state->cancelled) throw TaskCancelled();
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return std::move(*state->value);
        }
    };

    void Check() {
        if (!state_ || !state_->done) throw std::logic_error("task not finished");
        state_->awaited = true;
        if (state_->cancelled) throw TaskCancelled();
        if (state_->error) std::rethrow_exception(state_->error);
    }
    void Release() {
        if (!state_) return;
        state_->handleAlive = false;
        if (state_->done) state_->ReportIfLost();
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

// A frame-stepped routine: like a task, but it also stops when its component is
// disabled or its object deactivated.
class [[nodiscard]] Routine {
public:
    using State = detail::ValueState<void>;
    struct promise_type : detail::PromiseBase<State> {
        promise_type() = default;
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&...) {
            using F = std::remove_cv_t<std::remove_reference_t<First>>;
            if constexpr (std::is_base_of_v<Component, F>) BindOwner(static_cast<const Component&>(first));
        }
        void BindOwner(const Component& c) override { state->SetOwner(c.RoutineToken()); }
        Routine get_return_object() { return Routine(state); }
        void return_void() { state->Complete(); }
    };

    Routine() = default;
    explicit Routine(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;
    ~Routine() {
        if (state_) {
            state_->handleAlive = false;
            if (state_->done) state_->ReportIfLost();
        }
    }

    bool IsDone() const { return state_ && state_->done; }
    bool IsRunning() const { return state_ && !state_->done; }
    Routine&& StoppedBy(const Component& c) && {
        if (state_) state_->SetOwner(c.RoutineToken());
        return std::move(*this);
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine
