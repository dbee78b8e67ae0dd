#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A format written in content ("Levels/{0}/{1}.json", "Lv - {0}"): "{N}" puts argument N,
// "{{" and "}}" are braces, and nothing else is accepted (no width, fill or precision), so
// text from a file can never ask for gigabytes of padding or an argument that is not there.
class PlainFormat {
public:
    // Empty when format is usable with argCount arguments, else the reason.
    static std::string Check(std::string_view format, size_t argCount);
    // Throws std::invalid_argument with Check's reason.
    static std::string Apply(std::string_view format, std::initializer_list<std::string_view> args);
};

}  // namespace Engine
