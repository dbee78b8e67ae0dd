#pragma once
#include <string>

// The game's front to the engine analytics service. Fire and forget.
class AnalyticsManager {
public:
    static void OnGameStart();
    static void OnLevelBegins(int levelIndex);
    static void OnLevelCompletes(int levelIndex);
    // "STEP_BEGINS" / "STEP_ENDS" with step_index, cur_lv (levelIndex + 1), max_lv_cleared,
    // datetime (local) and uuid.
    static void OnStepBegins(const std::string& uuid, int stepIndex, int levelIndex, int maxLevelCleared);
    static void OnStepEnds(const std::string& uuid, int stepIndex, int levelIndex, int maxLevelCleared);
    static void OnUserPermittedNotification();
    static void OnUserClickedNotification(const std::string& messageId);

private:
    static void OnStep(const std::string& eventName, int stepIndex, int levelIndex, int maxLevelCleared,
                       const std::string& uuid);
};

namespace Kesto {

class PlayerData;

// The publisher's progression events, sent by the level scene and the result scene.
class ProgressionEvents {
public:
    // Mission number Level + 1 with cur_lv, max_lv_cleared, datetime and uuid (the record
    // gets an identifier if it has none).
    static void MissionStarted(PlayerData& data);
    // datetime and timezone.
    static void MissionComplete();
};

}  // namespace Kesto
