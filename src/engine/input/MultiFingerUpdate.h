#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {

class ManualTranslate;

// Each update, takes the touching fingers and reports how their centre moved on the
// screen since the previous input phase to a ManualTranslate (and to onMove).
// A finger that went down this frame adds no movement; one that lifted is left out.
class MultiFingerUpdate : public Component {
public:
    ManualTranslate* translate = nullptr;
    bool ignoreStartedOverUi = true;   // fingers that went down on the UI do not drag
    int requiredFingerCount = 0;       // 0: any number of fingers from one up
    std::function<void(glm::vec2 fromScreen, glm::vec2 toScreen)> onMove;

protected:
    void OnUpdate() override;
};

}  // namespace Engine
