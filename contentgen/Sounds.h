#pragma once
#include <string>
#include <vector>

namespace ContentGen {

// How the rendered clips (music and musical cues, made with the synthesiser) are produced.
struct SoundOptions {
    // Render them anew. Otherwise they are taken from `previous` (the committed content)
    // and only measured, for builds without the synthesiser.
    bool render = true;
    std::string previous;
};

// One clip as written, with what the mastering measured in the file itself.
struct ClipReport {
    std::string file;   // relative to the content root
    int rate = 0;
    int channels = 0;
    double seconds = 0;
    double lufs = 0;
    double peakDb = 0;
    std::string target;   // "-16 LUFS" or "-1 dBFS peak"
    std::string score;    // fingerprint of the score a rendered clip was made from ("" if synthesised)
};

// Makes every clip of the sound table under contentRoot/Sounds/: the effects synthesised as
// 16-bit WAV at 48 kHz, the music and cues rendered to Ogg Vorbis. Every clip is normalised
// (music to -16 LUFS integrated, effects to a -1 dBFS peak) and the measurements are written
// to Sounds/mastering.json. Returns them.
std::vector<ClipReport> WriteSounds(const std::string& contentRoot, const SoundOptions& options = {});

// Reads a clip file (WAV or Ogg) back as floats and measures it.
ClipReport MeasureClip(const std::string& contentRoot, const std::string& file);

}  // namespace ContentGen
