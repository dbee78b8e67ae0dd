#include "engine/core/UserFolders.h"

#include <cctype>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/RegularFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// user-dirs.dirs is a handful of lines; anything bigger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

const char* EnvValue(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// The value after "KEY=": a shell word of double-quoted, single-quoted and plain parts, in
// which only a leading $HOME (or ${HOME}) is expanded. Nothing when it uses anything a shell
// would have to run or look up.
std::optional<std::string> Value(const std::string& s, std::size_t i, const std::string& home) {
    std::string out;
    bool any = false;
    auto expandHome = [&](std::size_t& at) {
        // Only at the very start of the value, as the file's format allows.
        if (any || !out.empty()) return false;
        for (const char* name : {"${HOME}", "$HOME"}) {
            const std::string n = name;
            if (s.compare(at, n.size(), n) == 0) {
                const std::size_t after = at + n.size();
                if (after < s.size() && (std::isalnum(static_cast<unsigned char>(s[after])) || s[after] == '_')) continue;
                out += home;
                at = after;
                any = true;
                return true;
            }
        }
        return false;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '#') break;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                const char q = s[i];
                if (q == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (q == '\\' && i + 1 < s.size() && std::string("\"\\$`").find(s[i + 1]) != std::string::npos) {
                    out += s[i + 1];
                    i += 2;
                } else if (q == '$') {
                    if (!expandHome(i)) return std::nullopt;
                } else if (q == '`') {
                    return std::nullopt;
                } else {
                    out += q;
                    ++i;
                }
                any = true;
            }
            if (!closed) return std::nullopt;
            any = true;
        } else if (c == '\'') {
            const std::size_t end = s.find('\'', i + 1);
            if (end == std::string::npos) return std::nullopt;
            out += s.substr(i + 1, end - i - 1);
            i = end + 1;
            any = true;
        } else if (c == '\\' && i + 1 < s.size()) {
            out += s[i + 1];
            i += 2;
            any = true;
        } else if (c == '$') {
            if (!expandHome(i)) return std::nullopt;
        } else if (c == '`' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' || c == '>') {
            return std::nullopt;
        } else {
            out += c;
            ++i;
            any = true;
        }
    }
    // Only a comment may follow the value.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] != '#') return std::nullopt;
    return out;
}

// "/x/Pictures/" and "/x/Pictures" are one folder.
fs::path Normal(const fs::path& path) {
    fs::path p = path.lexically_normal();
    if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
    return p;
}

std::optional<fs::path> Absolute(const std::string& value) {
    if (value.empty() || !fs::path(value).is_absolute()) return std::nullopt;
    return Normal(value);
}

}  // namespace

fs::path UserFolders::Home() {
    if (const char* home = EnvValue("HOME")) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::temp_directory_path();
}

std::optional<fs::path> UserFolders::Parse(const std::string& text, const std::string& key, const fs::path& home) {
    const std::string name = "XDG_" + key + "_DIR=";
    std::optional<fs::path> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#') continue;
        if (line.compare(i, name.size(), name) != 0) continue;
        // A later line replaces an earlier one, as it would when the file is sourced.
        if (auto value = Value(line, i + name.size(), home.string())) {
            if (auto path = Absolute(*value)) found = path;
        }
    }
    return found;
}

std::optional<fs::path> UserFolders::Find(const std::string& key) {
    const fs::path home = Home();
    fs::path config = home / ".config";
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* xdg = EnvValue("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) config = xdg;
    std::optional<fs::path> found;
    const RegularFile::Result file = RegularFile::Read(config / "user-dirs.dirs", kMaxFileBytes);
    if (file.Ok()) found = Parse(file.bytes, key, home);
    if (!found) {
        const std::string env = "XDG_" + key + "_DIR";
        if (const char* v = EnvValue(env.c_str())) found = Absolute(v);
    }
    if (found && *found == Normal(home)) return std::nullopt;
    return found;
}

}  // namespace Engine
