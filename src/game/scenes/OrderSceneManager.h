#pragma once
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/Singleton.h"
#include "engine/core/Signal.h"

namespace Engine {
class SceneObject;
class TextLabel;
class UiButton;
class UiImage;
}  // namespace Engine

namespace Kesto {

class CharacterController;
class CurrentLevelLabel;
namespace UI {
class PopupsHolder;
}

// The hub. Before its first frame it shows the record (level, next rug, balance, table
// decoration, badges, customer), opens the popup stack, and greets the player after
// greetingDelayInSec; only then does the start button work. On a new login day the daily
// bonus opens by itself after the greeting, and the next-day reminder is scheduled once.
class OrderSceneManager : public Engine::SceneSingleton<OrderSceneManager> {
public:
    std::string nextScene = "MainGame";
    CurrentLevelLabel* levelLabel = nullptr;
    Engine::UiImage* targetImage = nullptr;
    Engine::UiButton* startButton = nullptr;
    Engine::UiButton* settingsButton = nullptr;
    Engine::UiButton* galleryButton = nullptr;
    Engine::UiButton* shopButton = nullptr;
    Engine::UiButton* dailyBonusButton = nullptr;
    UI::PopupsHolder* popupsHolder = nullptr;
    Engine::TextLabel* goldBalanceLabel = nullptr;
    CharacterController* charaController = nullptr;
    float greetingDelayInSec = 1.5f;
    std::vector<Engine::SceneObject*> tableDecorations;   // entry i: the table item of index i
    Engine::SceneObject* defaultTableDecoration = nullptr;
    Engine::SceneObject* galleryBadge = nullptr;
    Engine::SceneObject* shopBadge = nullptr;

    void Initialize();

protected:
    void OnStart() override { Initialize(); }
    void OnDestroy() override;

private:
    void ShowBadges();
    void ShowTableDecorations();
    Engine::Task<> Greeting();
    // Opens the level once its files are there (a page's first visit may still fetch them).
    Engine::Task<> OpenLevelWhenArrived(int level);
    void ScheduleLoginBonusReminder();
    void CleanUp();
    void ShowBalance();

    Engine::Connection playerDataUpdated_;
    std::vector<Engine::Connection> clicks_;
    Engine::Task<> greeting_;
    Engine::Task<> opening_;
};

}  // namespace Kesto
