/*
 * Turns game moments into calls on two engine services, analytics and the publisher, both looked
 * up from the current runtime at every call, so nothing is cached here. The step events share one
 * payload builder while the progression events build their own, and all of these stamp the clock's
 * time as ISO text. No method hands a result back to the caller.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/platform/Analytics.h"
#include "engine/platform/Publisher.h"
#include "game/core/PlayerData.h"
#include "game/core/RuntimeAccess.h"

namespace {
Engine::Analytics& Sink() { return Engine::Analytics::Of(Kesto::CurrentRuntime()); }
std::string NowText() { return Kesto::CurrentRuntime().GetClock().Now().ToIso(); }
}  // namespace

void AnalyticsManager::OnGameStart() { Sink().GameStart(); }
void AnalyticsManager::OnLevelBegins(int levelIndex) { Sink().LevelStart(levelIndex); }
void AnalyticsManager::OnLevelCompletes(int levelIndex) { Sink().LevelComplete(levelIndex); }

// The uuid moves from first parameter here to last in OnStep, and the three ints share a type, so
// swapping two of them would still compile.
void AnalyticsManager::OnStepBegins(const std::string& uuid, int stepIndex, int levelIndex, int maxLevelCleared) {
    OnStep("STEP_BEGINS", stepIndex, levelIndex, maxLevelCleared, uuid);
}

void AnalyticsManager::OnStepEnds(const std::string& uuid, int stepIndex, int levelIndex, int maxLevelCleared) {
    OnStep("STEP_ENDS", stepIndex, levelIndex, maxLevelCleared, uuid);
}

void AnalyticsManager::OnUserPermittedNotification() { Sink().PushNotificationEnabled(); }
void AnalyticsManager::OnUserClickedNotification(const std::string& messageId) {
    Sink().PushNotificationClicked(messageId);
}

void AnalyticsManager::OnStep(const std::string& eventName, int stepIndex, int levelIndex, int maxLevelCleared,
                              const std::string& uuid) {
    // Level index 0 is sent as cur_lv 1, while step_index and max_lv_cleared go out as given.
    Sink().Custom(eventName, {{"step_index", stepIndex},
                              {"cur_lv", levelIndex + 1},
                              {"max_lv_cleared", maxLevelCleared},
                              {"datetime", NowText()},
                              {"uuid", uuid}});
}

namespace Kesto {

void ProgressionEvents::MissionStarted(PlayerData& data) {
    // A Level of 4 goes out as mission 5 with cur_lv 5.
    Engine::Publisher::Of(CurrentRuntime())
        .MissionStarted(data.Level + 1, {{"cur_lv", data.Level + 1},
                                         {"max_lv_cleared", data.MaxLevelUnlocked},
                                         {"datetime", NowText()},
                                         {"uuid", data.Uuid()}});
}

void ProgressionEvents::MissionComplete() {
    auto& rt = CurrentRuntime();
    Engine::Publisher::Of(rt).MissionComplete({{"datetime", NowText()}, {"timezone", rt.GetClock().TimeZoneId()}});
}

}  // namespace Kesto
