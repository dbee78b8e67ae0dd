#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace Testing {

// A readable test-case name from any text: its letters and digits, runs of anything
// else turned into one '_' ("Levels/L01/../Secret" -> "Levels_L01_Secret").
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

}  // namespace Testing
