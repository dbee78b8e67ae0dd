#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Removes its handler from a UiSignal when destroyed or reset; safe when the signal is gone first.
class UiConnection {
public:
    UiConnection() = default;
    UiConnection(std::weak_ptr<void> owner, std::function<void()> remove)
        : owner_(std::move(owner)), remove_(std::move(remove)) {}
    UiConnection(UiConnection&&) noexcept = default;
    UiConnection& operator=(UiConnection&& o) noexcept {
        if (this != &o) {
            Reset();
            owner_ = std::move(o.owner_);
            remove_ = std::move(o.remove_);
        }
        return *this;
    }
    ~UiConnection() { Reset(); }
    void Reset() {
        if (remove_ && !owner_.expired()) remove_();
        remove_ = nullptr;
        owner_.reset();
    }
    bool Connected() const { return remove_ && !owner_.expired(); }

private:
    std::weak_ptr<void> owner_;
    std::function<void()> remove_;
};

// A list of handlers called in the order they were added. Handlers may add or remove
// handlers (themselves included) while it fires: a removed one is not called again, an
// added one first hears the next firing.
template <class... Args>
class UiSignal {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    UiSignal() = default;
    UiSignal(const UiSignal&) = delete;
    UiSignal& operator=(const UiSignal&) = delete;

    // Lives until RemoveListener(id), RemoveAllListeners() or the signal's end.
    HandlerId AddListener(Handler fn) {
        state_->entries.push_back({++state_->nextId, std::move(fn)});
        return state_->nextId;
    }
    // Lives until the returned connection is destroyed (or as AddListener's do).
    [[nodiscard]] UiConnection Listen(Handler fn) {
        HandlerId id = AddListener(std::move(fn));
        std::weak_ptr<State> weak = state_;
        return UiConnection(state_, [weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }
    void RemoveListener(HandlerId id) { state_->Remove(id); }
    void RemoveAllListeners() {
        for (auto& e : state_->entries) e.fn = nullptr;
        if (state_->firing == 0) state_->Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : state_->entries) n += e.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        auto keep = state_;   // a handler may destroy the signal's owner
        ++keep->firing;
        const size_t n = keep->entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!keep->entries[i].fn) continue;
            auto fn = keep->entries[i].fn;
            fn(args...);
        }
        if (--keep->firing == 0) keep->Compact();
    }

private:
    struct Entry {
        HandlerId id;
        Handler fn;
    };
    struct State {
        std::vector<Entry> entries;
        HandlerId nextId = 0;
        int firing = 0;
        void Remove(HandlerId id) {
            for (auto& e : entries)
                if (e.id == id) e.fn = nullptr;
            if (firing == 0) Compact();
        }
        void Compact() {
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.fn; }),
                          entries.end());
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Engine
