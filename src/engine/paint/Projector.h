#pragma once
#include <cstdint>
#include <vector>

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
// clears it and redraws whenever what it shows changes, and clears it when disabled. When
// only some of the picture's texels changed, only the layer's texels drawn from them are.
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
    // Drawings made, whole or of a changed part.
    int DrawCount() const { return draws_; }
    // Layer texels those drawings went over.
    long TexelsRedrawn() const { return texelsRedrawn_; }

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
        bool Matches(const Shown& o) const { return version == o.version && SamePlace(o); }
        // The same, the picture's pixels aside.
        bool SamePlace(const Shown& o) const;
        // The layer texels the square covers.
        DirtyRect Square() const;
        // The layer texels drawn from the picture texels of `changed`.
        DirtyRect Footprint(const DirtyRect& changed) const;
    };
    Shown Wanted() const;
    // Redraws the part of the layer drawn from picture texels changed since the drawing;
    // false when that is not known or not smaller than the whole.
    bool RedrawChanged(std::uint64_t version);

    TexturePtr texture_;
    Shown shown_;
    bool drawn_ = false;
    int draws_ = 0;
    long texelsRedrawn_ = 0;
    std::vector<DirtyRect> changes_;
};

}  // namespace Engine
