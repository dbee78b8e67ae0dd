#pragma once
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Kesto::UI {

// The blinking finger hint: blinks exactly while its object is enabled, always starting finger-down.
class TapAndHold : public Engine::Component {
public:
    Engine::SceneObject* fingerUp = nullptr;
    Engine::SceneObject* fingerDown = nullptr;
    float interval = 0.5f;

    bool IsTapping() const { return isTapping; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Tap();
    bool isTapping = false;
    Engine::Routine tap_;
};

}  // namespace Kesto::UI
