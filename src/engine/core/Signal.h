// Signal: a list of handlers, each held by the Connection its Listen hands out.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace Engine {

// Handlers called in the order they began listening. Handlers may start or end listeners
// (themselves and others) while it fires: one ended during a firing is not called later in
// it; one started during a firing first hears the next one. A handler may destroy the signal.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The handler hears the signal while the connection is held and, when life is given (a
    // component's LifeToken), until life expires: then it is dropped without being called.
    [[nodiscard]] Connection Listen(Handler fn, std::weak_ptr<void> life = {}) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slot->bound = !life.expired();
        slot->life = std::move(life);
        state_->slots.push_back(slot);
        std::weak_ptr<State> state = state_;
        std::weak_ptr<Slot> weak = slot;
        return Connection(slot, [state, weak] {
            auto s = state.lock();
            auto sl = weak.lock();
            if (s && sl) s->Drop(*sl);
        });
    }

    // The handlers that would hear the next firing.
    size_t Count() const {
        size_t n = 0;
        for (auto& s : state_->slots) n += s->Live() ? 1 : 0;
        return n;
    }

    void Fire(Args... args) {
        if (state_->slots.empty()) return;
        std::shared_ptr<State> keep = state_;   // a handler may destroy the signal's owner
        Firing firing(*keep);
        const size_t n = keep->slots.size();
        for (size_t i = 0; i < n; ++i) {
            // Slots leave the list only when no firing runs, so this one outlives its call.
            Slot* slot = keep->slots[i].get();
            if (!slot->Live()) {
                slot->alive = false;
                continue;
            }
            slot->fn(args...);
        }
    }

private:
    struct Slot {
        Handler fn;
        std::weak_ptr<void> life;
        bool bound = false;
        bool alive = true;
        bool Live() const { return alive && !(bound && life.expired()); }
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int firing = 0;
        void Drop(Slot& slot) {
            slot.alive = false;
            if (firing == 0) Compact();
        }
        void Compact() {
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return !s->Live(); }), slots.end());
        }
    };
    // Dead slots leave once the outermost firing ends, also when a handler throws.
    struct Firing {
        State& state;
        explicit Firing(State& s) : state(s) { ++state.firing; }
        ~Firing() {
            if (--state.firing == 0) state.Compact();
        }
        Firing(const Firing&) = delete;
        Firing& operator=(const Firing&) = delete;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Engine
