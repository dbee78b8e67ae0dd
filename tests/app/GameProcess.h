#pragma once
// The game binary in a child process, as a player starts it; for the command-line tests.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

namespace Testing {

// The game running in a child process; stderr (and stdout) go to a file in the work folder.
class GameProcess {
public:
    GameProcess(const Testing::TempDir& work, std::vector<std::string> args, bool window = false)
        : log_(work.Path() / ("stderr-" + std::to_string(++count_) + ".txt")) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDERR_FILENO);
            ::dup2(fd, STDOUT_FILENO);
            ::unsetenv("KESTO_DATA_DIR");
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (window) {
                ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
                // As for the window tests: the GL driver leaks inside itself under LeakSanitizer.
                const char* asan = std::getenv("ASAN_OPTIONS");
                const std::string options = (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
                ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            }
            std::vector<char*> argv{const_cast<char*>(KESTO_BINARY)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(KESTO_BINARY, argv.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Exit code, or 128 + signal; -1 when it has not ended within the time.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(300)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (status_ < 0 && std::chrono::steady_clock::now() < end) {
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    pid_t Pid() const { return pid_; }
    std::string Output() const { return FileText(log_); }

private:
    static inline int count_ = 0;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace Testing
