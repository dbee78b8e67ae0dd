#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/core/Runtime.h"
#include "game/core/Config.h"
#include "game/core/MasterData.h"

namespace Kesto {

// The authored catalogues, read once at boot from content/Catalogue/ (see
// docs/content-format.md, "Catalogues"): the level catalogue, the reward catalogue,
// the sound table, the tool configurations and the build's settings. A runtime service and the
// one copy of each: the game director's accessors hand out these, the tools take their
// configuration from here.
class GameContent {
public:
    static constexpr const char* kLevelsFile = "Catalogue/levels.json";
    static constexpr const char* kRewardsFile = "Catalogue/rewards.json";
    static constexpr const char* kSoundsFile = "Catalogue/sounds.json";
    static constexpr const char* kToolsFile = "Catalogue/tools.json";
    static constexpr const char* kSettingsFile = "Catalogue/settings.json";

    explicit GameContent(Engine::Runtime&) {}
    static GameContent& Of(Engine::Runtime& runtime) { return runtime.Service<GameContent>(); }

    // Reads every catalogue with its pictures, materials and clips. Throws ContentError
    // naming the file and the field of the first problem; nothing is kept then.
    void Load(Engine::ContentReader& reader);
    bool Loaded() const { return levels != nullptr; }

    std::shared_ptr<MasterData::LevelDetailMasterData> levels;
    std::shared_ptr<MasterData::RewardItemMasterData> rewards;
    std::shared_ptr<MasterData::SeAndBgmMasterData> sounds;
    std::shared_ptr<Config::PenLikeDraggableConfig> penLikeDraggable;
    std::shared_ptr<Config::TuftGunConfig> tuftGun;
    Config::WebPages webPages;

    // The object templates of the level scene's pool ("YarnPixel", ...), under Templates/.
    // The boot reads them (AssetLoader::TemplateNow) so that a damaged one stops the start.
    static const std::vector<std::string>& PoolTemplates();
    static std::string PoolTemplateAddress(const std::string& name) { return "Templates/" + name; }

    // A picture the catalogue names (where: its file and field); one that cannot be read costs
    // only itself: a warning, and a plain grey square in its place, so every level still plays.
    static Engine::TexturePtr ReadPicture(Engine::ContentReader& reader, const std::string& path, const std::string& where);
    // A clip the sound table names; one that cannot be read costs only itself: a warning, and
    // it plays nothing.
    static Engine::AudioClipPtr ReadClip(Engine::ContentReader& reader, const std::string& path, const std::string& where);

    // The single catalogues, for tools and tests.
    static std::shared_ptr<MasterData::LevelDetailMasterData> ReadLevels(Engine::ContentReader& reader,
                                                                         const std::string& file = kLevelsFile);
    static std::shared_ptr<MasterData::RewardItemMasterData> ReadRewards(Engine::ContentReader& reader,
                                                                         const std::string& file = kRewardsFile);
    static std::shared_ptr<MasterData::SeAndBgmMasterData> ReadSounds(Engine::ContentReader& reader,
                                                                      const std::string& file = kSoundsFile);
    static void ReadTools(Engine::ContentReader& reader, Config::PenLikeDraggableConfig& pen,
                          Config::TuftGunConfig& gun, const std::string& file = kToolsFile);
    // The build's settings: the web pages (each must be an https address).
    static Config::WebPages ReadSettings(Engine::ContentReader& reader, const std::string& file = kSettingsFile);
};

}  // namespace Kesto
