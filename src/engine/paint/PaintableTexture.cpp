/*
 * Makes sure the canvas has a texture from construction on: the one passed in, or a blank of the
 * default size for a null pointer.
 */
#include "engine/paint/PaintableTexture.h"

#include <memory>

namespace Engine {

PaintableTexture::PaintableTexture() { SetBlank(kDefaultSize, kDefaultSize); }

PaintableTexture::PaintableTexture(TexturePtr texture) {
    if (texture) SetTexture(std::move(texture));
    else SetBlank(kDefaultSize, kDefaultSize);
}

void PaintableTexture::SetBlank(int width, int height, glm::u8vec4 fill) {
    canvas_.SetTexture(std::make_shared<Engine::Texture>("Paintable", width, height, fill));
}

}  // namespace Engine
