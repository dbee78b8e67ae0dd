#pragma once
#include <vector>

#include "Score.h"

namespace ContentGen {

// The game's music and its musical cues, as note data. The level music is in F major, and
// the praise, reward and result cues are chords in that key so they sit on top of it.
Score HubMusic();      // the order scene: C major, nylon guitar, marimba and flute
Score LevelMusic();    // the level: F major, electric piano, flute, clarinet, vibraphone
Score ResultMusic();   // the result scene: G major, bright piano, strings, glockenspiel
Score PraiseCue();     // a sparkle of F major, for "like it"
Score RewardCue();     // a rising F major harp run over strings
Score ResultCue();     // brass cadence IV - V - I in F
Score ProgressCue();   // three rising celesta notes
Score VictoryCue();    // a longer tutti cadence in F

}  // namespace ContentGen
