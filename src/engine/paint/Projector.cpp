#include "engine/paint/Projector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

namespace {
constexpr float kCentreSlack = 1e-3f;   // texels
}  // namespace

bool Projector::Shown::SamePlace(const Shown& o) const {
    return texture == o.texture && layer == o.layer && half == o.half && opacity == o.opacity && color == o.color &&
           std::abs(center.x - o.center.x) <= kCentreSlack && std::abs(center.y - o.center.y) <= kCentreSlack;
}

DirtyRect Projector::Shown::Square() const {
    if (!layer || half.x <= 0.f || half.y <= 0.f) return {};
    return layer->Canvas().DrawnRect(center, half);
}

DirtyRect Projector::Shown::Footprint(const DirtyRect& changed) const {
    // A layer texel blends the two picture texels on each side of where its centre falls, and
    // the edge texels stand for everything beyond the edge. Picture texels px0 .. px1 - 1 so
    // reach the layer texels whose centres sample in (px0 - 1, px1) picture texels from the
    // left; a texel more on each side absorbs the rounding.
    auto span = [](float from, float half, int size, int p0, int p1, int& lo, int& hi) {
        const float scale = 2.f * half / float(size);
        lo = p0 <= 0 ? -1 : int(std::floor(from - 0.5f + (float(p0) - 0.5f) * scale)) - 1;
        hi = p1 >= size ? std::numeric_limits<int>::max() : int(std::ceil(from - 0.5f + (float(p1) + 0.5f) * scale)) + 1;
    };
    DirtyRect r;
    span(center.x - half.x, half.x, texture->Width(), changed.x0, changed.x1, r.x0, r.x1);
    span(center.y - half.y, half.y, texture->Height(), changed.y0, changed.y1, r.y0, r.y1);
    const DirtyRect sq = Square();
    return {std::max(r.x0, sq.x0), std::max(r.y0, sq.y0), std::min(r.x1, sq.x1), std::min(r.y1, sq.y1)};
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
    if (drawn_) {
        const Shown wanted = Wanted();
        if (wanted.Matches(shown_)) return;
        if (wanted.SamePlace(shown_) && RedrawChanged(wanted.version)) return;
    }
    Redraw();
}

bool Projector::RedrawChanged(std::uint64_t version) {
    const DirtyRect square = shown_.Square();
    if (!texture_ || square.Empty()) return false;
    changes_.clear();
    if (!texture_->ChangesSince(shown_.version, changes_)) return false;
    long area = 0;
    for (DirtyRect& r : changes_) {
        r = shown_.Footprint(r);
        area += r.Area();
    }
    if (area >= square.Area()) return false;
    shown_.version = version;
    if (area == 0) return true;
    ++draws_;
    texelsRedrawn_ += area;
    // Each part is put back and drawn again whole, so parts that overlap come out the same.
    PaintCanvas& canvas = shown_.layer->Canvas();
    for (const DirtyRect& r : changes_) {
        if (r.Empty()) continue;
        canvas.Clear(r);
        canvas.DrawTexture(*texture_, shown_.center, shown_.half, shown_.color, shown_.opacity, r);
    }
    return true;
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
    texelsRedrawn_ += shown_.Square().Area();
    shown_.layer->Canvas().DrawTexture(*texture_, shown_.center, shown_.half, color, opacity);
}

void Projector::OnDisable() {
    if (drawn_ && shown_.layer) shown_.layer->Clear();
    drawn_ = false;
}

}  // namespace Engine
