#include "game/services/LevelContent.h"

#include "engine/assets/AssetLoader.h"
#include "engine/async/Scheduler.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"

namespace Kesto {

namespace {

MasterData::LevelDetail* DetailOf(Engine::Runtime& runtime, int level) {
    auto& levels = GameContent::Of(runtime).levels;
    if (!levels || level < 0 || level >= static_cast<int>(levels->entries.size())) return nullptr;
    return &levels->entries[static_cast<size_t>(level)];
}

}  // namespace

bool LevelContent::Arrived(int level) {
    MasterData::LevelDetail* detail = DetailOf(runtime_, level);
    if (!detail) return true;
    Engine::ContentReader& content = Engine::AssetLoader::Of(runtime_).Content();
    if (content.ArrivingUnder("Levels/" + detail->folder)) return false;
    for (const auto& later : detail->laterPictures) (*detail).*later.slot = GameContent::ReadPicture(content, later.path, later.field);
    detail->laterPictures.clear();
    return true;
}

Engine::Task<> LevelContent::WaitFor(int level) {
    if (Arrived(level)) co_return;
    const MasterData::LevelDetail* detail = DetailOf(runtime_, level);
    // Cleared however the wait ends: a task whose owner goes is ended without resuming.
    struct Shown {
        std::string& waiting;
        ~Shown() { waiting.clear(); }
    } shown{waiting_};
    waiting_ = detail ? detail->folder : std::string();
    co_await Engine::Until([this, level] { return Arrived(level); });
}

std::string LevelContent::Next() const {
    const MasterData::LevelDetail* detail = DetailOf(runtime_, PlayerData::Load().Level);
    return detail ? detail->folder : std::string();
}

}  // namespace Kesto
