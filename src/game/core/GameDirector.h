#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/core/MasterData.h"

namespace Kesto {

// The one object alive for the whole run: hands out the master data, boots the game before
// its first frame and shows every interstitial advert.
class GameDirector : public Engine::PersistentSingleton<GameDirector> {
public:
    // Shown once when saves start failing (disk full); the next save tries again.
    static constexpr const char* kSaveFailedText = "Your progress could not be saved. The game will try again.";

    // The intro's leave for the first scene, run once at the end of Initialize; none when
    // placed in a scene without an intro.
    std::function<void()> leaveIntro;
    // How a word to the player is shown (the notice of the UI above); none: failures are only logged.
    std::function<void(Engine::Runtime&, const std::string&)> showNotice;

    // The catalogues, as GameContent holds them (read before the director is made).
    const std::shared_ptr<MasterData::LevelDetailMasterData>& LevelDetailMasterData() const;
    const std::vector<MasterData::LevelDetail>& LevelDetails() const { return LevelDetailMasterData()->Entries(); }
    int TotalLevels() const { return static_cast<int>(LevelDetails().size()); }
    const std::shared_ptr<MasterData::RewardItemMasterData>& RewardItemMasterData() const;
    const std::vector<RewardItem>& RewardItems() const { return RewardItemMasterData()->Entries(); }
    const std::shared_ptr<MasterData::SeAndBgmMasterData>& SeAndBgm() const;

    // Pauses the music and mutes master, shows an interstitial, and when the advert flow
    // is over (a later frame) restores the tracks by the sound switch and calls
    // onFinishCallback (may be empty). The callback always runs, exactly once.
    void ShowVideoAd(std::function<void()> onFinishCallback);

    // Set-up, banner, catalogue, migration and the intro's leave (run by the boot).
    void Initialize();

protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace Kesto
