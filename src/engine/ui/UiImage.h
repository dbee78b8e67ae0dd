#pragma once
#include "engine/core/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

// A part of a texture: its uv rectangle (0..1, v = 0 at the bottom row).
struct Sprite {
    TexturePtr texture;
    UiRect uv{{0.f, 0.f}, {1.f, 1.f}};
    // The texel rectangle (x, y from the bottom-left, width, height) of a texture.
    static Sprite FromTexels(TexturePtr texture, glm::vec2 origin, glm::vec2 size);
    bool operator==(const Sprite& o) const { return texture == o.texture && uv.min == o.uv.min && uv.max == o.uv.max; }
};

// A rectangle showing a texture or sprite (plain colour without one), optionally filled
// partially: horizontal from the left, vertical from the bottom, radial clockwise from the top.
class UiImage : public UiGraphic {
public:
    enum class DisplayType { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // The whole texture (nullptr: a plain colour rectangle).
    void SetTexture(TexturePtr texture) { sprite_ = Sprite{std::move(texture)}; }
    const TexturePtr& GetTexture() const { return sprite_.texture; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    const Sprite& GetSprite() const { return sprite_; }

    DisplayType Type() const { return type_; }
    void SetType(DisplayType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0..1 (clamped); only a Filled image uses it.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);

    void Emit(UiDrawList& out, const UiEmitContext& ctx) override;

private:
    Sprite sprite_;
    DisplayType type_ = DisplayType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.f;
};

}  // namespace Engine
