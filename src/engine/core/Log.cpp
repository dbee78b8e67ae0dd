/*
 * Sends each log line to the open captures and then, if its level is high enough, to stderr.
 * Captures register themselves on construction and leave on destruction, and Write appends
 * straight into their line lists.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <unistd.h>

namespace Engine {

namespace {
LogLevel g_printLevel = LogLevel::Info;
// Built on first use, so a capture or log call made during static initialisation finds the list
// ready.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    // Relies on LogLevel being declared from least to most severe.
    if (level < g_printLevel) return;
    // One write per line straight to the descriptor: nothing waits in a buffer, so a line
    // is in the log file even when the process is stopped right after it.
    std::string line;
    // 12 covers the longest decoration: "[warning] " is 10 characters and the newline 1.
    line.reserve(text.size() + 12);
    line.append("[").append(ToString(level)).append("] ").append(text).append("\n");
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        // A signal interrupted the write before any byte went out, so try again. Any other failure
        // drops the rest of the line, and a partial write continues from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }
LogLevel Log::PrintLevel() { return g_printLevel; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removed by value, not popped, so captures may close in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}
bool LogCapture::ContainsPart(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace Engine
