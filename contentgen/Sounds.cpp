#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/assets/WavWriter.h"

namespace ContentGen {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// Small deterministic noise source, the same on every machine.
struct Noise {
    std::uint32_t s = 0x12345678u;
    double Next() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

using Buffer = std::vector<double>;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A plucked/bell-like note added at t0 seconds.
void Note(Buffer& b, double t0, double dur, double freq, double amp, double decay, int harmonics = 3, double attack = 0.005) {
    size_t start = size_t(t0 * kRate), len = size_t(dur * kRate);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        double release = std::min(1.0, (dur - t) / 0.02);
        double v = 0.0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(kTau * freq * h * t) / (h * h);
        b[start + i] += amp * env * std::max(0.0, release) * v;
    }
}

// Makes a loop seamless: the last `fade` seconds are blended into the beginning.
void LoopFade(Buffer& b, double fade) {
    size_t n = size_t(fade * kRate);
    if (n * 2 >= b.size()) return;
    Buffer tail(b.end() - long(n), b.end());
    b.resize(b.size() - n);
    for (size_t i = 0; i < n; ++i) {
        double w = double(i) / double(n);
        b[i] = b[i] * w + tail[i] * (1.0 - w);
    }
}

void Save(const Buffer& b, const std::string& dir, const std::string& name, double gain = 0.9) {
    double peak = 1e-9;
    for (double v : b) peak = std::max(peak, std::fabs(v));
    Engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    clip.channels = 1;
    clip.samples.reserve(b.size());
    for (double v : b) clip.samples.push_back(std::int16_t(std::lround(std::clamp(v / peak * gain, -1.0, 1.0) * 32000.0)));
    std::string path = dir + "/" + name + ".wav";
    if (!Engine::WriteWav(path, clip)) throw std::runtime_error(path + ": cannot be written");
}

Buffer MainBgm() {
    // 16 beats at 100 bpm in C major: I - vi - IV - V, a soft pluck melody over pads and bass.
    const double beat = 0.6;
    Buffer b(size_t(16 * beat * kRate) + size_t(0.5 * kRate), 0.0);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[16] = {76, 79, 81, 79, 76, 72, 74, 76, 77, 76, 72, 69, 71, 74, 79, 74};
    for (int bar = 0; bar < 4; ++bar) {
        double t = bar * 4 * beat;
        for (int k = 0; k < 3; ++k) Note(b, t, 4 * beat, Midi(chords[bar][k]), 0.10, 0.6, 2, 0.08);
        Note(b, t, 2 * beat, Midi(chords[bar][0] - 24), 0.30, 1.5, 2);
        Note(b, t + 2 * beat, 2 * beat, Midi(chords[bar][0] - 24 + 7), 0.25, 1.5, 2);
    }
    for (int i = 0; i < 16; ++i) {
        Note(b, i * beat, beat * 0.95, Midi(melody[i]), 0.22, 4.0, 3);
        if (i % 2 == 1) Note(b, i * beat + beat * 0.5, beat * 0.45, Midi(melody[i] + 12), 0.06, 7.0, 2);
    }
    LoopFade(b, 0.5);
    return b;
}

Buffer Click() {
    Buffer b(size_t(0.09 * kRate), 0.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double f = 1400.0 - 5000.0 * t;
        b[i] = std::sin(kTau * f * t) * std::exp(-t * 60.0);
    }
    return b;
}

// Band-limited noise: a one-pole low-pass minus a slower one.
Buffer BandNoise(double seconds, double lowCut, double highCut, std::uint32_t seed) {
    Noise n;
    n.s = seed;
    Buffer b(size_t(seconds * kRate));
    double a = 0, c = 0;
    double ka = 1.0 - std::exp(-kTau * highCut / kRate), kc = 1.0 - std::exp(-kTau * lowCut / kRate);
    for (auto& v : b) {
        double x = n.Next();
        a += ka * (x - a);
        c += kc * (a - c);
        v = a - c;
    }
    return b;
}

Buffer Marker() {
    Buffer b = BandNoise(1.6, 900.0, 4500.0, 7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        b[i] *= 0.55 + 0.45 * std::sin(kTau * 5.0 * t) * std::sin(kTau * 1.25 * t + 0.7);
    }
    LoopFade(b, 0.1);
    return b;
}

Buffer Tufting() {
    // A motor buzz with the needle's punches, 18 a second; whole cycles so it loops.
    Buffer b(size_t(1.0 * kRate));
    Noise n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double saw = 0.0;
        for (int h = 1; h <= 6; ++h) saw += std::sin(kTau * 110.0 * h * t) / h;
        double phase = std::fmod(t * 18.0, 1.0);
        double punch = std::exp(-phase * 22.0);
        b[i] = 0.35 * saw * (0.6 + 0.4 * punch) + 0.5 * punch * n.Next() * 0.6;
    }
    return b;
}

Buffer Brush() {
    Buffer b = BandNoise(1.8, 300.0, 2200.0, 99);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        b[i] *= 0.35 + 0.65 * std::pow(std::sin(kTau * t / 0.9 * 0.5), 2.0);
    }
    LoopFade(b, 0.15);
    return b;
}

void Snip(Buffer& b, double t0, std::uint32_t seed) {
    Noise n;
    n.s = seed;
    size_t start = size_t(t0 * kRate);
    for (size_t i = 0; i < size_t(0.12 * kRate) && start + i < b.size(); ++i) {
        double t = double(i) / kRate;
        double ring = std::sin(kTau * 3100.0 * t) * 0.5 + std::sin(kTau * 4700.0 * t) * 0.3;
        b[start + i] += (n.Next() * std::exp(-t * 90.0) + ring * std::exp(-t * 45.0)) * 0.8;
    }
}

Buffer Scissors() {
    Buffer b(size_t(0.8 * kRate), 0.0);
    Snip(b, 0.02, 3);
    Snip(b, 0.42, 5);
    return b;
}

Buffer Shaver() {
    Buffer b(size_t(1.0 * kRate));
    Noise n;
    double lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double hum = std::sin(kTau * 150.0 * t) + 0.5 * std::sin(kTau * 300.0 * t) + 0.25 * std::sin(kTau * 450.0 * t);
        lp += 0.2 * (n.Next() - lp);
        b[i] = hum * (0.8 + 0.2 * std::sin(kTau * 6.0 * t)) * 0.4 + lp * 0.25;
    }
    return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, double tail, double amp, double decay, int harmonics) {
    Buffer b(size_t((notes.size() * step + tail) * kRate), 0.0);
    for (size_t i = 0; i < notes.size(); ++i)
        Note(b, i * step, tail + (notes.size() - i) * step, Midi(notes[i]), amp, decay, harmonics);
    return b;
}

Buffer Fanfare(double scale) {
    // Brassy chords: C - F - G - C, held last.
    Buffer b(size_t(2.6 * scale * kRate), 0.0);
    const int chords[4][3] = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {72, 76, 79}};
    const double at[4] = {0.0, 0.28, 0.56, 0.9};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            Note(b, at[c] * scale, (c == 3 ? 1.6 : 0.3) * scale, Midi(chords[c][k]), 0.25, c == 3 ? 1.8 : 6.0, 6, 0.02);
    return b;
}

Buffer ProgressUp() {
    Buffer b(size_t(0.35 * kRate), 0.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double f = 520.0 * std::pow(2.0, t / 0.35 * 1.0);
        b[i] = std::sin(kTau * f * t) * std::min(1.0, t / 0.01) * std::exp(-t * 6.0);
    }
    return b;
}

}  // namespace

void WriteSounds(const std::string& contentRoot) {
    std::string dir = contentRoot + "/Sounds";
    std::filesystem::create_directories(dir);
    Save(MainBgm(), dir, "main_bgm", 0.7);
    Save(Click(), dir, "button_click");
    Save(Marker(), dir, "marker_scribble", 0.6);
    Save(Tufting(), dir, "tufting_buzz", 0.6);
    Save(Brush(), dir, "brush_swish", 0.6);
    Save(Scissors(), dir, "scissors_snip", 0.7);
    Save(Shaver(), dir, "shaver_hum", 0.55);
    Save(Arpeggio({84, 88, 91, 96}, 0.08, 0.7, 0.3, 5.0, 2), dir, "like_it_chime");
    Save(Fanfare(1.0), dir, "result_fanfare");
    Save(ProgressUp(), dir, "progress_up");
    Save(Arpeggio({72, 76, 79, 84, 88, 91}, 0.06, 0.6, 0.3, 4.0, 3), dir, "reward_obtain");
    Save(Fanfare(1.3), dir, "victory");
}

}  // namespace ContentGen
