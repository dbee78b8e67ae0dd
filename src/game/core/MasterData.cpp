/*
 * Prepares and queries the game's catalogues. Level rewards are completed in place from each
 * level's position, reward items are picked out by type, and sounds are listed as pairs of name
 * and member so that callers can go through them by name.
 */
#include "game/core/MasterData.h"

#include "engine/core/PlainFormat.h"

namespace Kesto::MasterData {

// Takes each reward's unlock condition from its level's position, so the entries must be in place
// first: the third level gets condition 2. Authored values of these four fields are overwritten.
void LevelDetailMasterData::Initialize() {
    for (size_t i = 0; i < entries.size(); ++i) {
        RewardItem& r = entries[i].reward;
        r.Type(Item::Types::ART);
        r.Condition(static_cast<std::int32_t>(i));
        r.ConditionDescriptionFormat("Lv - {0}");
        r.ConditionType(RewardItem::ConditionTypes::LEVEL);
    }
}

std::string LevelDetailMasterData::AssetPath(const std::string& folder, const std::string& assetName) const {
    return Engine::PlainFormat::Apply(assetPathFormat, {folder, assetName});
}

std::vector<RewardItem> RewardItemMasterData::OfType(Item::Types type) const {
    std::vector<RewardItem> out;
    // Catalogue order has to survive here, because an item's position in the returned list is its
    // inventory index.
    for (const auto& e : entries)
        if (e.Type() == type) out.push_back(e);
    return out;
}

const std::vector<SeAndBgmMasterData::Field>& SeAndBgmMasterData::Fields() {
    // A pointer to member names a field without an object, so this one list serves any sound
    // table.
    static const std::vector<Field> fields{
        {"mainBgm", &SeAndBgmMasterData::mainBgm},
        {"rewardObtainSfx", &SeAndBgmMasterData::rewardObtainSfx},
        {"resultSfx", &SeAndBgmMasterData::resultSfx},
        {"progressUpSfx", &SeAndBgmMasterData::progressUpSfx},
        {"buttonSfx", &SeAndBgmMasterData::buttonSfx},
        {"likeItSfx", &SeAndBgmMasterData::likeItSfx},
        {"victorySfx", &SeAndBgmMasterData::victorySfx},
        {"shaverSfx", &SeAndBgmMasterData::shaverSfx},
        {"markerPenSfx", &SeAndBgmMasterData::markerPenSfx},
        {"tuftingSfx", &SeAndBgmMasterData::tuftingSfx},
        {"brushSfx", &SeAndBgmMasterData::brushSfx},
        {"cutoutSfx", &SeAndBgmMasterData::cutoutSfx},
    };
    return fields;
}

const std::vector<SeAndBgmMasterData::Field>& SeAndBgmMasterData::OptionalFields() {
    static const std::vector<Field> fields{
        {"levelBgm", &SeAndBgmMasterData::levelBgm},
        {"resultBgm", &SeAndBgmMasterData::resultBgm},
        {"tuftPunchSfx", &SeAndBgmMasterData::tuftPunchSfx},
        {"cutSnipSfx", &SeAndBgmMasterData::cutSnipSfx},
    };
    return fields;
}

}  // namespace Kesto::MasterData
