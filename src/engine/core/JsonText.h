#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// JSON from outside the program (content, saves) parsed with the limits the library
// alone does not give. Copying, printing and comparing a value recurse once per level,
// so nesting deeper than a small limit is refused before anything is built; and every
// library error (syntax, a number out of range, bad UTF-8) comes out as one JsonText::Error.
class JsonText {
public:
    static constexpr int kMaxDepth = 64;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error with the reason ("nested deeper than 64 levels at byte 812", the
    // library's own message otherwise).
    static nlohmann::json Parse(std::string_view text, int maxDepth = kMaxDepth);
    // The byte offset at which arrays and objects (strings skipped) first nest deeper
    // than maxDepth, or npos when they never do.
    static size_t FindTooDeep(std::string_view text, int maxDepth = kMaxDepth);
    // One line, no indentation (a deep value never grows with its depth); text that is not
    // valid UTF-8 is written with replacement characters rather than thrown on.
    static std::string Dump(const nlohmann::json& value);
};

}  // namespace Engine
