#pragma once
#include "engine/core/Component.h"

namespace Engine {
class TweenPath;
}

namespace Kesto::Tools {

// The colour tag of an authored tufting path: which yarn the gun uses along it.
class TuftingPath : public Engine::Component {
public:
    Engine::TweenPath* path = nullptr;
    int ColorIndex = 0;
    bool IsOneWay = false;

    // The authored path on the same object, looked up on first use.
    Engine::TweenPath* Path();
};

}  // namespace Kesto::Tools
