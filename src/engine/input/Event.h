#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Identifies one subscription; unsubscribing it removes exactly that handler.
using SubscriptionId = int;

// A list of handlers called in subscription order. Handlers may subscribe and
// unsubscribe (themselves or others) while it fires: a handler removed during a
// firing is not called later in it; one added during a firing hears the next one.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // owner, when given, bounds the handler's life: once it expires (a component's
    // LifeToken) the handler is dropped without being called.
    SubscriptionId Subscribe(Handler fn, std::weak_ptr<void> owner = {}) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->fn = std::move(fn);
        e->owned = !owner.expired();
        e->owner = std::move(owner);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    // Returns whether the subscription was still there.
    bool Unsubscribe(SubscriptionId id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->id != id) continue;
            entries_[i]->alive = false;
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    bool IsSubscribed(SubscriptionId id) const {
        for (auto& e : entries_)
            if (e->id == id) return true;
        return false;
    }

    size_t Count() const { return entries_.size(); }
    void Clear() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }

    void Fire(Args... args) {
        if (entries_.empty()) return;
        // The snapshot keeps each entry alive while its handler runs, even if it unsubscribes itself.
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->alive) continue;
            if (e->owned && e->owner.expired()) {
                Unsubscribe(e->id);
                continue;
            }
            e->fn(args...);
        }
    }

private:
    struct Entry {
        SubscriptionId id = 0;
        Handler fn;
        std::weak_ptr<void> owner;
        bool owned = false;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionId nextId_ = 1;
};

}  // namespace Engine
