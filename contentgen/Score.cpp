/*
 * Turns short text notations for melodies and chords into notes and chord spans timed in beats,
 * varies notes with a repeatable random source, and fingerprints a finished score. KeyOf and
 * Chords share PitchClass, which moves a cursor past the note name so that the caller can read
 * what follows. AddMelody and Chords both step a running beat through their tokens, and malformed
 * tokens end in an exception.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace ContentGen {

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in and then multiplied through, so order counts as well as content.
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Int(long long v) { Bytes(&v, sizeof v); }
    // Doubles go in as millionths so the fingerprint does not hang on the last bit.
    void Num(double v) { Int(std::llround(v * 1e6)); }
    // The length goes in first, so "ab" then "c" differs from "a" then "bc".
    void Str(const std::string& s) {
        Int(static_cast<long long>(s.size()));
        Bytes(s.data(), s.size());
    }
};

// Reads a letter and any sharps or flats, leaving i on the next character: "Bb3" gives 11 - 1 = 10
// with i = 2.
int PitchClass(const std::string& s, size_t& i) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (i >= s.size() || s[i] < 'A' || s[i] > 'G') throw std::runtime_error("bad note name \"" + s + "\"");
    int pc = base[s[i] - 'A'];
    ++i;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
        pc += s[i] == '#' ? 1 : -1;
        ++i;
    }
    // Wraps Cb from -1 to 11 and B# from 12 to 0.
    return (pc + 12) % 12;
}

}  // namespace

// A new field in the score, part or note types must be added here too, or a change to it leaves
// the fingerprint the same.
std::uint64_t Score::Hash() const {
    Fnv f;
    f.Str(name);
    f.Num(bpm);
    f.Num(beats);
    f.Int(loop);
    f.Num(tailSeconds);
    for (const auto& p : parts) {
        f.Str(p.name);
        for (int v : {p.channel, p.program, p.volume, p.pan, p.reverb, p.chorus}) f.Int(v);
        for (const auto& n : p.notes) {
            f.Num(n.beat);
            f.Num(n.length);
            f.Int(n.key);
            f.Int(n.velocity);
        }
    }
    return f.h;
}

int KeyOf(const std::string& name) {
    size_t i = 0;
    const int pc = PitchClass(name, i);
    // The octave counts from C: B#3 is C4's pitch class in octave 3, so use the letter's octave.
    const std::string rest = name.substr(i);
    if (rest.empty() || rest.find_first_not_of("-0123456789") != std::string::npos)
        throw std::runtime_error("bad note name \"" + name + "\"");
    const int octave = std::stoi(rest);
    // Cb4 first comes to 60 + 11 = 71 and B#3 to 48 + 0 = 48; the corrections below make them 59
    // and 60.
    int key = (octave + 1) * 12 + pc;
    // Cb and B# cross the octave line.
    if (name[0] == 'C' && pc == 11) key -= 12;
    if (name[0] == 'B' && pc == 0) key += 12;
    if (key < 0 || key > 127) throw std::runtime_error("note out of range \"" + name + "\"");
    return key;
}

// From beat 8, "A4:1 r:0.5 C5:1" puts notes at 8 and 9.5 and returns 10.5. The key range is
// checked before transpose is added, so the caller must keep the sum within 0..127.
double AddMelody(ScorePart& part, double at, const std::string& melody, int velocity, int transpose) {
    std::istringstream in(melody);
    std::string token;
    while (in >> token) {
        const auto colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("melody token without length \"" + token + "\"");
        const double length = std::stod(token.substr(colon + 1));
        const std::string what = token.substr(0, colon);
        if (what != "r") part.notes.push_back({at, length, KeyOf(what) + transpose, velocity});
        at += length;
    }
    return at;
}

std::vector<ChordSpan> Chords(double at, const std::string& progression) {
    std::istringstream in(progression);
    std::string token;
    std::vector<ChordSpan> out;
    while (in >> token) {
        const auto colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("chord without length \"" + token + "\"");
        ChordSpan c;
        c.beat = at;
        c.length = std::stod(token.substr(colon + 1));
        std::string sym = token.substr(0, colon);
        size_t i = 0;
        c.root = PitchClass(sym, i);
        c.bass = c.root;
        std::string quality = sym.substr(i);
        // The bass must come off before the quality is compared, as that match is exact. "C/E"
        // leaves an empty quality, a major triad with root 0 and bass 4.
        if (auto slash = quality.find('/'); slash != std::string::npos) {
            size_t j = 0;
            const std::string bass = quality.substr(slash + 1);
            c.bass = PitchClass(bass, j);
            quality = quality.substr(0, slash);
        }
        if (quality == "") c.intervals = {0, 4, 7};
        else if (quality == "m") c.intervals = {0, 3, 7};
        else if (quality == "7") c.intervals = {0, 4, 7, 10};
        else if (quality == "m7") c.intervals = {0, 3, 7, 10};
        else if (quality == "maj7") c.intervals = {0, 4, 7, 11};
        else if (quality == "sus2") c.intervals = {0, 2, 7};
        else if (quality == "sus4") c.intervals = {0, 5, 7};
        else if (quality == "add9") c.intervals = {0, 4, 7, 14};
        else if (quality == "dim") c.intervals = {0, 3, 6};
        else throw std::runtime_error("unknown chord quality \"" + token + "\"");
        out.push_back(c);
        at += c.length;
    }
    return out;
}

// Xorshift never leaves a state of zero, hence the constructor's replacement for seed 0. The top
// 24 bits over 2^23 give 0 to just under 2, shifted to -1 up to just under 1.
double Humanizer::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_ >> 8) / double(1u << 23) - 1.0;
}

// Takes two draws per note in list order, so inserting a note changes the variation of all later
// ones.
void Humanizer::Apply(ScorePart& part, int velocitySpread, double beatSpread) {
    for (auto& n : part.notes) {
        // The lower limit is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        n.velocity = std::clamp(n.velocity + int(std::lround(Next() * velocitySpread)), 1, 127);
        n.beat = std::max(0.0, n.beat + Next() * beatSpread);
    }
}

}  // namespace ContentGen
