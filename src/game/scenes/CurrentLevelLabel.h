#pragma once
#include "engine/core/Component.h"

namespace Engine {
class TextLabel;
}

namespace Kesto {

// The hub's level caption: "Level - N", counted from 1.
class CurrentLevelLabel : public Engine::Component {
public:
    Engine::TextLabel* label = nullptr;

    // From a freshly loaded record: its Level + 1.
    void UpdateLevel();

private:
    void SetLevel(int value);
};

}  // namespace Kesto
