#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ContentGen {

// Music as note data, the way a sequencer holds it: parts on General MIDI channels, notes
// in beats. Rendered to sound by Synth.
struct ScoreNote {
    double beat = 0;     // start
    double length = 1;   // in beats
    int key = 60;        // MIDI key, 60 = middle C
    int velocity = 90;   // 1..127
};

struct ScorePart {
    std::string name;
    int channel = 0;     // 9 is the percussion channel
    int program = 0;     // General MIDI program, 0-based
    int volume = 100;    // channel volume controller
    int pan = 64;        // 0 left .. 127 right
    int reverb = 40;     // reverb send
    int chorus = 0;      // chorus send
    std::vector<ScoreNote> notes;
};

struct Score {
    std::string name;
    double bpm = 100;
    double beats = 0;      // length; a looping piece wraps here
    bool loop = false;     // its tail rings on into its start
    double tailSeconds = 2.5;   // rendered after the last beat (one-shots keep it)
    std::vector<ScorePart> parts;

    double Seconds() const { return beats * 60.0 / bpm; }
    // A fingerprint of every note and setting: the rendered file is stale when it changes.
    std::uint64_t Hash() const;
};

// Small notation used by the compositions.
//   melody: "A4:1 C5:0.5 r:0.5 F#5:2"  (note or rest, length in beats)
//   chords: "F:4 C/E:4 Dm7:2 Bbmaj7:2" (symbol, length in beats); qualities m 7 m7 maj7
//           sus2 sus4 add9 dim, an optional /bass
int KeyOf(const std::string& name);   // "C4" -> 60, "Bb3" -> 58; throws on nonsense

struct ChordSpan {
    double beat = 0;
    double length = 4;
    int root = 0;                 // pitch class 0..11
    int bass = 0;                 // pitch class of the bass
    std::vector<int> intervals;   // above the root, 0 first
};

// Appends the melody's notes to part from beat `at`; returns the beat after it.
double AddMelody(ScorePart& part, double at, const std::string& melody, int velocity, int transpose = 0);
// The chord spans of a progression starting at beat `at`.
std::vector<ChordSpan> Chords(double at, const std::string& progression);

// Deterministic humanising: small changes of velocity and start, the same on every machine.
class Humanizer {
public:
    explicit Humanizer(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next();   // -1..1
    void Apply(ScorePart& part, int velocitySpread, double beatSpread);

private:
    std::uint32_t state_;
};

}  // namespace ContentGen
