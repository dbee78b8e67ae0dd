#pragma once
#include "engine/core/Component.h"
#include "engine/core/Texture.h"

namespace Engine {

class PaintableTexture;

// Limits painting on the paintable texture of its object or the nearest ancestor to where
// the mask texture's alpha is high (alpha scales the strength; 0 blocks). Applies while
// the mask is active and enabled.
class PaintMask : public Component {
public:
    void SetTexture(TexturePtr texture);
    const TexturePtr& Texture() const { return texture_; }
    // The paintable texture it limits (found on first use unless set).
    PaintableTexture* Target();
    void SetTarget(PaintableTexture* target);

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override;

private:
    void Apply();
    TexturePtr texture_;
    PaintableTexture* target_ = nullptr;
};

}  // namespace Engine
