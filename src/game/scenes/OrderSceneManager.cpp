/*
 * Fills the hub from the saved record and hands over to the level scene. OnStart runs Initialize,
 * which wires the buttons and starts Greeting. The display methods load the record afresh at each
 * call, so the ON_PLAYERDATA_UPDATED listener only has to call them again. A start tap loads
 * nextScene directly or through OpenLevelWhenArrived, and both ways run CleanUp first.
 */
#include "game/scenes/OrderSceneManager.h"

#include <fmt/format.h>

#include "engine/async/Scheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/scenes/CharacterController.h"
#include "game/scenes/CurrentLevelLabel.h"
#include "game/services/LevelContent.h"
#include "game/services/NotificationCenter.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/popups/PopupsHolder.h"

namespace Kesto {

void OrderSceneManager::Initialize() {
    const PlayerData data = PlayerData::Load();
    // An exact match, so the prompt is asked for at each entry to the hub while Level is 10, and
    // not at 9 or 11.
    if (data.Level == 10) Engine::Publisher::Of(GetRuntime()).ShowRateUs();
    GameDirector* director = GameDirector::Instance();
    const MasterData::LevelDetail* detail = nullptr;
    // Outside the catalogue detail stays null and the target picture is left as it is.
    if (director && data.Level >= 0 && data.Level < director->TotalLevels())
        detail = &director->LevelDetails()[static_cast<size_t>(data.Level)];

    ShowBalance();
    playerDataUpdated_ = Engine::MessageBus::Of(GetRuntime()).Listen(Events::ON_PLAYERDATA_UPDATED, [this](Engine::Message& m) {
        m.handled = true;
        ShowBalance();
        ShowTableDecorations();
        ShowBadges();
    }, LifeToken());
    if (targetImage && detail) targetImage->SetTexture(detail->AlbedoTexture());
    if (levelLabel) levelLabel->UpdateLevel();
    if (startButton) {
        // Off until Greeting switches it on and gives it back its ColorTint transition.
        startButton->SetTransition(Engine::UiButton::Transition::None);
        startButton->SetInteractable(false);
        clicks_.push_back(startButton->OnClick().Listen([this] {
            SoundAndHapticManager::OnButtonTapped();
            // Read at the tap, not taken from data above, which is as old as the scene's start.
            const int level = PlayerData::Load().Level;
            if (!LevelContent::Of(GetRuntime()).Arrived(level)) {
                // Switched off for the wait, so a second tap cannot replace the task in opening_.
                startButton->SetInteractable(false);
                opening_ = OpenLevelWhenArrived(level);
                return;
            }
            CleanUp();
            Scenes().Load(nextScene);
        }, LifeToken()));
    }
    for (Engine::UiButton* button : {settingsButton, galleryButton, shopButton, dailyBonusButton}) {
        if (!button) continue;
        clicks_.push_back(button->OnClick().Listen([this, button] {
            SoundAndHapticManager::OnButtonTapped();
            // The button's object name is the key of the popup it asks for: renaming the object in
            // the scene changes the request.
            if (popupsHolder) popupsHolder->Show(button->Object().Name());
        }, LifeToken()));
    }
    if (popupsHolder) popupsHolder->Initialize();
    if (charaController) charaController->Initialize(data.CustomerIndex);
    ShowTableDecorations();
    greeting_ = Greeting();
    ShowBadges();
}

void OrderSceneManager::OnDestroy() {
    SceneSingleton::OnDestroy();
}

void OrderSceneManager::ShowBalance() {
    if (goldBalanceLabel) goldBalanceLabel->SetText(fmt::format("{0}", PlayerData::Load().Balance));
}

Engine::Task<> OrderSceneManager::Greeting() {
    co_await Engine::Seconds(greetingDelayInSec);
    if (charaController) charaController->Greeting();
    co_await Engine::EndOfFrame();
    if (startButton) {
        startButton->SetTransition(Engine::UiButton::Transition::ColorTint);
        startButton->SetInteractable(true);
    }
    // Asks by the daily bonus button's object name, the same key a tap on it would send.
    if (PlayerData::IsNewLogin() && popupsHolder && dailyBonusButton) popupsHolder->Show(dailyBonusButton->Object().Name());
    ScheduleLoginBonusReminder();
}

Engine::Task<> OrderSceneManager::OpenLevelWhenArrived(int level) {
    co_await LevelContent::Of(GetRuntime()).WaitFor(level);
    CleanUp();
    Scenes().Load(nextScene);
}

void OrderSceneManager::ScheduleLoginBonusReminder() {
    // A negative id means no reminder is stored: one is scheduled and its id kept. Zero or more
    // counts as stored.
    const int id = SaveAndLoad::GetNotificationId();
    if (id < 0) SaveAndLoad::SetNotificationId(NotificationCenter::ScheduleNotif());
    else NotificationCenter::ConsumePreviousNotif(id);
}

void OrderSceneManager::ShowTableDecorations() {
    const PlayerData data = PlayerData::Load();
    const Inventory* table = data.InUse(Item::Types::TABLE);
    if (!table) {
        if (defaultTableDecoration) defaultTableDecoration->SetActive(true);
        return;
    }
    if (defaultTableDecoration) defaultTableDecoration->SetActive(false);
    // With four decorations and Index 2, entry 2 goes on and entries 0, 1 and 3 go off.
    for (size_t i = 0; i < tableDecorations.size(); ++i)
        if (tableDecorations[i]) tableDecorations[i]->SetActive(static_cast<std::int32_t>(i) == table->Index);
}

void OrderSceneManager::ShowBadges() {
    // Both start from off, so a refresh also puts out a badge whose types have left the list. With
    // GUN and TABLE listed both light up; GUN alone lights only the gallery's.
    if (galleryBadge) galleryBadge->SetActive(false);
    if (shopBadge) shopBadge->SetActive(false);
    for (const std::string& type : Badges::Load().Types) {
        if (type == "GUN" || type == "SCISSORS" || type == "SHAVER") {
            if (galleryBadge) galleryBadge->SetActive(true);
        } else if (type == "TABLE" || type == "INTERIOR" || type == "EXTERIOR") {
            if (shopBadge) shopBadge->SetActive(true);
        }
    }
}

void OrderSceneManager::CleanUp() {
    // The connections go before the scene load, so taps and record updates no longer reach this
    // object. ClearPending works on the runtime's bus, not just on this scene's messages.
    clicks_.clear();
    playerDataUpdated_.Reset();
    Engine::MessageBus::Of(GetRuntime()).ClearPending();
}

}  // namespace Kesto
