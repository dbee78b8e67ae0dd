#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Runtime.h"
#include "engine/core/Signal.h"

namespace Engine {

// A message: a name, optional data (integer or text) and a handled flag that any
// listener may set; setting it does not stop delivery to the other listeners.
struct Message {
    std::string name;
    std::variant<std::monostate, int, std::string> data;
    bool handled = false;

    bool HasData() const { return data.index() != 0; }
    bool HasInt() const { return data.index() == 1; }
    bool HasText() const { return data.index() == 2; }
    int Int(int fallback = 0) const { return HasInt() ? std::get<int>(data) : fallback; }
    std::string Text() const { return HasText() ? std::get<std::string>(data) : std::string(); }
};

using MessageData = std::variant<std::monostate, int, std::string>;

// Messages by name, delivered at once (inside Send) or in the bus phase of the next
// frame, in send order. A listener removed during a delivery is not called again;
// one added during a delivery hears the next message. Each listener lives as long as the
// connection Listen hands out.
class MessageBus {
public:
    explicit MessageBus(Runtime& runtime);
    ~MessageBus();

    static MessageBus& Of(Runtime& runtime) { return runtime.Service<MessageBus>(); }

    using Listener = std::function<void(Message&)>;
    // As Signal::Listen: held by the connection and, when given, bound to life.
    [[nodiscard]] Connection Listen(const std::string& name, Listener fn, std::weak_ptr<void> life = {}) {
        return listeners_[name].Listen(std::move(fn), std::move(life));
    }
    size_t ListenerCount(const std::string& name) const;

    // Delivers now; returns whether a listener marked it handled.
    bool Send(const std::string& name, MessageData data = {});
    // Delivers in the bus phase of the next frame.
    void SendNextUpdate(const std::string& name, MessageData data = {});

    void ClearPending();
    size_t PendingCount() const { return pending_.size(); }

    void DeliverPending();  // the bus phase

private:
    void Deliver(Message& m);

    Runtime& runtime_;
    std::map<std::string, Signal<Message&>> listeners_;
    std::vector<Message> pending_;
    Runtime::HookId hook_;
};

}  // namespace Engine
