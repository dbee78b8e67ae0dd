#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/fx/AnimationController.h"

namespace Kesto::Tools {

// One gun model (one per gun skin): its animation controller, whose flag "IsPunching" plays
// the punching, and the points on the gun the yarn line runs through, in order.
class TuftingGun : public Engine::Component {
public:
    Engine::AnimationController* anim = nullptr;
    std::vector<Engine::Transform*> pointsForLineDrawer;

    const std::vector<Engine::Transform*>& PointsForLineDrawer() const { return pointsForLineDrawer; }
};

}  // namespace Kesto::Tools
