#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Singleton.h"
#include "engine/core/Signal.h"
#include "game/core/Items.h"
#include "game/scenes/PopupForClaimItem.h"

namespace Engine {
class SceneObject;
class Transform;
class UiButton;
}  // namespace Engine

namespace Kesto {

class PerfectRugHolder;
class PlayerData;

// The result scene: before its first frame it reports the level complete, shows the
// customer and the rug of the level just played, and records the level as completed, the
// next customer and a tool reward that is due now, in one write. Then effects, the result
// sound and, after delayInSec, the leave button. Leaving shows the claim popup when the
// nearest tool reward is due or one or two levels away, else returns to the hub at once.
class ResultSceneManager : public Engine::SceneSingleton<ResultSceneManager> {
public:
    Engine::Transform* customersHolder = nullptr;   // one customer model per customer, in order
    PerfectRugHolder* perfectRugHolder = nullptr;
    Engine::UiButton* leaveButton = nullptr;        // its parent is shown and hidden
    float delayInSec = 1.5f;
    PopupForClaimItem* popupForClaimItem = nullptr;
    std::string nextScene = "OrderScene";
    std::vector<Engine::SceneObject*> fxs;

    // The nearest tool reward earned by level and how far it is (0: due now).
    struct RewardChoice {
        int entry = -1;      // index in the reward catalogue
        int position = 0;    // index among the catalogue's items of its type
        int distance = 0;    // levels to go
    };
    // Among the LEVEL rewards of type GUN, SCISSORS or SHAVER with Condition + 1 >=
    // MaxLevelUnlocked, the one with the smallest Condition - Level (the earlier on a tie),
    // when it is at most 2 away.
    static std::optional<RewardChoice> ChooseReward(const PlayerData& data, const std::vector<RewardItem>& rewards);

    // Opens the claim popup for the reward chosen at the start; false when there is none.
    bool CheckRewards();
    const std::optional<RewardChoice>& Reward() const { return reward_; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Task<> ShowLeaveButton();
    void OnLeave();
    void OnClose();

    std::optional<RewardChoice> reward_;
    Engine::Task<> showLeave_;
    Engine::Connection leaveClick_, closeClick_;
    bool leaving_ = false;
};

}  // namespace Kesto
