/*
 * Finds an executable, spawns it without waiting, and remembers its process id so that it can be
 * collected later. Start first reaps finished children, then resolves the program through Find and
 * adds the new pid to the list held by Running. ReapFinished polls that list and drops the ended
 * ones.
 */
#include "engine/platform/ProcessLauncher.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Engine {

namespace {
std::vector<pid_t>& Running() {
    static std::vector<pid_t> pids;
    return pids;
}
}  // namespace

std::optional<std::filesystem::path> ProcessLauncher::Find(const std::string& program) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos) {
        if (access(program.c_str(), X_OK) == 0) return std::filesystem::path(program);
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b" start goes 0, 3, 6, and the loop ends once it passes the size of 5.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

bool ProcessLauncher::Start(const std::vector<std::string>& argv, std::string* error) {
    ReapFinished();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (argv.empty() || argv[0].empty()) return fail("no program named");
    auto program = Find(argv[0]);
    if (!program) return fail(argv[0] + " was not found");
    std::vector<char*> args;
    // posix_spawn wants a null-terminated array of char*; the pointers borrow from argv, which
    // outlives the call.
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program->c_str(), nullptr, nullptr, args.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) return fail(std::strerror(rc));
    Running().push_back(pid);
    return true;
}

void ProcessLauncher::ReapFinished() {
    auto& pids = Running();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        const pid_t r = waitpid(pids[i], &status, WNOHANG);
        // ECHILD means the pid is no longer a child to wait for, so it is dropped too. After an
        // erase, i already points at the next pid.
        if (r == pids[i] || (r < 0 && errno == ECHILD)) pids.erase(pids.begin() + long(i));
        else ++i;
    }
}

}  // namespace Engine
