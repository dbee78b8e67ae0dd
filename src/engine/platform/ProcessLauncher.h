#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Starts helper programs of the desktop (the web opener, the notifier) directly, never
// through a shell: every argument reaches the program as it is, whatever it contains.
// The launched program runs on by itself; finished ones are reaped at the next launch.
class ProcessLauncher {
public:
    // argv[0] is the program: a path, or a name looked up in PATH. Returns false, with the
    // reason in error, when it cannot be started.
    static bool Start(const std::vector<std::string>& argv, std::string* error = nullptr);
    // The program's path when argv[0] would find it: a path as given, a name in PATH.
    static std::optional<std::filesystem::path> Find(const std::string& program);
    // Collects every launched program that has ended (no zombies left behind).
    static void ReapFinished();
};

}  // namespace Engine
