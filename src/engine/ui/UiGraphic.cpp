/*
 * Turns a rectangle into one quad of the draw list.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/ui/LayoutRect.h"

namespace Engine {

void UiEmitRect(UiDrawList& out, const glm::mat3& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                const TexturePtr& texture, glm::vec4 color, const UiRect& clip) {
    UiQuad& q = out.AddQuad();
    // Each corner is transformed by itself, since a rotated rectangle cannot be rebuilt from min
    // and max; the UVs follow the same order.
    q.corners = {UiApply(m, min), UiApply(m, {max.x, min.y}), UiApply(m, max), UiApply(m, {min.x, max.y})};
    q.uvs = {uvMin, glm::vec2(uvMax.x, uvMin.y), uvMax, glm::vec2(uvMin.x, uvMax.y)};
    q.texture = texture;
    q.color = color;
    q.clip = clip;
}

}  // namespace Engine
