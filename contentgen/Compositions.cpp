/*
 * Composes the game's music and cues as note lists. A looping piece is built section by section: a
 * beat counter t marks the start, Chords turns a chord string into spans from there, and figures
 * such as Bass, Pad, Offbeats, Arpeggio and Drums append notes to the parts while AddMelody lays
 * the tune over them. The parts are copied into the score at the end, and Finish then humanises
 * and sorts them. The short cues place their notes directly and skip that last step, so their
 * timing stays exact.
 */
#include "Compositions.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

// General MIDI programs (0-based) and percussion keys used here.
enum Program {
    kPiano = 0, kBrightPiano = 1, kEPiano = 4, kCelesta = 8, kGlockenspiel = 9, kVibraphone = 11,
    kMarimba = 12, kNylonGuitar = 24, kAcousticBass = 32, kFingerBass = 33, kViolin = 40,
    kPizzicato = 45, kHarp = 46, kStrings = 48, kSlowStrings = 49, kTrumpet = 56, kTrombone = 57,
    kFrenchHorn = 60, kBrass = 61, kOboe = 68, kClarinet = 71, kFlute = 73,
};
// Keys for the percussion channel, where the key chooses an instrument and not a pitch. They have
// this meaning in parts made with channel 9.
enum Drum {
    kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kPedalHat = 44, kOpenHat = 46,
    kCrash = 49, kRide = 51, kTambourine = 54, kShaker = 70, kTriangle = 81,
};

// Four of the arguments are plain integers in a row, volume, pan, reverb and chorus, so a swap
// compiles without complaint. They are MIDI controller values from 0 to 127, with 64 as the middle
// for pan.
ScorePart Part(const char* name, int channel, int program, int volume, int pan, int reverb, int chorus = 0) {
    ScorePart p;
    p.name = name;
    p.channel = channel;
    p.program = program;
    p.volume = volume;
    p.pan = pan;
    p.reverb = reverb;
    p.chorus = chorus;
    return p;
}

// The chord's tones as keys, each placed in the octave nearest `centre` (smooth voice leading).
std::vector<int> Voicing(const ChordSpan& c, int centre) {
    std::vector<int> keys;
    for (int iv : c.intervals) {
        const int pc = (c.root + iv) % 12;
        // The doubled remainder keeps the distance in 0..11 even if centre is smaller than pc.
        // With centre 64, an F (class 5) lies 11 below at 53 and moves up to 65 on the next line,
        // while a C lies 4 below and stays at 60. Results fall between centre - 6 and centre + 5.
        int k = centre - ((centre - pc) % 12 + 12) % 12;   // highest key of that class at or below centre
        if (centre - k > 6) k += 12;
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    // Two intervals an octave apart land on the same key and would strike it twice. unique drops
    // neighbours only, so the sort has to come first.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Uses the chord's bass and not its root, so C/E is carried by E: from low 33, (4 - 33) % 12 is
// -5, made 7 by the correction, and the key is 40. The result is always within the twelve keys
// from low up.
int BassKey(const ChordSpan& c, int low) { return low + ((c.bass - low) % 12 + 12) % 12; }

// Accompaniment figures over chord spans. `at` within a span is in beats from its start.
void Bass(ScorePart& p, const std::vector<ChordSpan>& chords, int style, int velocity) {
    for (const auto& c : chords) {
        const int root = BassKey(c, 33);   // A1..G#2
        const int fifth = root + 7;
        // A span is played in bars of four beats, the last one shortened: six beats give a bar of
        // 4 and one of 2. The small margin stops a rounding remainder from starting an extra bar.
        for (double b = 0; b < c.length - 1e-9; b += 4) {
            const double span = std::min(4.0, c.length - b);
            if (style == 0) {   // long roots
                p.notes.push_back({c.beat + b, span * 0.95, root, velocity});
            } else if (style == 1) {   // root and fifth, a pickup
                p.notes.push_back({c.beat + b, 1.4, root, velocity});
                // The later notes are left out when the bar is too short to hold them, so they do
                // not run into the next chord. A full bar has the root on 0, the fifth on 2 and
                // the octave on 3.5.
                if (span > 2) p.notes.push_back({c.beat + b + 2, 1.0, fifth, velocity - 8});
                if (span > 3) p.notes.push_back({c.beat + b + 3.5, 0.45, root + 12, velocity - 14});
            } else {   // moving eighths
                const int line[8] = {root, root, fifth, root + 12, root, fifth, root + 12, fifth};
                // span is at most 4, so e stays below 8 and within the figure. The second eighth
                // of each beat is 12 softer.
                for (int e = 0; e < int(span * 2); ++e)
                    p.notes.push_back({c.beat + b + e * 0.5, 0.42, line[e], velocity - (e % 2 ? 12 : 0)});
            }
        }
    }
}

void Pad(ScorePart& p, const std::vector<ChordSpan>& chords, int centre, int velocity) {
    // Holding for 0.98 of the span leaves a short gap, 0.08 beats in a bar of four, so a key
    // shared by two chords in a row is released before it is struck again.
    for (const auto& c : chords)
        for (int k : Voicing(c, centre)) p.notes.push_back({c.beat, c.length * 0.98, k, velocity});
}

// Chords on beats 2 and 4, short.
void Offbeats(ScorePart& p, const std::vector<ChordSpan>& chords, int centre, int velocity) {
    // b runs 1, 3, 5, so the chords fall on the second and fourth beats; the fourth is 6 softer,
    // as 3 % 4 and 7 % 4 are both 3.
    for (const auto& c : chords)
        for (double b = 1; b < c.length; b += 2)
            for (int k : Voicing(c, centre)) p.notes.push_back({c.beat + b, 0.6, k, velocity - (int(b) % 4 == 3 ? 6 : 0)});
}

// Broken chords in eighths: bass tone, then the voicing up and down.
void Arpeggio(ScorePart& p, const std::vector<ChordSpan>& chords, int centre, int velocity, double step = 0.5) {
    for (const auto& c : chords) {
        std::vector<int> v = Voicing(c, centre);
        // For a voicing of 60, 65, 69 the figure is 48, 60, 65, 69, 72, 69, 65: seven keys, so the
        // eighth note of a bar is the low 48 again. The way down stops before v[0], which keeps
        // the turn from repeating it. The voicing must hold at least one key, because v[0] is read
        // without a test.
        std::vector<int> figure = {v[0] - 12};
        for (int k : v) figure.push_back(k);
        figure.push_back(v[0] + 12);
        for (size_t i = v.size(); i-- > 1;) figure.push_back(v[i]);
        // The count restarts with each chord, so every chord opens on its low note whatever the
        // length of the one before.
        int i = 0;
        for (double b = 0; b < c.length - 1e-9; b += step, ++i) {
            const int k = figure[size_t(i) % figure.size()];
            // A note lasts 1.8 steps and so rings on under the next one, which gives the broken
            // chord its legato.
            p.notes.push_back({c.beat + b, step * 1.8, k, velocity - (i % 2 ? 10 : 0)});
        }
    }
}

// Percussion over `bars` bars of 4 beats from `at`; intensity 0 (shaker only) .. 3 (full).
void Drums(ScorePart& p, double at, int bars, int intensity, int kit) {
    for (int bar = 0; bar < bars; ++bar) {
        const double t = at + bar * 4;
        // The fill closes a section, so it belongs to the last bar of a call; splitting one
        // section into two calls would add a fill in the middle.
        const bool fill = bar == bars - 1 && intensity >= 2;
        for (int e = 0; e < 8; ++e) {
            const double b = t + e * 0.5;
            // Kit 0 has its shaker at any intensity, the other kits get a hi-hat from 1 up. At
            // intensity 0 kits 1 and 2 therefore add nothing, which is what leaves the intro of
            // LevelMusic without drums.
            if (kit == 0) p.notes.push_back({b, 0.25, kShaker, e % 2 ? 58 : 72});
            else if (intensity >= 1) p.notes.push_back({b, 0.25, kClosedHat, e % 2 ? 46 : 62});
        }
        if (intensity >= 1) {
            p.notes.push_back({t, 0.5, kKick, 92});
            p.notes.push_back({t + 2.5, 0.5, kKick, 70});
            if (intensity >= 3) p.notes.push_back({t + 2, 0.5, kKick, 84});
        }
        if (intensity >= 2) {
            // The backbeat falls on beats 2 and 4, on a side stick, snare or clap depending on the
            // kit; the snare is played softer than the other two.
            const int back = kit == 0 ? kSideStick : kit == 1 ? kSnare : kClap;
            p.notes.push_back({t + 1, 0.5, back, kit == 1 ? 60 : 78});
            p.notes.push_back({t + 3, 0.5, back, kit == 1 ? 66 : 84});
        }
        if (fill) {
            // Four sixteenths over the last beat, from 3 to 3.75, growing from velocity 50 to 80.
            for (int k = 0; k < 4; ++k) p.notes.push_back({t + 3 + k * 0.25, 0.2, kSnare, 50 + k * 10});
        }
        if (bar == 0 && intensity >= 3) p.notes.push_back({t, 2, kCrash, 70});
        if (kit == 2 && intensity >= 2 && bar % 2 == 1) p.notes.push_back({t + 3.5, 0.3, kTambourine, 60});
    }
}

// Works on the parts inside the score, so s.parts must be filled before the call. The seed is a
// constant for each piece, and drums are given other limits than the pitched parts.
void Finish(Score& s, std::uint32_t seed) {
    Humanizer h(seed);
    for (auto& p : s.parts) {
        const bool drums = p.channel == 9;
        h.Apply(p, drums ? 8 : 6, drums ? 0.012 : 0.018);
        // Notes were appended figure by figure, not in time order, and Apply comes before the sort
        // because it may move them. Equal beats are ordered by key, so chords have a settled
        // order.
        std::sort(p.notes.begin(), p.notes.end(),
                  [](const ScoreNote& a, const ScoreNote& b) { return a.beat != b.beat ? a.beat < b.beat : a.key < b.key; });
    }
}

}  // namespace

// A loop of 16 + 5 * 32 + 16 = 192 beats, which is 115.2 seconds at 100 bpm. The bass and the
// electric piano play throughout; the change between sections comes from the lead instrument, the
// pad and the intensity of the drums.
Score LevelMusic() {
    Score s;
    s.name = "level";
    s.bpm = 100;
    s.loop = true;
    ScorePart bass = Part("bass", 0, kFingerBass, 96, 60, 20);
    ScorePart keys = Part("electric piano", 1, kEPiano, 82, 48, 50, 30);
    ScorePart pad = Part("strings", 2, kSlowStrings, 64, 80, 70);
    ScorePart flute = Part("flute", 3, kFlute, 94, 70, 60);
    ScorePart clarinet = Part("clarinet", 4, kClarinet, 90, 58, 55);
    ScorePart vibes = Part("vibraphone", 5, kVibraphone, 84, 40, 60, 20);
    ScorePart drums = Part("drums", 9, 0, 78, 64, 35);

    // Tokens are a note and its length in beats, with r for a rest, and the double spaces just
    // mark bars for the eye. The lengths must add up to the section, here 8 bars of 4, because t
    // moves on by a written number and not by what the melody used.
    const char* melodyA =
        "A4:1 C5:1 F5:1.5 E5:0.5  D5:1 C5:1 G4:2  F4:0.5 A4:0.5 D5:1 C5:1 A4:1  Bb4:1.5 A4:0.5 G4:1 F4:1 "
        "A4:1 C5:1 F5:1 G5:1  E5:1.5 D5:0.5 C5:2  D5:1 Bb4:1 F5:1 D5:1  C5:1 E5:1 G5:1 r:1";
    const char* melodyB =
        "r:0.5 D5:0.5 E5:0.5 F5:0.5 E5:1 D5:1  F5:1.5 D5:0.5 Bb4:2  r:0.5 C5:0.5 D5:0.5 F5:0.5 A5:1 G5:1  E5:3 r:1 "
        "r:0.5 D5:0.5 E5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5  F5:1 D5:1 Bb4:1 D5:1  G5:1 F5:0.5 E5:0.5 D5:1 Bb4:1  C5:1 D5:0.5 E5:0.5 G5:2";
    const char* melodyC = "D5:2 F5:2  E5:2 G5:2  C6:3 A5:1  F5:4  Bb5:2 A5:1 G5:1  A5:2 E5:2  F5:2 D5:1 F5:1  G5:3 r:1";
    // Chord strings follow the same rule: four chords of 4 beats fill the 16 beats of the intro.
    // In a name such as C/E below, the part after the slash is the bass that BassKey picks up.
    const char* chordsIntro = "F:4 Am:4 Bb:4 C:4";
    const char* chordsA = "F:4 C/E:4 Dm:4 Bb:4 F:4 C:4 Bb:4 C:4";
    const char* chordsB = "Dm:4 Bb:4 F:4 C:4 Dm:4 Bb:4 Gm:4 C:4";
    const char* chordsC = "Bbmaj7:4 C:4 Am:4 Dm:4 Gm7:4 Am:4 Bb:4 C:4";
    const char* chordsTag = "Bb:4 C:4 F:4 F:4";

    double t = 0;
    // Intro: piano and bass alone.
    auto c = Chords(t, chordsIntro);
    Arpeggio(keys, c, 64, 70);
    Bass(bass, c, 0, 84);
    Drums(drums, t, 4, 0, 1);
    t += 16;
    // A: the flute's tune.
    c = Chords(t, chordsA);
    Offbeats(keys, c, 64, 72);
    Bass(bass, c, 1, 92);
    AddMelody(flute, t, melodyA, 92);
    Drums(drums, t, 8, 1, 1);
    t += 32;
    // B: the clarinet answers, the drums come in.
    c = Chords(t, chordsB);
    Arpeggio(keys, c, 62, 66);
    Pad(pad, c, 60, 54);
    Bass(bass, c, 1, 94);
    AddMelody(clarinet, t, melodyB, 90, -12);
    Drums(drums, t, 8, 2, 1);
    t += 32;
    // A': vibraphone takes the tune over strings.
    c = Chords(t, chordsA);
    Offbeats(keys, c, 64, 64);
    Pad(pad, c, 64, 58);
    Bass(bass, c, 2, 88);
    AddMelody(vibes, t, melodyA, 96, 12);
    Drums(drums, t, 8, 2, 1);
    t += 32;
    // C: a quieter bridge, long notes.
    c = Chords(t, chordsC);
    Pad(pad, c, 62, 62);
    // A step of 1.0 in place of the default halves the number of notes to four a bar, which thins
    // the bridge out.
    Arpeggio(keys, c, 66, 58, 1.0);
    Bass(bass, c, 0, 86);
    AddMelody(flute, t, melodyC, 84);
    Drums(drums, t, 8, 1, 1);
    t += 32;
    // A'': everyone.
    c = Chords(t, chordsA);
    Offbeats(keys, c, 64, 74);
    Pad(pad, c, 60, 56);
    Bass(bass, c, 1, 96);
    AddMelody(flute, t, melodyA, 96);
    // The second voice on the same tune is played much softer, 70 against 96, so it colours the
    // flute and does not compete with it.
    AddMelody(vibes, t, melodyA, 70, 12);
    Drums(drums, t, 8, 3, 1);
    t += 32;
    // Tag: a cadence that leads back to the intro.
    c = Chords(t, chordsTag);
    Arpeggio(keys, c, 64, 66);
    Bass(bass, c, 0, 86);
    AddMelody(clarinet, t, "D5:2 C5:2  E5:2 G5:2  F5:4  r:4", 84, -12);
    // Two bars of drums for a section of four: the last two bars are left without them before the
    // loop comes round.
    Drums(drums, t, 2, 1, 1);
    t += 16;
    s.beats = t;
    // The parts are copied here, so a note added to one of the locals after this line would not
    // reach the score. Finish has to follow, since it changes the copies.
    s.parts = {bass, keys, pad, flute, clarinet, vibes, drums};
    Finish(s, 11);
    return s;
}

// Same scheme as LevelMusic with other instruments and kit 0: 16 + 4 * 32 + 16 = 160 beats, about
// 109 seconds at 88 bpm.
Score HubMusic() {
    Score s;
    s.name = "hub";
    s.bpm = 88;
    s.loop = true;
    ScorePart bass = Part("bass", 0, kAcousticBass, 92, 60, 25);
    ScorePart guitar = Part("guitar", 1, kNylonGuitar, 92, 44, 45);
    ScorePart marimba = Part("marimba", 2, kMarimba, 92, 78, 50);
    ScorePart flute = Part("flute", 3, kFlute, 88, 66, 60);
    ScorePart pizz = Part("pizzicato", 4, kPizzicato, 72, 90, 50);
    ScorePart pad = Part("strings", 5, kStrings, 56, 70, 70);
    ScorePart drums = Part("percussion", 9, 0, 72, 64, 30);

    const char* melodyA =
        "E5:1 G5:1 C6:1 G5:1  B5:1.5 A5:0.5 G5:2  A5:1 C6:1 E5:1 A5:1  G5:1 F5:1 A5:2 "
        "E5:1 G5:1 C6:1 D6:1  B5:1 G5:1 D5:2  F5:1 A5:1 C6:1 A5:1  G5:2 r:2";
    const char* melodyB =
        "C5:1 E5:1 A5:2  G5:1 E5:1 B4:2  A4:1 C5:1 F5:1 E5:1  E5:2 C5:2 "
        "D5:1 F5:1 A5:1 F5:1  G5:1.5 F5:0.5 D5:2  E5:1 D5:1 C5:1 G4:1  C5:4";
    const char* melodyC = "A5:2 G5:1 F5:1  G5:2 D5:2  E5:1 G5:1 B5:2  A5:3 r:1  F5:1 A5:1 D6:2  B5:1 A5:1 G5:2  E5:1 G5:1 C6:2  B5:2 D5:2";
    const char* chordsIntro = "C:4 G/B:4 Am:4 F:4";
    const char* chordsA = "C:4 G:4 Am:4 F:4 C:4 G:4 F:4 G:4";
    const char* chordsB = "Am:4 Em:4 F:4 C:4 Dm:4 G:4 C:4 C:4";
    const char* chordsC = "F:4 G:4 Em:4 Am:4 Dm7:4 G:4 C:4 G:4";
    const char* chordsTag = "F:4 G:4 C:4 C:4";

    double t = 0;
    auto c = Chords(t, chordsIntro);
    Arpeggio(guitar, c, 60, 76);
    Drums(drums, t, 4, 0, 0);
    t += 16;
    c = Chords(t, chordsA);
    Arpeggio(guitar, c, 60, 74);
    Bass(bass, c, 1, 88);
    AddMelody(marimba, t, melodyA, 96, -12);
    Drums(drums, t, 8, 1, 0);
    t += 32;
    c = Chords(t, chordsB);
    Arpeggio(guitar, c, 60, 70);
    Offbeats(pizz, c, 67, 70);
    Bass(bass, c, 1, 90);
    AddMelody(flute, t, melodyB, 88);
    Drums(drums, t, 8, 2, 0);
    t += 32;
    c = Chords(t, chordsA);
    Arpeggio(guitar, c, 60, 72);
    Pad(pad, c, 62, 50);
    Bass(bass, c, 1, 90);
    AddMelody(marimba, t, melodyA, 98, -12);
    AddMelody(flute, t, melodyA, 64, -12);
    Drums(drums, t, 8, 2, 0);
    t += 32;
    c = Chords(t, chordsC);
    Pad(pad, c, 64, 56);
    Offbeats(pizz, c, 64, 66);
    Bass(bass, c, 0, 84);
    // The guitar accompanies in the other sections and takes the tune here, so the strings and the
    // pizzicato carry the chords for these eight bars.
    AddMelody(guitar, t, melodyC, 90, -12);
    Drums(drums, t, 8, 1, 0);
    t += 32;
    c = Chords(t, chordsTag);
    Arpeggio(guitar, c, 60, 72);
    Bass(bass, c, 0, 84);
    AddMelody(marimba, t, "A5:2 G5:2  B5:2 D6:2  C6:4  r:4", 90, -12);
    // Three bars out of four, so the shaker is silent in the last one, where the marimba rests as
    // well.
    Drums(drums, t, 3, 0, 0);
    t += 16;
    s.beats = t;
    s.parts = {bass, guitar, marimba, flute, pizz, pad, drums};
    Finish(s, 23);
    return s;
}

// The shortest of the three loops: 16 + 3 * 32 + 16 = 128 beats, about 69 seconds at 112 bpm.
Score ResultMusic() {
    Score s;
    s.name = "result";
    s.bpm = 112;
    s.loop = true;
    ScorePart bass = Part("bass", 0, kFingerBass, 94, 60, 20);
    ScorePart piano = Part("piano", 1, kBrightPiano, 86, 50, 45);
    ScorePart glock = Part("glockenspiel", 2, kGlockenspiel, 74, 84, 60);
    ScorePart violin = Part("violins", 3, kStrings, 80, 72, 65);
    ScorePart brass = Part("brass", 4, kBrass, 70, 40, 50);
    ScorePart drums = Part("drums", 9, 0, 82, 64, 30);

    const char* melodyA =
        "D5:0.5 G5:0.5 B5:1 A5:1 G5:1  F#5:1 A5:1 D6:2  E5:0.5 G5:0.5 B5:1 A5:1 G5:1  E5:2 G5:2 "
        "B5:1 D6:1 B5:1 G5:1  A5:1 F#5:1 D5:2  E5:1 G5:1 C6:1 E6:1  D6:3 r:1";
    const char* melodyB =
        "E5:1.5 D5:0.5 C5:1 E5:1  F#5:1.5 E5:0.5 D5:1 A5:1  B5:2 F#5:2  G5:3 r:1 "
        "C6:1 B5:1 A5:1 E5:1  F#5:1 A5:1 D6:2  B5:1 A5:1 G5:1 D5:1  G5:4";
    const char* chordsIntro = "G:4 D:4 Em:4 C:4";
    const char* chordsA = "G:4 D:4 Em:4 C:4 G:4 D:4 C:4 D:4";
    const char* chordsB = "C:4 D:4 Bm:4 Em:4 Am:4 D:4 G:4 G:4";
    const char* chordsTag = "C:4 D:4 G:4 G:4";

    double t = 0;
    auto c = Chords(t, chordsIntro);
    Offbeats(piano, c, 64, 74);
    Bass(bass, c, 0, 86);
    Drums(drums, t, 4, 1, 2);
    t += 16;
    c = Chords(t, chordsA);
    Offbeats(piano, c, 64, 78);
    Bass(bass, c, 1, 94);
    // The piano plays chords and tune in one part. Chords centred on 64 reach no higher than 69
    // and the tune goes no lower than D5, key 74, so the two never need the same key at once.
    AddMelody(piano, t, melodyA, 92);
    AddMelody(glock, t, melodyA, 66, 12);
    Drums(drums, t, 8, 2, 2);
    t += 32;
    c = Chords(t, chordsB);
    Pad(violin, c, 62, 60);
    Arpeggio(piano, c, 64, 66);
    Bass(bass, c, 1, 92);
    // The violins likewise hold the pad and the tune together: the pad ends at 67 at most and the
    // tune starts from C5, key 72. Raising the centre of the pad would bring them together.
    AddMelody(violin, t, melodyB, 90);
    Drums(drums, t, 8, 2, 2);
    t += 32;
    c = Chords(t, chordsA);
    Offbeats(piano, c, 64, 76);
    Pad(brass, c, 60, 58);
    Bass(bass, c, 2, 90);
    AddMelody(glock, t, melodyA, 84, 12);
    AddMelody(violin, t, melodyA, 82);
    Drums(drums, t, 8, 3, 2);
    t += 32;
    c = Chords(t, chordsTag);
    Pad(brass, c, 62, 64);
    Bass(bass, c, 0, 88);
    AddMelody(piano, t, "E5:2 F#5:2  G5:4  r:8", 86);
    Drums(drums, t, 2, 1, 2);
    t += 16;
    s.beats = t;
    s.parts = {bass, piano, glock, violin, brass, drums};
    Finish(s, 37);
    return s;
}

// Cues: short, not looping, their tails kept.
Score PraiseCue() {
    Score s;
    s.name = "praise";
    s.bpm = 120;
    s.tailSeconds = 1.2;
    ScorePart celesta = Part("celesta", 0, kCelesta, 100, 70, 70);
    ScorePart vibes = Part("vibraphone", 1, kVibraphone, 90, 50, 70);
    // The value AddMelody returns is taken as the length of the cue: 3 * 0.25 + 1.25 = 2 beats,
    // one second at 120 bpm. The chord under it ends a quarter beat earlier.
    s.beats = AddMelody(celesta, 0, "F5:0.25 A5:0.25 C6:0.25 G6:1.25", 96);
    for (const char* k : {"F4", "A4", "C5", "E5"}) vibes.notes.push_back({0, 1.75, KeyOf(k), 82});
    s.parts = {celesta, vibes};
    return s;
}

Score RewardCue() {
    Score s;
    s.name = "reward";
    s.bpm = 120;
    s.tailSeconds = 1.4;
    ScorePart harp = Part("harp", 0, kHarp, 104, 60, 70);
    ScorePart strings = Part("strings", 1, kStrings, 80, 70, 80);
    ScorePart glock = Part("glockenspiel", 2, kGlockenspiel, 80, 80, 70);
    // The six short notes fill 1.2 beats, so the long F6 starts at 1.2, exactly where the
    // glockenspiel joins in. The strings enter with the fourth note at 0.6 and end with the harp
    // at 2.6, the length set below; changing one note length means adjusting these numbers too.
    AddMelody(harp, 0, "F4:0.2 A4:0.2 C5:0.2 F5:0.2 A5:0.2 C6:0.2 F6:1.4", 92);
    for (const char* k : {"F3", "C4", "A4", "C5"}) strings.notes.push_back({0.6, 2.0, KeyOf(k), 78});
    glock.notes.push_back({1.2, 1.2, KeyOf("F6"), 88});
    glock.notes.push_back({1.2, 1.2, KeyOf("A6"), 74});
    s.beats = 2.6;
    s.parts = {harp, strings, glock};
    return s;
}

Score ResultCue() {
    Score s;
    s.name = "result_cue";
    s.bpm = 120;
    s.tailSeconds = 1.5;
    ScorePart brass = Part("brass", 0, kBrass, 104, 60, 60);
    ScorePart horn = Part("horns", 1, kFrenchHorn, 90, 48, 60);
    ScorePart timp = Part("timpani", 2, 47, 90, 64, 50);
    ScorePart trumpet = Part("trumpet", 3, kTrumpet, 96, 76, 55);
    // Start, length and four keys for each of three chords: two short ones, then one held from 1.0
    // for 2.5 beats. That ends at 3.5, the same as the sum of the trumpet's notes and the length
    // set for the cue.
    const struct { double at, len; const char* notes[4]; } chords[] = {
        {0.0, 0.45, {"Bb3", "D4", "F4", "Bb4"}},
        {0.5, 0.45, {"C4", "E4", "G4", "C5"}},
        {1.0, 2.5, {"F3", "A3", "C4", "F4"}},
    };
    for (const auto& c : chords)
        for (const char* k : c.notes) {
            brass.notes.push_back({c.at, c.len, KeyOf(k), 100});
            // The horns double the brass an octave lower and softer.
            horn.notes.push_back({c.at, c.len, KeyOf(k) - 12, 86});
        }
    AddMelody(trumpet, 0, "D5:0.5 E5:0.5 F5:0.25 A5:2.25", 98);
    // The timpani follow the roots of the three chords, B flat, C and F, struck together with
    // them, so they must move if the chord times do.
    timp.notes.push_back({0, 0.5, KeyOf("Bb2"), 90});
    timp.notes.push_back({0.5, 0.5, KeyOf("C3"), 94});
    timp.notes.push_back({1.0, 2.0, KeyOf("F2"), 110});
    s.beats = 3.5;
    s.parts = {brass, horn, timp, trumpet};
    return s;
}

Score ProgressCue() {
    Score s;
    s.name = "progress";
    s.bpm = 120;
    s.tailSeconds = 0.8;
    ScorePart celesta = Part("celesta", 0, kCelesta, 104, 64, 60);
    // Three notes add up to 1.2 beats, or 0.6 seconds, the shortest of the cues.
    s.beats = AddMelody(celesta, 0, "C6:0.2 F6:0.2 A6:0.8", 96);
    s.parts = {celesta};
    return s;
}

Score VictoryCue() {
    Score s;
    s.name = "victory";
    s.bpm = 120;
    s.tailSeconds = 1.8;
    ScorePart brass = Part("brass", 0, kBrass, 100, 56, 60);
    ScorePart strings = Part("strings", 1, kStrings, 90, 72, 75);
    ScorePart trumpet = Part("trumpet", 2, kTrumpet, 98, 70, 55);
    ScorePart drums = Part("drums", 9, 0, 90, 64, 40);
    // The lengths 0.33, 0.33 and 0.34 add up to exactly one beat, so F5 lands at 1.0 together with
    // the brass, the strings, the crash and the kick. Three times 0.33 would bring the trumpet in
    // slightly ahead of them.
    AddMelody(trumpet, 0, "C5:0.33 C5:0.33 C5:0.34 F5:1 A5:0.5 C6:2.8", 100);
    for (const char* k : {"F3", "A3", "C4", "F4"}) brass.notes.push_back({1.0, 3.8, KeyOf(k), 96});
    for (const char* k : {"F2", "C3", "A3", "F4", "A4"}) strings.notes.push_back({1.0, 3.8, KeyOf(k), 84});
    drums.notes.push_back({1.0, 2.0, kCrash, 96});
    drums.notes.push_back({1.0, 0.5, kKick, 104});
    s.beats = 5.0;
    s.parts = {brass, strings, trumpet, drums};
    return s;
}

}  // namespace ContentGen
