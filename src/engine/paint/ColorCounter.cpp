/*
 * Ties a ColorCount to the canvas of a paintable texture, and looks for one on the object or its
 * ancestors when there is no target.
 */
#include "engine/paint/ColorCounter.h"

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

void ColorCounter::SetTarget(PaintableTexture* target) {
    target_ = target;
    count_.SetCanvas(target ? &target->Canvas() : nullptr);
}

PaintableTexture* ColorCounter::Target() {
    // Compares pointers only, without touching the old target.
    if (target_ && !count_.Canvas()) target_ = nullptr;  // its canvas went away
    if (!target_) {
        if (PaintableTexture* found = Object().GetComponentInParent<PaintableTexture>()) SetTarget(found);
    }
    return target_;
}

float ColorCounter::Ratio(const ColorTag& tag) {
    // Called for its effect: it attaches a canvas before the count is read.
    Target();
    return count_.Ratio(tag);
}

}  // namespace Engine
