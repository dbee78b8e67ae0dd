#pragma once
#include "engine/bus/MessageBus.h"
#include "engine/core/Singleton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"

namespace Kesto::UI {

// The level's pause: the small button on the screen, Escape or the phone's back open it; back
// again or "Go on" closes it, "Back to the shop" leaves for the hub with the running step kept
// in the record, so the level comes back there. While it is open the level's time stands
// still (waits, tweens, animations), every sound holds, and fingers reach only the pause
// screen: the steps hear a lift for a finger that was down and nothing after it. Once the last
// step is over the level is on its way to the result and does not pause.
class LevelPause : public Engine::SceneSingleton<LevelPause> {
public:
    Engine::UiButton* pauseButton = nullptr;   // acts on the press, before the press reaches the level
    Engine::SceneObject* screen = nullptr;     // the pause screen, over everything
    Engine::UiButton* goOnButton = nullptr;
    Engine::UiButton* hubButton = nullptr;

    void Open();
    void Close();
    void BackToHub();
    bool IsOpen() const { return open_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnBack(Engine::Message& message);
    void Hold(bool on);

    bool open_ = false;
    Engine::Connection back_;
    Engine::Connection pressed_, goOn_, hub_;
};

}  // namespace Kesto::UI
