/*
 * Routes named messages to listeners, either inside Send or from a queue that the Bus frame hook
 * drains. Both paths end in Deliver, which walks a copy of the name's list, so listeners may add,
 * remove or send while it runs. The alive flag of each shared entry tells that copy about
 * removals.
 */
#include "engine/bus/MessageBus.h"

#include <algorithm>

namespace Engine {

Subscription& Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        Reset();
        bus_ = o.bus_;
        id_ = o.id_;
        o.bus_ = nullptr;
    }
    return *this;
}

void Subscription::Reset() {
    // The bus must outlive an active subscription, since this calls into it; once bus_ is null, a
    // second Reset does nothing.
    if (bus_) bus_->RemoveListener(id_);
    bus_ = nullptr;
}

MessageBus::MessageBus(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddHook(FramePhase::Bus, [this] { DeliverPending(); });
}

MessageBus::~MessageBus() { runtime_.RemoveHook(hook_); }

int MessageBus::AddListener(const std::string& name, Listener fn) {
    int id = nextId_++;
    listeners_[name].push_back(std::make_shared<Entry>(Entry{id, std::move(fn)}));
    return id;
}

void MessageBus::RemoveListener(int id) {
    for (auto& [name, list] : listeners_) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            // The entry is marked dead before the erase because a running Deliver may still hold
            // it in its snapshot.
            if ((*it)->id == id) {
                (*it)->alive = false;
                list.erase(it);
                return;
            }
        }
    }
}

size_t MessageBus::ListenerCount(const std::string& name) const {
    auto it = listeners_.find(name);
    return it == listeners_.end() ? 0 : it->second.size();
}

void MessageBus::Deliver(Message& m) {
    auto it = listeners_.find(m.name);
    if (it == listeners_.end()) return;
    auto snapshot = it->second;  // entries added now wait for the next message
    for (auto& e : snapshot) {
        if (!e->alive) continue;
        auto fn = e->fn;  // the listener may remove itself
        fn(m);
    }
}

bool MessageBus::Send(const std::string& name, MessageData data) {
    Message m{name, std::move(data), false};
    Deliver(m);
    return m.handled;
}

void MessageBus::SendNextUpdate(const std::string& name, MessageData data) {
    pending_.push_back(Message{name, std::move(data), false});
}

void MessageBus::ClearListeners() {
    for (auto& [name, list] : listeners_)
        for (auto& e : list) e->alive = false;
    listeners_.clear();
}

void MessageBus::ClearPending() { pending_.clear(); }

void MessageBus::DeliverPending() {
    std::vector<Message> now;
    // Swapping first sends anything a listener queues here into the emptied pending_, to wait for
    // the next call, so listeners answering each other cannot loop forever.
    now.swap(pending_);
    for (auto& m : now) Deliver(m);
}

}  // namespace Engine
