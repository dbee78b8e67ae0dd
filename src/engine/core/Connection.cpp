// Connection: ending, moving and replacing a subscription.
#include "engine/core/Connection.h"

#include <utility>

namespace Engine {

Connection::Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)), end_(std::move(o.end_)) {
    o.end_ = nullptr;
    o.slot_.reset();
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        Reset();
        slot_ = std::move(o.slot_);
        end_ = std::move(o.end_);
        o.end_ = nullptr;
        o.slot_.reset();
    }
    return *this;
}

void Connection::Reset() {
    // Taken out first: ending may run code that resets this connection again.
    auto end = std::move(end_);
    end_ = nullptr;
    const bool live = !slot_.expired();
    slot_.reset();
    if (end && live) end();
}

}  // namespace Engine
