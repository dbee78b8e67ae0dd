#include <gtest/gtest.h>

#include <cmath>

#include "Loudness.h"

namespace {

std::vector<float> Sine(double seconds, double hz, double dbfs, int channels, bool leftOnly = false) {
    const int rate = 48000;
    const size_t n = size_t(seconds * rate);
    const double a = std::pow(10.0, dbfs / 20.0);
    std::vector<float> out(n * size_t(channels));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] = leftOnly && c > 0 ? 0.f : float(a * std::sin(2 * M_PI * hz * double(i) / rate));
    return out;
}

}  // namespace

// The meter against the reference points of the loudness standard: a full-scale 997 Hz tone
// in one channel reads -3.01 LUFS, the same tone in both at -20 dBFS reads -20 LUFS.
TEST(Loudness, MatchesTheStandardsReferenceTones) {
    struct Case { const char* what; std::vector<float> samples; int channels; double lufs; double peak; };
    const Case cases[] = {
        {"997 Hz, 0 dBFS, mono", Sine(5, 997, 0, 1), 1, -3.01, 0.0},
        {"997 Hz, 0 dBFS, left of stereo", Sine(5, 997, 0, 2, true), 2, -3.01, 0.0},
        {"997 Hz, -20 dBFS, both channels", Sine(5, 997, -20, 2), 2, -20.0, -20.0},
        {"100 Hz weighs 1.8 dB less than 1 kHz", Sine(5, 100, -20, 2), 2, -21.8, -20.0},
        {"silence", std::vector<float>(48000 * 2, 0.f), 2, -70.0, -120.0},
        {"shorter than one 400 ms block", Sine(0.3, 997, 0, 1), 1, -70.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto l = ContentGen::Loudness::Measure(c.samples, c.channels, 48000);
        EXPECT_NEAR(l.lufs, c.lufs, 0.1);
        EXPECT_NEAR(l.peakDb, c.peak, 0.01);
    }
    // The relative gate: a loud half and a half 25 dB quieter read as the loud half alone
    // (without the gate they would average 3 dB lower; blocks across the edge pull a little).
    auto halves = Sine(4, 997, -20, 2);
    const auto quiet = Sine(4, 997, -45, 2);
    halves.insert(halves.end(), quiet.begin(), quiet.end());
    EXPECT_NEAR(ContentGen::Loudness::Measure(halves, 2, 48000).lufs, -20.0, 0.25);
}
