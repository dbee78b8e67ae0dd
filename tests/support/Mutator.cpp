/*
 * Makes damaged copies of one stored input for trying out parsers. Each copy starts from the
 * intact input and takes one to three rounds of damage, so nothing builds up from one mutant to
 * the next. Six kinds of damage work on raw bytes; text input can also get six that aim at JSON
 * values. Those are found by a rough scan and not by parsing, since an earlier round may already
 * have broken the text. The rounds leave notes that let a failure name its damage.
 */
#include "support/Mutator.h"

#include <cctype>
#include <vector>

namespace Testing {

namespace {

// Where JSON values start: digits (after a separator), quotes, brackets, literals.
std::vector<size_t> ValueStarts(const std::string& s) {
    // The scan does not know whether it is inside a string. In {"a":-12} it finds 0, 1, 3 and 5:
    // the brace, both quotes and the minus sign. The digits 1 and 2 are passed over because they
    // continue a number.
    std::vector<size_t> at;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char before = i ? s[i - 1] : ' ';
        if ((std::isdigit(static_cast<unsigned char>(c)) || c == '-') && !std::isalnum(static_cast<unsigned char>(before)) &&
            before != '.' && before != '-')
            at.push_back(i);
        else if (c == '"' || c == '[' || c == '{' || c == 't' || c == 'f')
            at.push_back(i);
    }
    return at;
}

// The end of the simple value at i (a number, a string, a literal), or i + 1 for a bracket.
size_t ValueEnd(const std::string& s, size_t i) {
    if (s[i] == '"') {
        for (size_t j = i + 1; j < s.size(); ++j) {
            // Skips the escaped character, so the inner quote of "a\"b" does not end the string. A
            // string that is never closed runs to the end of the text.
            if (s[j] == '\\') ++j;
            else if (s[j] == '"') return j + 1;
        }
        return s.size();
    }
    // Only the bracket itself counts as the value. Replacing it leaves the contents and the
    // closing bracket behind: [1,2] with 0 for the bracket becomes 01,2].
    if (s[i] == '[' || s[i] == '{') return i + 1;
    size_t j = i;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == '-' || s[j] == '+')) ++j;
    return j;
}

}  // namespace

std::string Mutator::Next() {
    std::string s = input_;
    last_.clear();
    const int n = 1 + static_cast<int>(Pick(3));
    for (int i = 0; i < n; ++i) Damage(s);
    return s;
}

void Mutator::Damage(std::string& s) {
    static const char* const kNumbers[] = {"1e400", "-1e400", "99999999999999999999", "-2147483649", "2147483648",
                                           "-1", "0", "1e-400", "4294967295", "NaN", "-0.0", "3.5"};
    static const char* const kWrongTypes[] = {"[]", "{}", "\"x\"", "true", "null", "[[[]]]", "{\"a\":{}}", "0"};
    const int textKinds = kind_ == Kind::Text ? 6 : 0;
    // Text draws from 0 to 11 and other input from 0 to 5, so the default branch below is reached
    // for text alone.
    const size_t kind = Pick(6 + size_t(textKinds));
    auto note = [&](const std::string& what) { last_ += (last_.empty() ? "" : ", ") + what; };
    // An earlier round may have cut the text to nothing, and the picks below need at least one
    // byte to choose from.
    if (s.empty()) s = " ";
    switch (kind) {
        case 0: {  // truncation
            const size_t at = Pick(s.size());
            s.resize(at);
            note("truncated at " + std::to_string(at));
            break;
        }
        case 1: {  // bit flips
            const size_t flips = 1 + Pick(8);
            // The same bit can be drawn twice and so be restored; the note still counts both
            // flips.
            for (size_t i = 0; i < flips; ++i) s[Pick(s.size())] ^= static_cast<char>(1u << Pick(8));
            note(std::to_string(flips) + " bit flips");
            break;
        }
        case 2: {  // a run of bytes overwritten
            const size_t at = Pick(s.size()), len = 1 + Pick(16);
            // The literal is indexed as four bytes, so the zero at its front is a choice like the
            // others and does not end it.
            const char fill = "\x00\xff\x7f\x80"[Pick(4)];
            for (size_t i = at; i < s.size() && i < at + len; ++i) s[i] = fill;
            note("overwritten run at " + std::to_string(at));
            break;
        }
        case 3: {  // a 32-bit field set to an extreme value (lengths, sizes, counts)
            if (s.size() < 4) break;
            // The last start that leaves room for four bytes is size - 4; a text of exactly four
            // bytes gives 0.
            const size_t at = Pick(s.size() - 3);
            const std::uint32_t v = std::vector<std::uint32_t>{0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0u, 0x10000u}[Pick(5)];
            for (int b = 0; b < 4; ++b) s[at + size_t(b)] = static_cast<char>((Pick(2) ? v >> (8 * b) : v >> (8 * (3 - b))) & 0xFF);
            note("32-bit field at " + std::to_string(at));
            break;
        }
        case 4: {  // a run repeated (sizes no longer match)
            const size_t at = Pick(s.size()), len = 1 + Pick(64);
            // substr stops at the end of the text, so a run drawn near the end is simply shorter.
            s.insert(at, s.substr(at, len));
            note("run repeated at " + std::to_string(at));
            break;
        }
        case 5: {  // bytes removed from the middle
            const size_t at = Pick(s.size());
            s.erase(at, 1 + Pick(32));
            note("bytes removed at " + std::to_string(at));
            break;
        }
        default: {
            const auto starts = ValueStarts(s);
            // Raw damage may have left nothing that looks like a value; the round then changes
            // nothing and adds no note.
            if (starts.empty()) break;
            const size_t at = starts[Pick(starts.size())];
            const size_t end = ValueEnd(s, at);
            switch (kind - 6) {
                case 0:
                    s.replace(at, end - at, kNumbers[Pick(std::size(kNumbers))]);
                    note("number at " + std::to_string(at));
                    break;
                case 1:
                    s.replace(at, end - at, kWrongTypes[Pick(std::size(kWrongTypes))]);
                    note("wrong type at " + std::to_string(at));
                    break;
                case 2: {
                    const size_t depth = std::vector<size_t>{65, 1000, 100000}[Pick(3)];
                    // Put in front of the value and not in its place, with a comma to keep the two
                    // apart: at a depth of 2, [7] would become [[[1]],7].
                    s.insert(at, std::string(depth, '[') + "1" + std::string(depth, ']') + ",");
                    note("nested " + std::to_string(depth) + " deep at " + std::to_string(at));
                    break;
                }
                case 3:
                    s.replace(at, end - at, "\"\"");
                    note("empty text at " + std::to_string(at));
                    break;
                case 4:
                    s.replace(at, end - at, "\"" + std::string(100000 + Pick(1000), 'a') + "\"");
                    note("long text at " + std::to_string(at));
                    break;
                default:
                    s.replace(at, end - at, std::string("\"\xff\xfe\xc3\x28\xed\xa0\x80\""));
                    note("not UTF-8 at " + std::to_string(at));
                    break;
            }
        }
    }
}

}  // namespace Testing
