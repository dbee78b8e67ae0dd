/*
 * Turns a rectangle, a sprite's uv range and a fill amount into quads for the draw list. A Simple
 * image, or a linear fill at 1, goes out as one whole rectangle. A partial Horizontal or Vertical
 * fill cuts the rectangle and the uv range by the same fraction, so the picture is uncovered
 * rather than squeezed. A radial fill becomes a fan of at most five quads around the centre.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/LayoutRect.h"

namespace Engine {

Sprite Sprite::FromTexels(TexturePtr texture, glm::vec2 origin, glm::vec2 size) {
    Sprite s;
    // Without texels there is nothing to divide by, so the uv range stays the whole 0..1.
    // Otherwise origin (64, 32) and size (64, 32) in a 256 x 128 texture give uv (0.25, 0.25) to
    // (0.5, 0.5). The size is read before the pointer is moved into the sprite below.
    if (texture && !texture->Empty()) {
        glm::vec2 dim(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
        s.uv = {origin / dim, (origin + size) / dim};
    }
    s.texture = std::move(texture);
    return s;
}

void UiImage::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

void UiImage::Emit(UiDrawList& out, const UiEmitContext& ctx) {
    const glm::vec4 color = FinalColor(ctx);
    if (color.a <= 0.f) return;
    const UiRect& r = ctx.rect;
    const UiRect& uv = sprite_.uv;
    if (type_ == DisplayType::Simple || (fillMethod_ != FillMethod::Radial360 && fillAmount_ >= 1.f)) {
        UiEmitRect(out, ctx.matrix, r.min, r.max, uv.min, uv.max, sprite_.texture, color, ctx.clip);
        return;
    }
    if (fillAmount_ <= 0.f) return;
    if (fillMethod_ == FillMethod::Horizontal) {
        float x = r.min.x + (r.max.x - r.min.x) * fillAmount_;
        float u = uv.min.x + (uv.max.x - uv.min.x) * fillAmount_;
        UiEmitRect(out, ctx.matrix, r.min, {x, r.max.y}, uv.min, {u, uv.max.y}, sprite_.texture, color, ctx.clip);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        float y = r.min.y + (r.max.y - r.min.y) * fillAmount_;
        float v = uv.min.y + (uv.max.y - uv.min.y) * fillAmount_;
        UiEmitRect(out, ctx.matrix, r.min, {r.max.x, y}, uv.min, {uv.max.x, v}, sprite_.texture, color, ctx.clip);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top edge's middle, measured in the
    // rectangle's normalised square so a fill of 1/4 reaches the right edge's middle.
    auto at = [&](glm::vec2 n) -> glm::vec2 { return r.min + (r.max - r.min) * n; };
    auto uvAt = [&](glm::vec2 n) -> glm::vec2 { return uv.min + (uv.max - uv.min) * n; };
    const float angle = fillAmount_ * 2.f * 3.14159265358979f;
    const glm::vec2 dir(std::sin(angle), std::cos(angle));
    // Stretches the direction until its longer component is 0.5, which puts the point on the edge
    // of the unit square. The divisor cannot reach zero, as sine and cosine are never both small.
    // At 1/4 the direction is (1, 0) and the end is (1, 0.5).
    const glm::vec2 end = glm::vec2(0.5f) + dir * (0.5f / std::max(std::abs(dir.x), std::abs(dir.y)));
    // The corners passed on the way, clockwise from the top: top-right at 1/8 of the turn, ...
    const glm::vec2 corners[4] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
    glm::vec2 points[6];
    int n = 0;
    points[n++] = {0.5f, 1.f};
    // Corners lie at 1/8, 3/8, 5/8 and 7/8 of the turn. The strict comparison leaves out a corner
    // that the end point itself lands on: exactly 1/8 gives one triangle, 1/4 gives two.
    for (int i = 0; i < 4; ++i)
        if (fillAmount_ > (1.f + 2.f * static_cast<float>(i)) / 8.f) points[n++] = corners[i];
    points[n++] = end;
    const glm::vec2 c = at({0.5f, 0.5f});
    const glm::vec2 cuv = uvAt({0.5f, 0.5f});
    for (int i = 0; i + 1 < n; ++i) {
        UiQuad& q = out.AddQuad();
        glm::vec2 a = UiApply(ctx.matrix, at(points[i]));
        glm::vec2 b = UiApply(ctx.matrix, at(points[i + 1]));
        glm::vec2 cc = UiApply(ctx.matrix, c);
        // Clockwise on screen; listed counter-clockwise as the renderer expects of every quad.
        q.corners = {cc, b, a, a};
        q.uvs = {cuv, uvAt(points[i + 1]), uvAt(points[i]), uvAt(points[i])};
        q.texture = sprite_.texture;
        q.color = color;
        q.clip = ctx.clip;
    }
}

}  // namespace Engine
