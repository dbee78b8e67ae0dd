#include "engine/paint/PaintCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace Engine {

namespace {

constexpr size_t kFlushAt = 1 << 16;

float Strength(float d, float r, float hardness) {
    float inner = r * std::clamp(hardness, 0.f, 1.f);
    if (d <= inner) return 1.f;
    if (d >= r) return 0.f;
    float t = (r - d) / (r - inner);
    return t * t * (3.f - 2.f * t);
}

// Rounds half away from zero, so repeated soft coats reach the colour from either side.
int RoundAway(float x) { return x >= 0.f ? int(x + 0.5f) : -int(-x + 0.5f); }

// Narrows [lo, hi] to the x where a * x <= c; false when no x qualifies.
bool Clip(float& lo, float& hi, float a, float c) {
    if (std::fabs(a) < 1e-9f) return c >= 0.f;
    if (a > 0.f) hi = std::min(hi, c / a);
    else lo = std::max(lo, c / a);
    return true;
}

}  // namespace

PaintCanvas::PaintCanvas(TexturePtr texture) { SetTexture(std::move(texture)); }

PaintCanvas::~PaintCanvas() {
    auto watchers = watchers_;
    for (PaintWatcher* w : watchers) w->OnCanvasGone(*this);
}

void PaintCanvas::SetTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    CaptureInitial();
    maskBuiltFor_ = nullptr;
    ResetWatchers();
}

void PaintCanvas::CaptureInitial() {
    initial_ = texture_ ? texture_->Pixels() : std::vector<std::uint8_t>{};
    paintedSinceClear_ = {};
    knownVersion_ = texture_ ? texture_->Version() : 0;
}

void PaintCanvas::SetMask(TexturePtr mask) {
    mask_ = std::move(mask);
    maskBuiltFor_ = nullptr;
}

void PaintCanvas::AddWatcher(PaintWatcher* watcher) {
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void PaintCanvas::RemoveWatcher(PaintWatcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void PaintCanvas::ResetWatchers() {
    changes_.clear();
    auto watchers = watchers_;
    for (PaintWatcher* w : watchers) w->OnCanvasReset(*this);
}

void PaintCanvas::SyncExternalChanges() {
    if (!texture_ || texture_->Version() == knownVersion_) return;
    knownVersion_ = texture_->Version();
    if (initial_.size() != texture_->Pixels().size()) {
        // Resized behind our back: its new content is the new initial state.
        initial_ = texture_->Pixels();
        paintedSinceClear_ = {};
        maskBuiltFor_ = nullptr;
    } else {
        paintedSinceClear_ = {0, 0, Width(), Height()};
    }
    ResetWatchers();
}

std::uint8_t* PaintCanvas::MutableData() {
    // The texture's writable accessor marks the whole picture dirty; painting marks
    // only the region it touched, so it writes through the (non-const) vector directly.
    return const_cast<std::uint8_t*>(texture_->Pixels().data());
}

void PaintCanvas::RebuildMask() {
    const int w = Width(), h = Height();
    if (!mask_ || mask_->Empty()) {
        maskWeight_.clear();
        maskBuiltFor_ = mask_.get();
        maskVersion_ = mask_ ? mask_->Version() : 0;
        return;
    }
    maskWeight_.assign(size_t(w) * h, 0);
    const int mw = mask_->Width(), mh = mask_->Height();
    const auto& mp = mask_->Pixels();
    for (int y = 0; y < h; ++y) {
        int my = std::min(mh - 1, int((2L * y + 1) * mh / (2L * h)));
        for (int x = 0; x < w; ++x) {
            int mx = std::min(mw - 1, int((2L * x + 1) * mw / (2L * w)));
            maskWeight_[size_t(y) * w + x] = mp[(size_t(my) * mw + mx) * 4 + 3];
        }
    }
    maskBuiltFor_ = mask_.get();
    maskVersion_ = mask_->Version();
    maskW_ = w;
    maskH_ = h;
}

void PaintCanvas::Begin() {
    SyncExternalChanges();
    if (mask_.get() != maskBuiltFor_ || (mask_ && (mask_->Version() != maskVersion_ || maskW_ != Width() || maskH_ != Height())))
        RebuildMask();
}

void PaintCanvas::Record(std::uint32_t index, std::uint32_t before, std::uint32_t after) {
    if (watchers_.empty()) return;
    changes_.push_back({index, before, after});
    if (changes_.size() >= kFlushAt) FlushChanges();
}

void PaintCanvas::FlushChanges() {
    if (changes_.empty()) return;
    for (PaintWatcher* w : watchers_) w->OnTexelsChanged(*this, changes_.data(), changes_.size());
    changes_.clear();
}

void PaintCanvas::Finish(int x0, int y0, int x1, int y1) {
    texture_->MarkDirty(x0, y0, x1, y1);
    knownVersion_ = texture_->Version();
    paintedSinceClear_.Include(x0, y0, x1, y1);
    FlushChanges();
}

bool PaintCanvas::Blend(std::uint32_t index, glm::vec4 c, float a) {
    if (a <= 0.f) return false;
    if (a > 1.f) a = 1.f;
    std::uint8_t* p = MutableData() + size_t(index) * 4;
    std::uint32_t before = PackRgba({p[0], p[1], p[2], p[3]});
    const float dA = p[3] * (1.f / 255.f);
    const float outA = a + dA * (1.f - a);
    if (outA <= 0.f) return false;
    // Straight-alpha "over": the colour weighs a, the old colour what shows through.
    const float keep = dA * (1.f - a);
    // A coat of real strength moves at least one level, so repeated soft coats end on the
    // colour instead of stalling a level short of it.
    const bool firm = a >= 1.f / 32.f;
    for (int i = 0; i < 3; ++i) {
        float target = (c[i] * a + p[i] * keep) / outA;
        int step = RoundAway(target - p[i]);
        if (step == 0 && firm && std::fabs(c[i] - p[i]) >= 1.f) step = c[i] > p[i] ? 1 : -1;
        p[i] = std::uint8_t(std::clamp(p[i] + step, 0, 255));
    }
    int stepA = RoundAway((255.f - p[3]) * a);
    if (stepA == 0 && firm && p[3] < 255) stepA = 1;
    p[3] = std::uint8_t(std::clamp(p[3] + stepA, 0, 255));
    std::uint32_t after = PackRgba({p[0], p[1], p[2], p[3]});
    if (after == before) return false;
    Record(index, before, after);
    return true;
}

int PaintCanvas::PaintDisc(glm::vec2 center, const Brush& brush) {
    if (!texture_ || texture_->Empty() || !std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
    Begin();
    const int w = Width(), h = Height();
    const float r = std::max(brush.radius, 0.5f);
    const glm::vec4 c = glm::clamp(brush.color, 0.f, 1.f) * 255.f;
    const float base = std::clamp(brush.opacity, 0.f, 1.f) * std::clamp(brush.color.a, 0.f, 1.f);
    if (base <= 0.f) return 0;
    const bool masked = !maskWeight_.empty();
    int y0 = std::max(0, int(std::floor(center.y - r))), y1 = std::min(h - 1, int(std::ceil(center.y + r)));
    int changed = 0, bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    for (int y = y0; y <= y1; ++y) {
        float dy = y + 0.5f - center.y;
        float rem = r * r - dy * dy;
        if (rem < 0.f) continue;
        float half = std::sqrt(rem);
        int xs = std::max(0, int(std::ceil(center.x - half - 0.5f)));
        int xe = std::min(w - 1, int(std::floor(center.x + half - 0.5f)));
        for (int x = xs; x <= xe; ++x) {
            float dx = x + 0.5f - center.x;
            float a = base * Strength(std::sqrt(dx * dx + dy * dy), r, brush.hardness);
            std::uint32_t index = std::uint32_t(y) * w + x;
            if (masked) a *= maskWeight_[index] * (1.f / 255.f);
            if (Blend(index, c, a)) {
                ++changed;
                bx0 = std::min(bx0, x); bx1 = std::max(bx1, x);
                by0 = std::min(by0, y); by1 = std::max(by1, y);
            }
        }
    }
    if (changed) Finish(bx0, by0, bx1 + 1, by1 + 1);
    return changed;
}

int PaintCanvas::PaintLine(glm::vec2 from, glm::vec2 to, const Brush& brush, bool skipStart) {
    if (!texture_ || texture_->Empty()) return 0;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return 0;
    glm::vec2 d = to - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f) return skipStart ? 0 : PaintDisc(to, brush);
    Begin();
    const int w = Width(), h = Height();
    const float r = std::max(brush.radius, 0.5f);
    const glm::vec4 c = glm::clamp(brush.color, 0.f, 1.f) * 255.f;
    const float base = std::clamp(brush.opacity, 0.f, 1.f) * std::clamp(brush.color.a, 0.f, 1.f);
    if (base <= 0.f) return 0;
    const bool masked = !maskWeight_.empty();
    const glm::vec2 dir = d / len, nrm{-dir.y, dir.x};
    int y0 = std::max(0, int(std::floor(std::min(from.y, to.y) - r)));
    int y1 = std::min(h - 1, int(std::ceil(std::max(from.y, to.y) + r)));
    int changed = 0, bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f;
        // The row meets the capsule in one interval: the union of the end discs and the band.
        float lo = 1e30f, hi = -1e30f;
        for (glm::vec2 e : {from, to}) {
            float dy = py - e.y, rem = r * r - dy * dy;
            if (rem >= 0.f) {
                float half = std::sqrt(rem);
                lo = std::min(lo, e.x - half);
                hi = std::max(hi, e.x + half);
            }
        }
        // The band: 0 <= dir.(p - from) <= len and |nrm.(p - from)| <= r, with p = (from.x + X, py).
        const float ry = py - from.y;
        float blo = -1e30f, bhi = 1e30f;
        bool band = Clip(blo, bhi, -dir.x, dir.y * ry) && Clip(blo, bhi, dir.x, len - dir.y * ry) &&
                    Clip(blo, bhi, nrm.x, r - nrm.y * ry) && Clip(blo, bhi, -nrm.x, r + nrm.y * ry);
        if (band && blo <= bhi) {
            lo = std::min(lo, from.x + blo);
            hi = std::max(hi, from.x + bhi);
        }
        if (lo > hi) continue;
        int xs = std::max(0, int(std::ceil(lo - 0.5f)) - 1);
        int xe = std::min(w - 1, int(std::floor(hi - 0.5f)) + 1);
        for (int x = xs; x <= xe; ++x) {
            glm::vec2 p{x + 0.5f, py};
            glm::vec2 rel = p - from;
            float t = std::clamp(rel.x * dir.x + rel.y * dir.y, 0.f, len);
            glm::vec2 q = rel - dir * t;
            float dist = std::sqrt(q.x * q.x + q.y * q.y);
            if (dist > r) continue;
            if (skipStart && rel.x * rel.x + rel.y * rel.y <= r * r) continue;
            float a = base * Strength(dist, r, brush.hardness);
            std::uint32_t index = std::uint32_t(y) * w + x;
            if (masked) a *= maskWeight_[index] * (1.f / 255.f);
            if (Blend(index, c, a)) {
                ++changed;
                bx0 = std::min(bx0, x); bx1 = std::max(bx1, x);
                by0 = std::min(by0, y); by1 = std::max(by1, y);
            }
        }
    }
    if (changed) Finish(bx0, by0, bx1 + 1, by1 + 1);
    return changed;
}

int PaintCanvas::DrawTexture(const Engine::Texture& picture, glm::vec2 center, glm::vec2 halfSize, glm::vec4 tint,
                             float opacity) {
    if (!texture_ || texture_->Empty() || picture.Empty() || halfSize.x <= 0.f || halfSize.y <= 0.f) return 0;
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
    opacity = std::clamp(opacity, 0.f, 1.f);
    if (opacity <= 0.f) return 0;
    Begin();
    const int w = Width(), h = Height();
    const bool masked = !maskWeight_.empty();
    const float left = center.x - halfSize.x, bottom = center.y - halfSize.y;
    int x0 = std::max(0, int(std::ceil(left - 0.5f))), x1 = std::min(w - 1, int(std::floor(center.x + halfSize.x - 0.5f)));
    int y0 = std::max(0, int(std::ceil(bottom - 0.5f))), y1 = std::min(h - 1, int(std::floor(center.y + halfSize.y - 0.5f)));
    const int pw = picture.Width(), ph = picture.Height();
    const std::uint8_t* pp = picture.Pixels().data();
    auto at = [&](int x, int y) { return pp + (size_t(std::clamp(y, 0, ph - 1)) * pw + std::clamp(x, 0, pw - 1)) * 4; };
    int changed = 0, bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    for (int y = y0; y <= y1; ++y) {
        float v = (y + 0.5f - bottom) / (2.f * halfSize.y);
        float sy = v * ph - 0.5f;
        int iy = int(std::floor(sy));
        float fy = sy - iy;
        for (int x = x0; x <= x1; ++x) {
            float u = (x + 0.5f - left) / (2.f * halfSize.x);
            float sx = u * pw - 0.5f;
            int ix = int(std::floor(sx));
            float fx = sx - ix;
            const std::uint8_t *p00 = at(ix, iy), *p10 = at(ix + 1, iy), *p01 = at(ix, iy + 1), *p11 = at(ix + 1, iy + 1);
            glm::vec4 s;
            for (int i = 0; i < 4; ++i) {
                float bottomRow = p00[i] + (p10[i] - p00[i]) * fx;
                float topRow = p01[i] + (p11[i] - p01[i]) * fx;
                s[i] = bottomRow + (topRow - bottomRow) * fy;
            }
            glm::vec4 c{s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a};
            float a = c.a * (1.f / 255.f) * opacity;
            std::uint32_t index = std::uint32_t(y) * w + x;
            if (masked) a *= maskWeight_[index] * (1.f / 255.f);
            if (Blend(index, glm::clamp(c, 0.f, 255.f), a)) {
                ++changed;
                bx0 = std::min(bx0, x); bx1 = std::max(bx1, x);
                by0 = std::min(by0, y); by1 = std::max(by1, y);
            }
        }
    }
    if (changed) Finish(bx0, by0, bx1 + 1, by1 + 1);
    return changed;
}

bool PaintCanvas::SetTexel(int x, int y, glm::u8vec4 rgba) {
    if (!texture_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    Begin();
    std::uint32_t index = std::uint32_t(y) * Width() + x;
    std::uint8_t* p = MutableData() + size_t(index) * 4;
    std::uint32_t before = PackRgba({p[0], p[1], p[2], p[3]}), after = PackRgba(rgba);
    if (before == after) return false;
    p[0] = rgba.r; p[1] = rgba.g; p[2] = rgba.b; p[3] = rgba.a;
    Record(index, before, after);
    Finish(x, y, x + 1, y + 1);
    return true;
}

void PaintCanvas::Clear() {
    if (!texture_) return;
    SyncExternalChanges();
    DirtyRect r = paintedSinceClear_;
    paintedSinceClear_ = {};
    if (r.Empty()) return;
    const int w = Width();
    std::uint8_t* data = MutableData();
    bool any = false;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            size_t i = (size_t(y) * w + x) * 4;
            std::uint32_t now = PackRgba({data[i], data[i + 1], data[i + 2], data[i + 3]});
            std::uint32_t was = PackRgba({initial_[i], initial_[i + 1], initial_[i + 2], initial_[i + 3]});
            if (now == was) continue;
            std::copy(initial_.begin() + i, initial_.begin() + i + 4, data + i);
            Record(std::uint32_t(y) * w + x, now, was);
            any = true;
        }
    }
    if (any) {
        texture_->MarkDirty(r.x0, r.y0, r.x1, r.y1);
        knownVersion_ = texture_->Version();
        FlushChanges();
    }
}

}  // namespace Engine
