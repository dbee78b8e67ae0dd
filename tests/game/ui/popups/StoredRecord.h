// The stored player record as the popups' tests change it and look entries up in it.
#pragma once
#include <functional>
#include <string>

#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"

namespace Testing {

class StoredRecord {
public:
    // Loads the record, lets edit change it and saves it. With broadcast the popups hear
    // "on_playerdata_updated" on the next update, as after a change in play.
    static void Edit(const std::function<void(Kesto::PlayerData&)>& edit, bool broadcast = true) {
        Kesto::PlayerData data = Kesto::PlayerData::Load();
        edit(data);
        data.Save(broadcast);
    }

    // The stored entry of the type with the index, or nullptr; read afresh at each call and
    // valid until the next one.
    const Kesto::Inventory* Entry(const std::string& type, int index) {
        read_ = Kesto::PlayerData::Load();
        for (const Kesto::Inventory& e : read_.Inventories)
            if (e.Type == type && e.Index == index) return &e;
        return nullptr;
    }

private:
    Kesto::PlayerData read_;
};

}  // namespace Testing
