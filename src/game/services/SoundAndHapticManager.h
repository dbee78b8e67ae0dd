#pragma once
#include <string>

#include "game/core/MasterData.h"

namespace Kesto {

// The game's front to the sound manager and the haptics service. Sound is never gated
// here: with the sound switch off, sounds play into the muted master track.
class SoundAndHapticManager {
public:
    static void Play(const MasterData::SoundSetting& setting);
    static void Pause(const MasterData::SoundSetting& setting);
    static void Resume(const MasterData::SoundSetting& setting);
    static void Stop(const MasterData::SoundSetting& setting);
    static void Free(const MasterData::SoundSetting& setting);
    // A scene's music: the piece playing under the setting's identifier fades out as this
    // one fades in; nothing happens when this piece already plays there.
    static void PlayMusic(const MasterData::SoundSetting& setting);
    // A one-shot accent with the setting's random variation of pitch and level.
    static void PlayAccent(const MasterData::SoundSetting& setting);
    // The sound table (the director's, or the one read at boot before there is a director)
    // and one of its settings by field name ("markerPenSfx", "levelBgm"); null if none.
    static const MasterData::SeAndBgmMasterData* Table();
    static const MasterData::SoundSetting* Setting(const std::string& field);
    // Plays the preset ("RigidImpact", "Warning", "Failure") when vibration is allowed.
    static void Vibrate(const std::string& preset);
    // The click of the sound table's buttonSfx and the "RigidImpact" tick.
    static void OnButtonTapped();
};

}  // namespace Kesto
