/*
 * Checks and fills content formats in a single left-to-right pass. Check and Apply share that
 * pass, so a format Check accepts for a given count is one Apply accepts with that many arguments.
 * The pass reports a problem as text, empty meaning none; Apply turns it into an exception, and
 * the partly filled output is dropped.
 */
#include "engine/core/PlainFormat.h"

#include <vector>

namespace Engine {

namespace {

// Walks the format once; with out == nullptr it only checks.
std::string Run(std::string_view f, const std::vector<std::string_view>& args, std::string* out) {
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                if (out) out->push_back('}');
                ++i;
                continue;
            }
            return "a lone '}' at " + std::to_string(i) + " (write \"}}\" for a brace)";
        }
        if (c != '{') {
            if (out) out->push_back(c);
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            if (out) out->push_back('{');
            ++i;
            continue;
        }
        // At most three digits are read, so index stays within 999 and cannot overflow. In
        // "{1234}" the scan stops at the 4, which is not a closing brace, and the format is
        // refused.
        size_t j = i + 1, index = 0;
        while (j < f.size() && f[j] >= '0' && f[j] <= '9' && j - i <= 3) index = index * 10 + size_t(f[j++] - '0');
        if (j == i + 1 || j >= f.size() || f[j] != '}')
            return "only plain placeholders such as {0} are allowed (at " + std::to_string(i) + ")";
        if (index >= args.size()) {
            // Built by appending: g++ 12 warns falsely (-Warray-bounds) on a literal + temporary.
            std::string message(1, '{');
            message += std::to_string(index);
            message += "} names an argument that is not given (there are ";
            message += std::to_string(args.size());
            message += ')';
            return message;
        }
        if (out) out->append(args[index]);
        // Leaves i on the closing brace; the loop's own ++i steps past it.
        i = j;
    }
    return {};
}

}  // namespace

std::string PlainFormat::Check(std::string_view format, size_t argCount) {
    // Without an output only the number of arguments matters, so empty views do.
    return Run(format, std::vector<std::string_view>(argCount), nullptr);
}

std::string PlainFormat::Apply(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    if (std::string problem = Run(format, std::vector<std::string_view>(args), &out); !problem.empty())
        throw std::invalid_argument(problem);
    return out;
}

}  // namespace Engine
