/*
 * Tells whether a level's files and the scene's effects are in, and fills the empty slots once
 * they are. Missing only looks: it asks the content reader what is still on its way. Arrived
 * builds on it and, when nothing is missing, reads the postponed pictures and clips into the
 * shared GameContent tables. WaitFor repeats that check as a task, keeping waiting_ up to date for
 * Waiting().
 */
#include "game/services/LevelContent.h"

#include "engine/assets/AssetLoader.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/SoundManager.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"

namespace Kesto {

namespace {

// Null for no catalogue, a negative level or one past the end; the callers take that as nothing to
// wait for.
MasterData::LevelDetail* DetailOf(Engine::Runtime& runtime, int level) {
    auto& levels = GameContent::Of(runtime).levels;
    if (!levels || level < 0 || level >= static_cast<int>(levels->entries.size())) return nullptr;
    return &levels->entries[static_cast<size_t>(level)];
}

// Every setting of the sound table, music and effects alike.
template <typename F>
void ForEachSound(Engine::Runtime& runtime, F&& f) {
    // f gets a reference into the shared table itself, so a clip that Arrived stores through it
    // stays there.
    auto& sounds = GameContent::Of(runtime).sounds;
    if (!sounds) return;
    for (const auto* fields : {&MasterData::SeAndBgmMasterData::Fields(), &MasterData::SeAndBgmMasterData::OptionalFields()})
        for (const auto& field : *fields) f((*sounds).*field.member);
}

// The music comes when it comes (SceneMusic); the effects are part of the level scene.
bool IsEffect(const MasterData::SoundSetting& s) { return s.playOptions.track != Engine::SoundTrack::Music; }

}  // namespace

std::string LevelContent::Missing(int level) const {
    const MasterData::LevelDetail* detail = DetailOf(runtime_, level);
    if (!detail) return {};
    const Engine::ContentReader& content = Engine::AssetLoader::Of(runtime_).Content();
    if (content.ArrivingUnder("Levels/" + detail->folder)) return detail->folder;
    bool effects = false;
    ForEachSound(runtime_, [&](const MasterData::SoundSetting& s) {
        // A clip already loaded is never asked about, and the earlier result is kept, so one
        // arriving effect is enough.
        effects = effects || (IsEffect(s) && !s.clip && content.Arriving(s.clipPath));
    });
    return effects ? kEffects : std::string();
}

bool LevelContent::Arrived(int level) {
    if (!Missing(level).empty()) return false;
    Engine::ContentReader& content = Engine::AssetLoader::Of(runtime_).Content();
    if (MasterData::LevelDetail* detail = DetailOf(runtime_, level)) {
        for (const auto& later : detail->laterPictures)
            (*detail).*later.slot = GameContent::ReadPicture(content, later.path, later.field);
        // With the list empty, a later call for this level reads no picture twice; the !s.clip
        // test below does the same for effects.
        detail->laterPictures.clear();
    }
    ForEachSound(runtime_, [&](MasterData::SoundSetting& s) {
        if (IsEffect(s) && !s.clip && content.ComesLater(s.clipPath)) s.clip = GameContent::ReadClip(content, s.clipPath, GameContent::kSoundsFile);
    });
    return true;
}

Engine::Task<> LevelContent::WaitFor(int level) {
    if (Arrived(level)) co_return;
    // Cleared however the wait ends: a task whose owner goes is ended without resuming.
    struct Shown {
        std::string& waiting;
        ~Shown() { waiting.clear(); }
    } shown{waiting_};
    co_await Engine::Until([this, level] {
        // Set before Arrived, so Waiting() moves from the folder to kEffects as the pictures come
        // in.
        waiting_ = Missing(level);
        return Arrived(level);
    });
}

std::string LevelContent::Next() const {
    const MasterData::LevelDetail* detail = DetailOf(runtime_, PlayerData::Load().Level);
    return detail ? detail->folder : std::string();
}

}  // namespace Kesto
