/*
 * Checks a web address and passes it on in one of three ways: to an installed handler first, else
 * to the opener program, else just to the log. Addresses that got through are remembered in order,
 * the logged ones included; refused and failed ones are not.
 */
#include "engine/platform/WebOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/ProcessLauncher.h"

namespace Engine {

bool WebOpener::IsAllowed(const std::string& address) {
    static const std::string scheme = "https://";
    if (address.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;   // spaces and control characters
    // A host must follow the scheme: not empty, not straight into a path or query.
    const char first = address[scheme.size()];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool WebOpener::Open(const std::string& address) {
    if (!IsAllowed(address)) {
        Log::Warning("Not opening \"" + address + "\": only https addresses are opened");
        return false;
    }
    if (!handler_ && program_.empty()) {
        Log::Info("Would open " + address + " (no desktop opener in this run)");
        opened_.push_back(address);
        return true;
    }
    std::string error;
    const bool started = handler_ ? handler_(address, error) : ProcessLauncher::Start({program_, address}, &error);
    if (!started) {
        Log::Warning("Could not open " + address + ": " + error);
        return false;
    }
    opened_.push_back(address);
    return true;
}

}  // namespace Engine
