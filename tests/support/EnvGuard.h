/*
 * Changes environment variables for the length of a scope; the destructor puts back what was
 * there.
 */
#pragma once
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace Testing {

// Sets or clears environment variables for one test and restores them afterwards.
class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    // nullptr clears the variable.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value, as a second would save the test's own.
        // A variable that was unset is kept as nullopt, so it ends up unset again and not empty.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    void Set(const char* name, const std::string& value) { Set(name, value.c_str()); }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace Testing
