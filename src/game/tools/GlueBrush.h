#pragma once
#include "engine/core/Transform.h"
#include "game/tools/SimpleDraggable.h"

namespace Kesto::Tools {

// The brush of the gluing step: a draggable whose bristle tip tilts while brushing.
// Starts locked with its tip straight.
class GlueBrush : public SimpleDraggable {
public:
    Engine::Transform* tipOrigin = nullptr;   // pivot of the bristles
    float tipAngle = 0.f;                     // degrees about the tip's local X while brushing

    // Tilts the tip to (tipAngle, 0, 0) on the next tween update.
    void RotateTip();
    // Locks the brush and puts the tip straight at once.
    void CleanUp();

protected:
    void OnCreate() override { CleanUp(); }
};

}  // namespace Kesto::Tools
