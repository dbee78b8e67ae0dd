#pragma once
#include <cstddef>
#include <vector>

namespace ContentGen {

// Loudness as broadcast meters measure it: K-weighted, gated, integrated over the clip
// (LUFS); peak as the largest sample (dBFS). Samples are interleaved, -1..1.
struct Loudness {
    double lufs = -70;    // integrated loudness; -70 for silence or a clip shorter than one 400 ms block
    double peakDb = -120;

    static Loudness Measure(const std::vector<float>& samples, int channels, int rate);
    static double PeakDb(const std::vector<float>& samples);
};

}  // namespace ContentGen
