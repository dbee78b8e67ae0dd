/*
 * Takes the peak straight from the samples, and the loudness from two filters run in series over
 * each channel. The squared output of the channels is added up in shared 100 ms steps, four
 * neighbouring steps make a block, and the blocks that pass two gates are averaged as energy
 * before the conversion to decibels.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"

namespace ContentGen {

namespace {

// The K-weighting: a high shelf (+4 dB above about 1.7 kHz, the head's effect) and a high
// pass near 38 Hz, designed for any rate from their analogue prototypes.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

double Loudness::PeakDb(const std::vector<float>& samples) {
    float peak = 0.f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // The logarithm of zero is minus infinity, so silence gets a floor instead. A peak of 0.5
    // gives about -6.02.
    return peak > 0.f ? 20.0 * std::log10(double(peak)) : -120.0;
}

Loudness Loudness::Measure(const std::vector<float>& samples, int channels, int rate) {
    Loudness out;
    out.peakDb = PeakDb(samples);
    if (channels <= 0 || rate <= 0) return out;
    const size_t frames = samples.size() / size_t(channels);
    // Mean square of the weighted signal per 100 ms step; blocks are 400 ms, overlapping by 75 %.
    const size_t step = size_t(rate) / 10;
    std::vector<double> stepEnergy(frames / step, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Fresh filters for each channel, so none starts with the state another channel left
        // behind.
        Biquad shelf = Shelf(rate), hp = HighPass(rate);
        for (size_t i = 0; i < stepEnergy.size() * step; ++i) {
            const double y = hp.Run(shelf.Run(samples[i * size_t(channels) + size_t(c)]));
            stepEnergy[i / step] += y * y;
        }
    }
    std::vector<double> blocks;
    // At 48000 Hz a step is 4800 frames: one second has 10 steps and so 7 blocks.
    for (size_t s = 0; s + 4 <= stepEnergy.size(); ++s)
        blocks.push_back((stepEnergy[s] + stepEnergy[s + 1] + stepEnergy[s + 2] + stepEnergy[s + 3]) / double(4 * step));
    auto lufs = [](double energy) { return -0.691 + 10.0 * std::log10(energy); };
    auto gated = [&](double threshold) {
        double sum = 0;
        size_t n = 0;
        for (double e : blocks)
            if (e > 0 && lufs(e) > threshold) {
                sum += e;
                ++n;
            }
        return n ? sum / double(n) : 0.0;
    };
    const double absolute = gated(-70.0);
    if (absolute <= 0) return out;
    // The second gate follows the clip: if the first pass averages -20, blocks at -30 or below
    // drop out.
    const double relative = gated(lufs(absolute) - 10.0);
    if (relative > 0) out.lufs = lufs(relative);
    return out;
}

}  // namespace ContentGen
