#include "game/core/PlayerRecord.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"

namespace Kesto {

PlayerRecord::PlayerRecord(Engine::Runtime& runtime) : store_(runtime.Service<Engine::SaveStore>()) {}

PlayerRecord& PlayerRecord::Of(Engine::Runtime& runtime) { return runtime.Service<PlayerRecord>(); }

const PlayerData& PlayerRecord::Get() {
    if (held_ && heldAt_ == store_.Version(PlayerData::kPLAYER_DATA)) return *held_;
    Engine::Log::Debug(kReadLine);
    held_ = PlayerData::ReadStored(store_);
    // Taken after the read: a repair or a new record has written the key by now.
    heldAt_ = store_.Version(PlayerData::kPLAYER_DATA);
    return *held_;
}

void PlayerRecord::Put(const PlayerData& record) {
    store_.Save(PlayerData::kPLAYER_DATA, record);
    held_ = record;
    heldAt_ = store_.Version(PlayerData::kPLAYER_DATA);
}

}  // namespace Kesto
