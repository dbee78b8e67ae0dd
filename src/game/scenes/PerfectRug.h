#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Texture.h"

namespace Kesto {

// A rug picture made of pooled yarn pixels: the colour map in blocks of pixelSize texels,
// each block whose centre texel has full alpha a "YarnPixel" under this object, intervalSize
// apart along its local x and z (texel rows along z), pile along its local +Y, all drawn
// with mat. Built before the first frame.
class PerfectRug : public Engine::Component {
public:
    Engine::TexturePtr colorMap;
    Engine::MaterialPtr mat;
    glm::vec2 pixelSize{1.f, 1.f};      // texels per yarn pixel (whole numbers, at least 1)
    glm::vec2 intervalSize{0.1f, 0.1f}; // world spacing in x and z

    int PixelCount() const { return count_; }

protected:
    void OnStart() override;

private:
    int count_ = 0;
};

}  // namespace Kesto
