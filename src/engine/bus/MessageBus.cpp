/*
 * Routes each message to the signal kept under its name, either inside Send or from a queue that
 * the runtime's bus phase empties. The hook captures this, so the destructor has to remove it.
 */
#include "engine/bus/MessageBus.h"

namespace Engine {

MessageBus::MessageBus(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddHook(FramePhase::Bus, [this] { DeliverPending(); });
}

MessageBus::~MessageBus() { runtime_.RemoveHook(hook_); }

size_t MessageBus::ListenerCount(const std::string& name) const {
    auto it = listeners_.find(name);
    return it == listeners_.end() ? 0 : it->second.Count();
}

void MessageBus::Deliver(Message& m) {
    auto it = listeners_.find(m.name);
    if (it != listeners_.end()) it->second.Fire(m);
}

bool MessageBus::Send(const std::string& name, MessageData data) {
    Message m{name, std::move(data), false};
    Deliver(m);
    return m.handled;
}

void MessageBus::SendNextUpdate(const std::string& name, MessageData data) {
    pending_.push_back(Message{name, std::move(data), false});
}

void MessageBus::ClearPending() { pending_.clear(); }

void MessageBus::DeliverPending() {
    // Swapped out first: a listener calling SendNextUpdate then appends to the emptied pending_,
    // not to the vector being looped over.
    std::vector<Message> now;
    now.swap(pending_);
    for (auto& m : now) Deliver(m);
}

}  // namespace Engine
