// Connection: the handle of one subscription, which ends it when destroyed.
#pragma once
#include <functional>
#include <memory>

namespace Engine {

// Ends its subscription when destroyed, reset or assigned over; safe when the source is gone
// first. The source hands it out; its owner keeps it as a member, so the subscription lives
// exactly as long as the owner.
class Connection {
public:
    Connection() = default;
    // slot expires when the source drops the subscription; end removes it from the source.
    Connection(std::weak_ptr<void> slot, std::function<void()> end) : slot_(std::move(slot)), end_(std::move(end)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept;
    Connection& operator=(Connection&& o) noexcept;
    ~Connection() { Reset(); }

    void Reset();
    bool Connected() const { return end_ && !slot_.expired(); }

private:
    std::weak_ptr<void> slot_;
    std::function<void()> end_;
};

}  // namespace Engine
