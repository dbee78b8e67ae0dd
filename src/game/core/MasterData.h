#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/ContentReader.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Material.h"
#include "engine/core/Texture.h"
#include "game/core/Items.h"

namespace Kesto::MasterData {

// One level of the catalogue.
class LevelDetail {
public:
    Engine::MaterialPtr rugMaterial;
    bool skipPixelsHolders = true;
    float projectorRadius = 4.5f;
    float projectorOpacity = 0.6f;
    Engine::TexturePtr outlineTex;
    Engine::TexturePtr cutoutTex;
    Engine::TexturePtr perfectCutoutTexture;   // may be empty: the shave step then uses cutoutTex
    std::vector<glm::vec4> colors;             // yarn colours in tufting order
    glm::vec4 glueColor{1.f, 1.f, 1.f, 1.f};
    std::string folder;                        // the level's content folder ("L01")
    RewardItem reward;                         // the level's picture as an art item
    // Pictures of the level whose files were still on their way at boot: read when the level
    // has arrived (LevelContent), before anything shows them.
    struct LaterPicture {
        std::string path;
        std::string field;   // the catalogue's file and field, for the warning
        Engine::TexturePtr LevelDetail::*slot = nullptr;
    };
    std::vector<LaterPicture> laterPictures;

    const Engine::MaterialPtr& RugMaterial() const { return rugMaterial; }
    bool SkipPixelsHolders() const { return skipPixelsHolders; }
    float ProjectorRadius() const { return projectorRadius; }
    float ProjectorOpacity() const { return projectorOpacity; }
    const Engine::TexturePtr& OutlineTexture() const { return outlineTex; }
    const Engine::TexturePtr& CutoutTexture() const { return cutoutTex; }
    const Engine::TexturePtr& PerfectCutoutTexture() const { return perfectCutoutTexture; }
    const std::vector<glm::vec4>& Colors() const { return colors; }
    const glm::vec4& GlueColor() const { return glueColor; }
    const std::string& FolderName() const { return folder; }
    RewardItem& Reward() { return reward; }
    const RewardItem& Reward() const { return reward; }
    // The level's target picture (the reward's thumbnail).
    Engine::TexturePtr AlbedoTexture() const { return reward.Thumbnail(); }
};

// The level catalogue.
class LevelDetailMasterData {
public:
    // Address of a level content object: {0} the level's folder, {1} the object's name.
    // Addresses are relative to the content folder and end in the template extension.
    static constexpr const char* kDefaultAssetPathFormat = "Levels/{0}/{1}.json";

    std::string assetPathFormat = kDefaultAssetPathFormat;
    Engine::MaterialPtr rugBackgroundMaterial;
    Engine::MaterialPtr rugOutlineMaterial;
    Engine::MaterialPtr colorToRead;
    Engine::MaterialPtr perfectCutout;
    std::vector<LevelDetail> entries;

    const std::string& AssetPathFormat() const { return assetPathFormat; }
    const Engine::MaterialPtr& RugBackgroundMaterial() const { return rugBackgroundMaterial; }
    const Engine::MaterialPtr& RugOutlineMaterial() const { return rugOutlineMaterial; }
    const Engine::MaterialPtr& ColorToRead() const { return colorToRead; }
    const Engine::MaterialPtr& PerfectCutout() const { return perfectCutout; }
    std::vector<LevelDetail>& Entries() { return entries; }
    const std::vector<LevelDetail>& Entries() const { return entries; }

    // Makes every level's reward the art item unlocked by that level ("Lv - {0}").
    void Initialize();
    // The address of an object of a level: AssetPathFormat with the folder and the name.
    std::string AssetPath(const std::string& folder, const std::string& assetName) const;
};

// The reward catalogue (shop and login-bonus items, tool skins). Within one item type an
// entry's position among the entries of that type is its inventory index.
class RewardItemMasterData {
public:
    std::vector<RewardItem> entries;
    const std::vector<RewardItem>& Entries() const { return entries; }
    // The entries of one type in catalogue order.
    std::vector<RewardItem> OfType(Item::Types type) const;
};

// One playable sound: its clip and how it plays (the identifier addresses it afterwards).
struct SoundSetting {
    Engine::AudioClipPtr clip;   // none while its file is still on its way (clipPath)
    std::string clipPath;        // the clip's content path
    Engine::PlayOptions playOptions;
    Engine::Variation variation;   // for accents played varied (SoundAndHapticManager::PlayAccent)
};

// The sound table.
class SeAndBgmMasterData {
public:
    SoundSetting mainBgm, rewardObtainSfx, resultSfx, progressUpSfx, buttonSfx, likeItSfx, victorySfx, shaverSfx,
        markerPenSfx, tuftingSfx, brushSfx, cutoutSfx;

    const SoundSetting& MainBgm() const { return mainBgm; }
    const SoundSetting& RewardObtainSfx() const { return rewardObtainSfx; }
    const SoundSetting& ResultSfx() const { return resultSfx; }
    const SoundSetting& ProgressUpSfx() const { return progressUpSfx; }
    const SoundSetting& ButtonSfx() const { return buttonSfx; }
    const SoundSetting& LikeItSfx() const { return likeItSfx; }
    const SoundSetting& VictorySfx() const { return victorySfx; }
    const SoundSetting& ShaverSfx() const { return shaverSfx; }
    const SoundSetting& MarkerPenSfx() const { return markerPenSfx; }
    const SoundSetting& TuftingSfx() const { return tuftingSfx; }
    const SoundSetting& BrushSfx() const { return brushSfx; }
    const SoundSetting& CutoutSfx() const { return cutoutSfx; }

    // Beyond the twelve: the level's and the result scene's own music, and the accents that
    // answer the tools (a stitch of the gun, a snip of the scissors). Optional in the table:
    // a missing one has no clip and plays nothing.
    SoundSetting levelBgm, resultBgm, tuftPunchSfx, cutSnipSfx;
    const SoundSetting& LevelBgm() const { return levelBgm; }
    const SoundSetting& ResultBgm() const { return resultBgm; }
    const SoundSetting& TuftPunchSfx() const { return tuftPunchSfx; }
    const SoundSetting& CutSnipSfx() const { return cutSnipSfx; }

    // The twelve fields with their authored names, in declaration order.
    struct Field {
        const char* name;
        SoundSetting SeAndBgmMasterData::*member;
    };
    static const std::vector<Field>& Fields();
    static const std::vector<Field>& OptionalFields();
};

}  // namespace Kesto::MasterData
