#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Biquad.h"
#include "Compositions.h"
#include "Level.h"
#include "Loudness.h"
#include "Synth.h"
#include "VorbisEncoder.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/VorbisDecoder.h"
#include "engine/assets/WavWriter.h"

namespace ContentGen {

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr double kTau = 6.283185307179586;
constexpr double kMusicLufs = -16.0;
constexpr double kEffectPeakDb = -1.0;
constexpr float kVorbisQuality = 0.3f;

using Buffer = std::vector<double>;

// Rounds instead of truncating, so 0.06 s is 2880 samples even if the product lands a hair below.
size_t Frames(double seconds) { return size_t(std::llround(seconds * kRate)); }

// Small deterministic noise source, the same on every machine.
struct Noise {
    std::uint32_t s;
    // A zero seed would make every draw the same, as the shifts and xors keep zero at zero.
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 1u) {}
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return double(s >> 8) / double(1u << 23) - 1.0;
    }
};

// Noise through a band: the texture of most tool sounds.
Buffer Band(size_t n, double lowHz, double highHz, std::uint32_t seed) {
    Noise noise(seed);
    Biquad hp = Biquad::HighPass(lowHz, kRate), hp2 = Biquad::HighPass(lowHz, kRate), lp = Biquad::LowPass(highHz, kRate),
           lp2 = Biquad::LowPass(highHz, kRate);
    Buffer b(n);
    for (auto& v : b) v = lp2.Run(lp.Run(hp2.Run(hp.Run(noise.Next()))));
    return b;
}

// A smooth random envelope: values in 0..1 changing about `rate` times a second.
Buffer Wobble(size_t n, double rate, std::uint32_t seed) {
    Noise noise(seed);
    Biquad lp = Biquad::LowPass(rate, kRate), lp2 = Biquad::LowPass(rate, kRate);
    Buffer b(n);
    double peak = 1e-9;
    for (auto& v : b) {
        v = lp2.Run(lp.Run(noise.Next()));
        peak = std::max(peak, std::fabs(v));
    }
    for (auto& v : b) v = 0.5 + 0.5 * v / peak;
    return b;
}

// Makes a loop seamless: the last `fade` seconds are blended into the beginning.
void LoopFade(Buffer& b, double fade) {
    const size_t n = Frames(fade);
    // The buffer must be longer than two fades; otherwise it is returned unchanged.
    if (n * 2 >= b.size()) return;
    // The tail is copied before the buffer is cut, and the result is shorter by the fade: 2.2 s
    // with a 0.2 s fade loops at 2.0 s.
    Buffer tail(b.end() - long(n), b.end());
    b.resize(b.size() - n);
    for (size_t i = 0; i < n; ++i) {
        // At i = 0 only the tail sounds, and its first sample is the one that followed the new
        // last sample, so the wrap is continuous. The square roots keep the power level through
        // the blend: halfway both weights are 0.71.
        const double w = double(i) / double(n);
        b[i] = b[i] * std::sqrt(w) + tail[i] * std::sqrt(1.0 - w);
    }
}

// ---- The effects ---------------------------------------------------------------------

Buffer Click() {
    // A light tap: a bright tick on a short wooden body.
    Buffer b(Frames(0.06), 0.0);
    Buffer tick = Band(b.size(), 2500, 9000, 41);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The tick dies within a few milliseconds while the body lasts longer. Its pitch falls as
        // 900 - 6000 t Hz, twice the slope written here, because the factor is multiplied by t
        // again: 900 Hz at the start, 540 Hz at 0.06 s.
        b[i] = tick[i] * std::exp(-t * 400.0) * 1.2 + std::sin(kTau * (900.0 - 3000.0 * t) * t) * std::exp(-t * 90.0) * 0.6;
    }
    return b;
}

Buffer MarkerScratch() {
    // A felt tip dragged over burlap: a bright rasp that catches on every thread of the weave.
    const size_t n = Frames(2.2);
    Buffer hiss = Band(n, 2200, 11000, 7), rasp = Band(n, 700, 2400, 8);
    Buffer grain = Wobble(n, 55, 9), drift = Wobble(n, 3, 10);
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        // Cubing turns the middle value 0.5 into 0.125, so only the high points of the grain stand
        // out as catches.
        const double bump = std::pow(grain[i], 3.0);
        b[i] = hiss[i] * (0.35 + 0.9 * bump) * (0.7 + 0.3 * drift[i]) + rasp[i] * 0.35 * bump;
    }
    LoopFade(b, 0.2);
    return b;
}

Buffer TuftingBuzz() {
    // The gun's motor under the punches: a motor whine and the needle's rattle at 24 a second.
    // Whole cycles of both in one second, so it loops.
    const size_t n = Frames(1.0);
    Buffer rattle = Band(n, 1500, 7000, 12);
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double saw = 0;
        // Nine harmonics at 1/h approach a sawtooth; the phase offset per harmonic keeps their
        // peaks from piling up.
        for (int h = 1; h <= 9; ++h) saw += std::sin(kTau * 96.0 * h * t + h * 0.7) / h;
        const double phase = std::fmod(t * 24.0, 1.0);
        // phase runs from 0 to 1 between needle strikes. The rattle has fallen to e^-14, under a
        // millionth, before the next one, so its noise leaves no step where the loop wraps.
        b[i] = 0.22 * saw * (0.85 + 0.15 * std::sin(kTau * 4 * t)) + rattle[i] * 0.55 * std::exp(-phase * 14.0);
    }
    return b;
}

Buffer TuftPunch() {
    // One stitch: the needle's click, the yarn forced through the cloth, a low thump of the
    // frame. Short: the gun stitches dozens of times a second and each one must stay distinct.
    Buffer b(Frames(0.06), 0.0);
    Buffer click = Band(b.size(), 4000, 14000, 21), thock = Band(b.size(), 700, 2200, 22);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The phase is summed sample by sample because the pitch changes, dropping from 180 Hz
        // towards 70 Hz.
        phase += kTau * (70.0 + 110.0 * std::exp(-t * 60.0)) / kRate;
        // Stays at 1 until 0.05 s, then falls in a straight line: 0.5 at 0.055 s.
        const double end = std::min(1.0, (0.06 - t) / 0.01);   // no click where it stops
        b[i] = (click[i] * std::exp(-t * 700.0) * 1.6 + thock[i] * std::exp(-t * 150.0) * 1.1 +
                std::sin(phase) * std::exp(-t * 70.0) * 0.9) * end;
    }
    return b;
}

Buffer BrushSwish() {
    // Glue brushed over the back: soft bristles in strokes, no sharp edge.
    const size_t n = Frames(2.4);
    Buffer body = Band(n, 300, 3800, 99), bristle = Band(n, 3000, 9000, 98);
    Buffer strokes = Wobble(n, 2.2, 97), grain = Wobble(n, 30, 96);
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        // Strokes swing the level between 0.45 and 1, so the brush never goes silent. The same
        // factor drives both layers, which keeps them moving as one.
        const double s = 0.45 + 0.55 * strokes[i];
        b[i] = body[i] * s + bristle[i] * 0.35 * s * grain[i];
    }
    LoopFade(b, 0.3);
    return b;
}

Buffer ScissorsGlide() {
    // The blades pushing through pile between snips: a soft, fibrous crunch.
    const size_t n = Frames(1.6);
    Buffer fibre = Band(n, 1200, 8000, 31), body = Band(n, 250, 1200, 32);
    Buffer grain = Wobble(n, 40, 33);
    Buffer b(n);
    // Squaring the grain makes separate crunches, while the 0.2 floor and the steady body fill the
    // gaps between them.
    for (size_t i = 0; i < n; ++i) b[i] = fibre[i] * (0.2 + 0.8 * std::pow(grain[i], 2.0)) + body[i] * 0.3;
    LoopFade(b, 0.2);
    return b;
}

Buffer Snip() {
    // Two steel blades closing: a click, a short metallic ring and the cut fibres.
    Buffer b(Frames(0.18), 0.0);
    Buffer cut = Band(b.size(), 2500, 12000, 51);
    // Pairs of frequency and strength. The upper ones are not whole multiples of the lowest, which
    // makes the ring sound metallic and not like a pitched note.
    const double partials[][2] = {{3150, 0.5}, {4720, 0.35}, {6930, 0.25}, {9310, 0.15}};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        double ring = 0;
        for (const auto& p : partials) ring += std::sin(kTau * p[0] * t) * p[1];
        // A half sine that rises and returns to 0 within 30 ms, just before the snip itself
        // starts.
        const double close = t < 0.03 ? std::sin(M_PI * t / 0.03) : 0.0;   // the blades sliding shut
        // From 0.03 s the cut jumps in at 1.2 and decays together with the ring. The max holds the
        // exponent at zero before that moment, where it would otherwise grow.
        b[i] = cut[i] * (close * 0.6 + std::exp(-std::max(0.0, t - 0.03) * 80.0) * (t >= 0.03 ? 1.2 : 0.0)) +
               ring * (t >= 0.03 ? std::exp(-(t - 0.03) * 60.0) * 0.5 : 0.0);
    }
    return b;
}

Buffer ShaverHum() {
    // The shaver's motor: a buzzing hum with the blades' hiss on top. Whole cycles in a second.
    const size_t n = Frames(1.0);
    Buffer hiss = Band(n, 3000, 9000, 61);
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double hum = 0;
        // Even harmonics are divided by a further 1.8, leaving the odd ones to dominate.
        for (int h = 1; h <= 12; ++h) hum += std::sin(kTau * 120.0 * h * t) / (h * (h % 2 ? 1.0 : 1.8));
        // Squashes the sum into -1..1. The curve works sample by sample, so the hum still repeats
        // exactly after one second.
        hum = std::tanh(hum * 1.6);   // the buzz of a small motor
        b[i] = hum * 0.55 * (0.9 + 0.1 * std::sin(kTau * 6.0 * t)) + hiss[i] * 0.3;
    }
    return b;
}

// ---- Mastering and files -------------------------------------------------------------

std::vector<float> ToFloat(const std::vector<std::int16_t>& s) {
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = float(s[i]) / 32768.f;
    return out;
}

std::vector<std::int16_t> ToPcm(const Buffer& b, double gain) {
    std::vector<std::int16_t> out;
    out.reserve(b.size());
    // The upper limit is one step under 1.0: full scale would round to 32768, which does not fit
    // in 16 bits.
    for (double v : b) out.push_back(std::int16_t(std::lround(std::clamp(v * gain, -1.0, 32767.0 / 32768.0) * 32768.0)));
    return out;
}

// An effect scaled so its peak sits at -1 dBFS, as 16-bit mono WAV.
void WriteEffect(const Buffer& b, const std::string& path) {
    // Starts above zero so that a silent buffer does not divide by zero.
    double peak = 1e-12;
    for (double v : b) peak = std::max(peak, std::fabs(v));
    Engine::AudioClip clip;
    clip.sampleRate = kRate;
    clip.channels = 1;
    // -1 dB is a factor of 0.891, so a buffer peaking at 2.0 gets a gain of 0.446 and its peak
    // lands near 29205.
    clip.samples = ToPcm(b, std::pow(10.0, kEffectPeakDb / 20.0) / peak);
    if (!Engine::WriteWav(path, clip)) throw std::runtime_error(path + ": cannot be written");
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error(path + ": cannot be written");
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path + ": cannot be read");
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Fills channels and rate from the stream, since Master and MeasureClip need both to measure the
// samples.
std::vector<float> DecodeOgg(const std::vector<unsigned char>& bytes, int& channels, int& rate) {
    Engine::VorbisDecoder d(std::make_shared<const std::vector<unsigned char>>(bytes));
    channels = d.Channels();
    rate = d.SampleRate();
    return ToFloat(d.ReadAll());
}

// A rendered score, brought to its target (loudness for music, peak for cues) as measured
// in the encoded file itself: encode, measure, correct, encode again.
std::vector<unsigned char> Master(std::vector<float> samples, bool music) {
    // Works on the samples taken by value, so corrections add up over the passes and the caller's
    // data stays as it was. +6 dB is a factor of about 2.
    auto scale = [&](double db) {
        const float g = float(std::pow(10.0, db / 20.0));
        for (auto& v : samples) v *= g;
    };
    const Loudness before = Loudness::Measure(samples, 2, Synth::kRate);
    // A first correction on the raw samples, so the passes below only have to remove what encoding
    // shifts.
    scale(music ? kMusicLufs - before.lufs : kEffectPeakDb - before.peakDb);
    std::vector<unsigned char> bytes;
    // Ends early once the decoded clip is within 0.05 dB of the target; after three encodes the
    // last one is returned as it is.
    for (int pass = 0; pass < 3; ++pass) {
        bytes = VorbisEncoder::Encode(samples, 2, Synth::kRate, kVorbisQuality);
        int ch = 0, rate = 0;
        const std::vector<float> decoded = DecodeOgg(bytes, ch, rate);
        const Loudness got = Loudness::Measure(decoded, ch, rate);
        const double off = music ? kMusicLufs - got.lufs : kEffectPeakDb - got.peakDb;
        if (std::fabs(off) < 0.05) break;
        scale(off);
    }
    return bytes;
}

// file points at string literals, score composes the piece anew on each call, and music chooses
// between loudness and peak as the target.
struct Rendered {
    const char* file;
    std::function<Score()> score;
    bool music;
};

const std::vector<Rendered>& RenderedClips() {
    static const std::vector<Rendered> clips = {
        {"hub_bgm.ogg", HubMusic, true},          {"level_bgm.ogg", LevelMusic, true},
        {"result_bgm.ogg", ResultMusic, true},    {"like_it_chime.ogg", PraiseCue, false},
        {"reward_obtain.ogg", RewardCue, false},  {"result_fanfare.ogg", ResultCue, false},
        {"progress_up.ogg", ProgressCue, false},  {"victory.ogg", VictoryCue, false},
    };
    return clips;
}

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

// file is relative to contentRoot. The final file is read back from disk, so the report describes
// what was really written.
ClipReport MeasureClip(const std::string& contentRoot, const std::string& file) {
    const auto bytes = ReadBytes((fs::path(contentRoot) / file).string());
    ClipReport r;
    r.file = file;
    std::vector<float> samples;
    // The format is recognised by the four bytes that open an Ogg page, not by the file's
    // extension.
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS")) {
        samples = DecodeOgg(bytes, r.channels, r.rate);
    } else {
        Engine::ContentReader reader(contentRoot);
        auto clip = reader.ReadClip(file);
        r.channels = clip->channels;
        r.rate = clip->sampleRate;
        samples = ToFloat(clip->samples);
    }
    const Loudness l = Loudness::Measure(samples, r.channels, r.rate);
    // samples holds all channels together: 96000 values in stereo at 48000 Hz are one second. A
    // channel count or rate of 0 gives 0 seconds.
    r.seconds = r.channels && r.rate ? double(samples.size()) / r.channels / r.rate : 0;
    r.lufs = l.lufs;
    r.peakDb = l.peakDb;
    return r;
}

std::vector<ClipReport> WriteSounds(const std::string& contentRoot, const SoundOptions& options) {
    const std::string dir = contentRoot + "/Sounds";
    fs::create_directories(dir);
    // Clips of earlier versions go: the folder holds exactly what the sound table uses.
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && (e.path().extension() == ".wav" || e.path().extension() == ".ogg")) {
            const std::string name = e.path().filename().string();
            bool rendered = false;
            // Without rendering, these files have to survive the clean-up, as they may be the very
            // ones needed below when previous is the same content folder.
            for (const auto& r : RenderedClips()) rendered = rendered || name == r.file;
            if (!rendered || options.render) fs::remove(e.path());
        }

    const std::pair<const char*, std::function<Buffer()>> effects[] = {
        {"button_click.wav", Click},         {"marker_scribble.wav", MarkerScratch},
        {"tufting_buzz.wav", TuftingBuzz},   {"tuft_punch.wav", TuftPunch},
        {"brush_swish.wav", BrushSwish},     {"scissors_glide.wav", ScissorsGlide},
        {"cut_snip.wav", Snip},              {"shaver_hum.wav", ShaverHum},
    };
    std::vector<ClipReport> reports;
    for (const auto& [file, make] : effects) {
        WriteEffect(make(), dir + "/" + file);
        ClipReport r = MeasureClip(contentRoot, std::string("Sounds/") + file);
        r.target = "-1 dBFS peak";
        reports.push_back(r);
    }
    for (const auto& clip : RenderedClips()) {
        // The score is composed even when its file is only copied, because the report needs its
        // fingerprint.
        const Score score = clip.score();
        const std::string path = dir + "/" + clip.file;
        if (options.render) {
            WriteBytes(path, Master(Synth::Render(score), clip.music));
        } else {
            const fs::path from = fs::path(options.previous) / "Sounds" / clip.file;
            if (!fs::exists(from)) throw std::runtime_error(from.string() + ": missing, and this build cannot render it (run `make content`)");
            std::error_code same;
            // Copying a file onto itself is an error, so that case is skipped. The error_code form
            // keeps a target that does not exist yet from throwing.
            if (!fs::equivalent(from, path, same)) fs::copy_file(from, path, fs::copy_options::overwrite_existing);
        }
        ClipReport r = MeasureClip(contentRoot, std::string("Sounds/") + clip.file);
        r.target = clip.music ? "-16 LUFS" : "-1 dBFS peak";
        r.score = fmt::format("{:016x}", score.Hash());
        reports.push_back(r);
    }

    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : reports) {
        // Loudness needs one 400 ms block: shorter clips have none.
        nlohmann::json j = {{"file", r.file},         {"rate", r.rate},       {"channels", r.channels},
                            {"seconds", Round2(r.seconds)}, {"lufs", r.seconds < 0.4 ? nlohmann::json() : nlohmann::json(Round2(r.lufs))},
                            {"peakDb", Round2(r.peakDb)}, {"target", r.target}};
        // Only clips made from a score carry a fingerprint; effects leave the field out.
        if (!r.score.empty()) j["score"] = r.score;
        list.push_back(j);
    }
    // Written last, so an exception on any clip leaves this list unwritten.
    WriteJson({{"clips", list}}, dir + "/mastering.json");
    return reports;
}

}  // namespace ContentGen
