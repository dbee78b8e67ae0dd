/*
 * Closes a finished level: shows what was played, moves the record on, and leads the player out.
 * OnStart must show the customer and rug before it saves, since both come from the level just
 * played. It leaves its choice in reward_, which CheckRewards reads once the player taps leave.
 * From there OnLeave either loads nextScene or opens the claim popup, whose close button leads
 * through OnClose and the video advert to the same scene.
 */
#include "game/scenes/ResultSceneManager.h"

#include <fmt/format.h>

#include "engine/async/Scheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/AnimationController.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/scenes/PerfectRugHolder.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/hud/CameraMan.h"

namespace Kesto {

// Finds the nearest entry first, then its position among its type. With Level 5, MaxLevelUnlocked
// 5 and the LEVEL rewards GUN at 3, SHAVER at 7, GUN at 6, the first is passed over, the second is
// 2 away and the third 1 away. The result is entry 2, position 1, distance 1.
std::optional<ResultSceneManager::RewardChoice> ResultSceneManager::ChooseReward(const PlayerData& data,
                                                                               const std::vector<RewardItem>& rewards) {
    std::optional<RewardChoice> best;
    std::int64_t bestDistance = INT32_MAX;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const RewardItem& r = rewards[i];
        const Item::Types type = r.Type();
        if (r.ConditionType() != RewardItem::ConditionTypes::LEVEL) continue;
        // With MaxLevelUnlocked 6 a Condition of 5 still counts and 4 does not. The sum is 64-bit,
        // so a Condition at the top of its range cannot overflow.
        if (std::int64_t(r.Condition()) + 1 < data.MaxLevelUnlocked) continue;
        if (type != Item::Types::GUN && type != Item::Types::SCISSORS && type != Item::Types::SHAVER) continue;
        const std::int64_t distance = std::int64_t(r.Condition()) - data.Level;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = RewardChoice{static_cast<int>(i), 0, static_cast<int>(distance)};
        }
    }
    if (!best || bestDistance > 2) return std::nullopt;
    const Item::Types type = rewards[static_cast<size_t>(best->entry)].Type();
    // Counts the earlier entries of the same type whatever their condition type, since position
    // indexes all items of that type.
    for (int i = 0; i < best->entry; ++i) best->position += rewards[static_cast<size_t>(i)].Type() == type;
    return best;
}

void ResultSceneManager::OnStart() {
    PlayerData data = PlayerData::Load();
    ProgressionEvents::MissionComplete();
    // Reported before AdvanceLevel below, so it names the level just played.
    AnalyticsManager::OnLevelCompletes(PlayerData::Load().Level);

    if (leaveButton && leaveButton->Object().Parent()) leaveButton->Object().Parent()->SetActive(false);
    if (popupForClaimItem) popupForClaimItem->Object().SetActive(false);
    if (leaveButton) leaveClick_ = leaveButton->OnClick().Listen([this] { OnLeave(); }, LifeToken());
    if (popupForClaimItem && popupForClaimItem->CloseRewardButton())
        closeClick_ = popupForClaimItem->CloseRewardButton()->OnClick().Listen([this] { OnClose(); }, LifeToken());

    if (customersHolder) {
        const auto customers = customersHolder->Object().GetComponentsInChildren<Engine::AnimationController>(true);
        // The order of the controllers under customersHolder decides who is shown: CustomerIndex 2
        // leaves only the third one active.
        for (size_t i = 0; i < customers.size(); ++i)
            customers[i]->Object().SetActive(static_cast<int>(i) == data.CustomerIndex);
    }
    // It loads the record itself, so it has to run before the Save below, or the rug would be the
    // next level's.
    if (perfectRugHolder) perfectRugHolder->Initialize();
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Initialize();
    // Started ahead of the early return, so the leave button also comes up when there is no
    // catalogue.
    showLeave_ = ShowLeaveButton();

    GameDirector* director = GameDirector::Instance();
    if (!director || director->TotalLevels() == 0) return;
    // Customer, level and a reward due now reach the disk in one write: a kill can no
    // longer leave the level counted and the customer not.
    data.AdvanceCustomer(PlayerData::TOTAL_CUSTOMERS);
    data.AdvanceLevel(director->TotalLevels());
    // The level is over: in the same write, so a boot never plays it again nor loses it.
    data.ResumeAt.reset();
    // Chosen after the advance, so distance counts from the new Level: if that is now 5, a
    // Condition of 5 is due at once.
    reward_ = ChooseReward(data, director->RewardItems());
    std::string granted;
    if (reward_ && reward_->distance == 0) {
        granted = fmt::format("{0}", director->RewardItems()[static_cast<size_t>(reward_->entry)].Type());
        data.AddToInventories(Inventory::Create(reward_->position, granted, "LEVEL"));
    }
    data.Save(true);
    // The badge carries the same type text as the inventory entry, and is added only when
    // something was granted.
    if (!granted.empty()) Badges::Add(granted);
}

void ResultSceneManager::OnDestroy() {
    SceneSingleton::OnDestroy();
}

Engine::Task<> ResultSceneManager::ShowLeaveButton() {
    co_await Engine::EndOfFrame();
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Activate("vcam");
    for (Engine::SceneObject* fx : fxs)
        if (fx) fx->SetActive(true);
    // Without a director or its sounds only the sound is skipped; the button still follows.
    if (GameDirector* director = GameDirector::Instance(); director && director->SeAndBgm())
        SoundAndHapticManager::Play(director->SeAndBgm()->ResultSfx());
    co_await Engine::Seconds(delayInSec);
    if (leaveButton && leaveButton->Object().Parent()) leaveButton->Object().Parent()->SetActive(true);
}

bool ResultSceneManager::CheckRewards() {
    GameDirector* director = GameDirector::Instance();
    if (!reward_ || !director || !popupForClaimItem) return false;
    const RewardItem& next = director->RewardItems()[static_cast<size_t>(reward_->entry)];
    const auto fill = reward_->distance == 0   ? PopupForClaimItem::FillType::FULL
                      : reward_->distance == 1 ? PopupForClaimItem::FillType::SIXTY
                                               : PopupForClaimItem::FillType::THIRTY;
    // Activated before Show, because the first activation runs the popup's OnCreate, which hides
    // the title, effects and close button that the animation brings in later.
    popupForClaimItem->Object().SetActive(true);
    popupForClaimItem->Show(next.Thumbnail(), fill);
    return true;
}

void ResultSceneManager::OnLeave() {
    SoundAndHapticManager::OnButtonTapped();
    if (leaveButton && leaveButton->Object().Parent()) leaveButton->Object().Parent()->SetActive(false);
    // The record has already moved on, so this is the level to be played next, not the one just
    // finished.
    if (PlayerData::Load().Level == 10) Engine::Publisher::Of(GetRuntime()).ShowRateUs();
    if (!CheckRewards()) Scenes().Load(nextScene);
}

void ResultSceneManager::OnClose() {
    SoundAndHapticManager::OnButtonTapped();
    // A second tap while the advert runs would ask for another advert and another load.
    if (leaving_) return;
    leaving_ = true;
    if (popupForClaimItem && popupForClaimItem->CloseRewardButton())
        popupForClaimItem->CloseRewardButton()->SetInteractable(false);
    // The callback holds the runtime and a copy of the scene name instead of this, so it does not
    // depend on the manager still being there when the advert ends.
    Engine::Runtime* rt = &GetRuntime();
    std::string next = nextScene;
    if (GameDirector* director = GameDirector::Instance())
        director->ShowVideoAd([rt, next] { rt->Scenes().Load(next); });
    else
        Scenes().Load(nextScene);
}

}  // namespace Kesto
