/*
 * Puts the mask texture on the target's canvas while the component is active and enabled, and
 * takes it off when the component is disabled or retargeted.
 */
#include "engine/paint/PaintMask.h"

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

PaintableTexture* PaintMask::Target() {
    if (!target_) target_ = Object().GetComponentInParent<PaintableTexture>();
    return target_;
}

void PaintMask::SetTarget(PaintableTexture* target) {
    // The old canvas loses its mask only if it still holds this texture, so one set by other code
    // stays.
    if (IsActiveAndEnabled() && target_ && target_ != target && target_->Canvas().Mask() == texture_)
        target_->Canvas().SetMask(nullptr);
    target_ = target;
    Apply();
}

void PaintMask::SetTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    Apply();
}

void PaintMask::Apply() {
    if (!IsActiveAndEnabled()) return;
    if (PaintableTexture* t = Target()) t->Canvas().SetMask(texture_);
}

void PaintMask::OnDisable() {
    if (target_ && target_->Canvas().Mask() == texture_) target_->Canvas().SetMask(nullptr);
}

}  // namespace Engine
