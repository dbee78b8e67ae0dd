/*
 * Guards the JSON library with a plain scan that measures nesting without recursion or allocation.
 * Parse runs the scan first and turns library exceptions into Error.
 */
#include "engine/core/JsonText.h"

namespace Engine {

size_t JsonText::FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ stops at offset 2.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // An unmatched closer is left for the parser to reject.
            if (depth > 0) --depth;
        }
    }
    return std::string_view::npos;
}

nlohmann::json JsonText::Parse(std::string_view text, int maxDepth) {
    if (size_t at = FindTooDeep(text, maxDepth); at != std::string_view::npos)
        throw Error("nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(at));
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw Error(e.what());
    }
}

std::string JsonText::Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
