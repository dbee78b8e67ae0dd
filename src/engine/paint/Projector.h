#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Texture.h"

namespace Engine {

class PaintSurface;
class PaintableTexture;

// Draws a picture onto a surface around the projector's position: a square of side
// 2 * radius world units centred where the projector's position meets the surface plane,
// picture u along the surface's u (+X as the front camera sees the burlap) and v along
// its v (+Y). The surface's paintable texture is the projection's own layer: the projector
// clears it and redraws whenever what it shows changes, and clears it when disabled.
class Projector : public Component {
public:
    PaintSurface* target = nullptr;

    void SetTexture(TexturePtr texture) { texture_ = std::move(texture); }
    const TexturePtr& Texture() const { return texture_; }
    float radius = 4.5f;        // world units
    float opacity = 1.f;        // 0..1
    glm::vec4 color{1.f};       // multiplies the picture

    // Redraws now if anything changed since the last drawing (each frame does this).
    void Refresh();
    // Clears the layer and draws now.
    void Redraw();
    int DrawCount() const { return draws_; }

protected:
    void OnEnable() override { drawn_ = false; }
    void OnAfterUpdate() override { Refresh(); }
    void OnDisable() override;

private:
    // What a drawing shows, in the layer's texels.
    struct Shown {
        const Engine::Texture* texture = nullptr;
        std::uint64_t version = 0;
        PaintableTexture* layer = nullptr;
        glm::vec2 center{0.f}, half{0.f};   // texels
        float opacity = 0.f;
        glm::vec4 color{0.f};
        // Equal but for a shift of the centre far below a texel: the rounding of a moving
        // parent's matrices, which would change no texel worth a redraw.
        bool Matches(const Shown& o) const;
    };
    Shown Wanted() const;

    TexturePtr texture_;
    Shown shown_;
    bool drawn_ = false;
    int draws_ = 0;
};

}  // namespace Engine
