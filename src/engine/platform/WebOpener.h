#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

// Opens a web address in the desktop's browser through the desktop's opener program,
// started without a shell with the address as its one argument. Only https addresses
// are opened: anything else (another scheme, no host, spaces or control characters)
// is refused with a warning. Without a program (the default: headless runs) an allowed
// address is only logged. A runtime service.
class WebOpener {
public:
    // The desktop's opener, which a windowed game sets.
    static constexpr const char* kDefaultProgram = "xdg-open";

    explicit WebOpener(Runtime&) {}
    static WebOpener& Of(Runtime& runtime) { return runtime.Service<WebOpener>(); }

    // True when the address was handed to the opener.
    bool Open(const std::string& address);
    // Whether Open would accept the address.
    static bool IsAllowed(const std::string& address);

    // Opens an allowed address instead of the opener program (the browser: a new tab); false
    // with a reason in error when it could not.
    using Handler = std::function<bool(const std::string& address, std::string& error)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // The opener program (a name in PATH or a path); empty: none. Tests point it at their own.
    void SetProgram(std::string program) { program_ = std::move(program); }
    const std::string& Program() const { return program_; }
    // Every address handed to the opener during this run, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::string program_;
    Handler handler_;
    std::vector<std::string> opened_;
};

}  // namespace Engine
