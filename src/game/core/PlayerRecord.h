// The player's record held in memory between the save store's reads and writes.
#pragma once
#include <cstdint>
#include <optional>

#include "game/core/PlayerData.h"

namespace Engine {
class Runtime;
class SaveStore;
}  // namespace Engine

namespace Kesto {

// A runtime service: the record as the store holds it, parsed once. It is read again only
// when the stored value changed behind it (the file was read again, other code wrote or
// deleted the key); the record's own writes go through the store and keep the copy.
class PlayerRecord {
public:
    // Written at each read of the stored record (seen with --verbose).
    static constexpr const char* kReadLine = "Save file: the player record was read";

    explicit PlayerRecord(Engine::Runtime& runtime);
    static PlayerRecord& Of(Engine::Runtime& runtime);

    // The stored record, or a new default one written under the key (see PlayerData::Load).
    const PlayerData& Get();
    // Writes the record through the store (the change stays even when the write fails, as
    // the store's does) and holds it.
    void Put(const PlayerData& record);

private:
    Engine::SaveStore& store_;
    std::optional<PlayerData> held_;
    std::uint64_t heldAt_ = 0;   // the store's version of the key when held_ was taken
};

}  // namespace Kesto
