#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/paint/PaintCanvas.h"

namespace Engine {

// A paintable texture on a scene object (the burlap, the glue layer, the rug surface):
// owns the canvas that stampers, projectors and code paint through, and the texture the
// object's renderer shows. Without a texture of its own it makes a blank one of the
// default size.
class PaintableTexture : public Component {
public:
    PaintableTexture();
    explicit PaintableTexture(TexturePtr texture);

    PaintCanvas& Canvas() { return canvas_; }
    const TexturePtr& Texture() const { return canvas_.Texture(); }
    // Paints on this texture from now on; its pixels are the initial state.
    void SetTexture(TexturePtr texture) { canvas_.SetTexture(std::move(texture)); }
    // A new blank texture of that size and colour (the initial state).
    void SetBlank(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
    // Back to the initial state.
    void Clear() { canvas_.Clear(); }

    static constexpr int kDefaultSize = 512;

private:
    PaintCanvas canvas_;
};

}  // namespace Engine
