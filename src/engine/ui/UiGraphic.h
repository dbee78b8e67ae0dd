#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/UiDrawList.h"
#include "engine/ui/UiElement.h"

namespace Engine {

class UiSystem;

// What the layout pass hands a graphic: where it is and how it is tinted this frame.
struct UiEmitContext {
    glm::mat3 matrix{1.f};       // the object's rectangle space to layer space
    UiRect rect;                 // the object's rectangle, pivot at the origin (canvas units)
    UiRect clip = UiRect::Unbounded();   // layer space
    float alpha = 1.f;           // canvas groups above, multiplied
    float pixelsPerUnit = 1.f;   // screen pixels per canvas unit (text rasters at this size)
    UiSystem* system = nullptr;
};

// Something the UI draws: an image or a text label. Catches touches when it is a raycast target.
class UiGraphic : public UiElement {
public:
    UiGraphic() : UiElement(UiKind::Graphic) {}

    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }
    // Whether a finger over it is over the UI (and reaches buttons on it or its parents).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Set by a button that targets this graphic; multiplies the colour.
    glm::vec4 Tint() const { return tint_; }
    void SetTint(glm::vec4 t) { tint_ = t; }

    // Adds this graphic's quads to the open layer of out.
    virtual void Emit(UiDrawList& out, const UiEmitContext& ctx) = 0;

protected:
    glm::vec4 FinalColor(const UiEmitContext& ctx) const {
        glm::vec4 c = color_ * tint_;
        c.a *= ctx.alpha;
        return c;
    }

    glm::vec4 color_{1.f};
    glm::vec4 tint_{1.f};
    bool raycastTarget_ = true;
};

// One quad of the rectangle [min, max] (rectangle space) with uvs [uvMin, uvMax].
void UiEmitRect(UiDrawList& out, const glm::mat3& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                const TexturePtr& texture, glm::vec4 color, const UiRect& clip);

}  // namespace Engine
