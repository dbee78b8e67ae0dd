#include "engine/paint/Projector.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

namespace {
constexpr float kCentreSlack = 1e-3f;   // texels
}  // namespace

bool Projector::Shown::Matches(const Shown& o) const {
    return texture == o.texture && version == o.version && layer == o.layer && half == o.half &&
           opacity == o.opacity && color == o.color && std::abs(center.x - o.center.x) <= kCentreSlack &&
           std::abs(center.y - o.center.y) <= kCentreSlack;
}

Projector::Shown Projector::Wanted() const {
    Shown s;
    s.texture = texture_.get();
    s.version = texture_ ? texture_->Version() : 0;
    s.layer = target ? target->Target() : nullptr;
    if (s.layer && texture_ && radius > 0.f) {
        const glm::vec2 world = target->WorldSize();
        const PaintCanvas& canvas = s.layer->Canvas();
        if (world.x > 0.f && world.y > 0.f) {
            s.center = target->UvToTexel(target->Locate(GetTransform().Position()).uv);
            s.half = {radius / world.x * canvas.Width(), radius / world.y * canvas.Height()};
        }
    }
    s.opacity = opacity;
    s.color = color;
    return s;
}

void Projector::Refresh() {
    if (drawn_ && Wanted().Matches(shown_)) return;
    Redraw();
}

void Projector::Redraw() {
    // The layer of the previous drawing is cleared first, even when the target changed; the
    // canvas puts back only the texels painted since its last clear, so a small picture that
    // moves costs its old and new squares, not the layer.
    if (drawn_ && shown_.layer) shown_.layer->Clear();
    shown_ = Wanted();
    drawn_ = true;
    if (!shown_.layer) return;
    shown_.layer->Clear();
    ++draws_;
    if (shown_.half.x <= 0.f || shown_.half.y <= 0.f) return;
    shown_.layer->Canvas().DrawTexture(*texture_, shown_.center, shown_.half, color, opacity);
}

void Projector::OnDisable() {
    if (drawn_ && shown_.layer) shown_.layer->Clear();
    drawn_ = false;
}

}  // namespace Engine
