/*
 * Plays the sounds of the master table through the engine's SoundManager, and haptics beside them.
 * It holds no state here: each call looks up the current runtime and its services. Setting finds
 * an entry by name, and the playback calls take such an entry, using its clip to start a sound and
 * its playOptions.id to control one already started.
 */
#include "game/services/SoundAndHapticManager.h"

#include "engine/audio/SoundManager.h"
#include "engine/fx/Haptics.h"
#include "game/core/GameContent.h"
#include "game/core/RuntimeAccess.h"
#include "game/core/SaveAndLoad.h"

namespace Kesto {

namespace {
Engine::SoundManager& Sound() { return Engine::SoundManager::Of(CurrentRuntime()); }
}  // namespace

const MasterData::SeAndBgmMasterData* SoundAndHapticManager::Table() {
    return GameContent::Of(CurrentRuntime()).sounds.get();
}

// The result points into the table rather than to a copy, so it is valid only as long as the table
// is; an unknown name gives null.
const MasterData::SoundSetting* SoundAndHapticManager::Setting(const std::string& field) {
    const MasterData::SeAndBgmMasterData* table = Table();
    if (!table) return nullptr;
    for (const auto* fields : {&MasterData::SeAndBgmMasterData::Fields(), &MasterData::SeAndBgmMasterData::OptionalFields()})
        for (const auto& f : *fields)
            if (field == f.name) return &(table->*(f.member));
    return nullptr;
}

void SoundAndHapticManager::Play(const MasterData::SoundSetting& setting) {
    Sound().Play(setting.clip, setting.playOptions);
}

void SoundAndHapticManager::Pause(const MasterData::SoundSetting& setting) { Sound().Pause(setting.playOptions.id); }
void SoundAndHapticManager::Resume(const MasterData::SoundSetting& setting) { Sound().Resume(setting.playOptions.id); }
void SoundAndHapticManager::Stop(const MasterData::SoundSetting& setting) { Sound().Stop(setting.playOptions.id); }
void SoundAndHapticManager::Free(const MasterData::SoundSetting& setting) { Sound().Free(setting.playOptions.id); }

void SoundAndHapticManager::PlayMusic(const MasterData::SoundSetting& setting) {
    if (!setting.clip) return;
    auto& sound = Sound();
    const std::string& id = setting.playOptions.id;
    // The same clip under this id is left alone, so a scene asking for the piece already on does
    // not restart it.
    if (!id.empty() && sound.ClipOf(id) == setting.clip) return;
    // Must come before Play: both use the same id, so a later fade would fall on the new piece.
    if (!id.empty()) sound.FadeOut(id, 1.f);
    sound.Play(setting.clip, setting.playOptions);
}

void SoundAndHapticManager::PlayAccent(const MasterData::SoundSetting& setting) {
    Sound().PlayVaried(setting.clip, setting.playOptions, setting.variation);
}

void SoundAndHapticManager::Vibrate(const std::string& preset) {
    if (SaveAndLoad::ShouldVibrate()) Engine::Haptics::Of(CurrentRuntime()).Play(preset);
}

void SoundAndHapticManager::OnButtonTapped() {
    // Without a table the tap makes no sound but can still vibrate.
    if (const auto* table = Table()) Play(table->ButtonSfx());
    Vibrate("RigidImpact");
}

}  // namespace Kesto
