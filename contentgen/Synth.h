#pragma once
#include <string>
#include <vector>

#include "Score.h"

namespace ContentGen {

// Renders scores with real instrument samples (a General MIDI sound font played by a
// software synthesiser). Only `make content` needs it: a build without the synthesiser
// keeps the committed renders (CanRender() is false then).
class Synth {
public:
    static constexpr int kRate = 48000;
    static const char* SoundFontPath();   // the General MIDI font the renders are made with
    static bool CanRender();              // built with the synthesiser and the font is there
    static bool BuiltIn();                // built with the synthesiser

    // Interleaved stereo floats at kRate. A looping score comes out exactly its length,
    // its tail mixed into its start (as when it plays round); a one-shot keeps its tail.
    static std::vector<float> Render(const Score& score);
};

}  // namespace ContentGen
