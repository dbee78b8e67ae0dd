#pragma once
#include "engine/core/Component.h"
#include "engine/paint/ColorCount.h"

namespace Engine {

class PaintableTexture;

// The share of a paintable texture's masked texels near a colour tag (the glue coverage,
// the shaved share of the rug). Watches the paintable texture of its object or the nearest
// ancestor unless given one; keeps counting while its object is inactive.
class ColorCounter : public Component {
public:
    void SetTarget(PaintableTexture* target);
    PaintableTexture* Target();
    // A new mask texture: recounts once (null: every texel counts).
    void SetMaskTexture(TexturePtr mask) { count_.SetMask(std::move(mask)); }
    const TexturePtr& MaskTexture() const { return count_.Mask(); }

    // 0..1, constant time once the tag has been counted.
    float Ratio(const ColorTag& tag);
    ColorCount& Count() { return count_; }

protected:
    void OnCreate() override { Target(); }

private:
    PaintableTexture* target_ = nullptr;
    ColorCount count_;
};

}  // namespace Engine
