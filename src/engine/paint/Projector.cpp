#include "engine/paint/Projector.h"

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

Projector::Shown Projector::Wanted() const {
    Shown s;
    s.texture = texture_.get();
    s.version = texture_ ? texture_->Version() : 0;
    s.target = target;
    if (target) s.center = target->Locate(GetTransform().Position()).uv;
    s.radius = radius;
    s.opacity = opacity;
    s.color = color;
    return s;
}

void Projector::Refresh() {
    if (drawn_ && Wanted() == shown_) return;
    Redraw();
}

void Projector::Redraw() {
    // The layer of the previous drawing is cleared first, even when the target changed.
    if (drawn_ && shown_.target && shown_.target->Target()) shown_.target->Target()->Clear();
    shown_ = Wanted();
    drawn_ = true;
    PaintableTexture* layer = target ? target->Target() : nullptr;
    if (!layer) return;
    layer->Clear();
    ++draws_;
    if (!texture_ || radius <= 0.f) return;
    glm::vec2 world = target->WorldSize();
    if (world.x <= 0.f || world.y <= 0.f) return;
    PaintCanvas& canvas = layer->Canvas();
    glm::vec2 center = target->UvToTexel(shown_.center);
    glm::vec2 half{radius / world.x * canvas.Width(), radius / world.y * canvas.Height()};
    canvas.DrawTexture(*texture_, center, half, color, opacity);
}

void Projector::OnDisable() {
    if (drawn_ && shown_.target && shown_.target->Target()) shown_.target->Target()->Clear();
    drawn_ = false;
}

}  // namespace Engine
