/*
 * Keeps, for each tracked tag, the number of masked-in canvas texels whose colour is in the tag's
 * range. Canvas reports adjust the counts by the difference between old and new texels, while
 * changes that cannot be followed this way only set stale_. The reading methods call Refresh
 * first, which recounts everything if needed, and then Find, which adds an unknown tag. inMask_,
 * width_ and height_ describe the canvas as of the last full recount.
 */
#include "engine/paint/ColorCount.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Engine {

namespace {

// Whether canvas texel (x, y) of a w x h canvas is inside the mask.
inline bool MaskAt(const Texture& mask, int x, int y, int w, int h) {
    // Maps the centre of the canvas texel to the mask: with w = 8 and a mask 4 wide, x = 5 gives
    // 11 * 4 / 16 = 2. The min keeps the index inside the mask.
    int mx = std::min(mask.Width() - 1, int((2L * x + 1) * mask.Width() / (2L * w)));
    int my = std::min(mask.Height() - 1, int((2L * y + 1) * mask.Height() / (2L * h)));
    return mask.Pixels()[(size_t(my) * mask.Width() + mx) * 4 + 3] >= 128;
}

using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Words = std::int32_t __attribute__((vector_size(16)));

// How many texels of the span (those in the mask, when there is one) came to match the
// range, less those that stopped matching.
long CountChange(const ColorRange& range, const TexelSpan& span, const std::uint8_t* in) {
    // The four channel bounds are repeated four times, so one vector covers four RGBA texels.
    Bytes lo, width;
    for (int i = 0; i < 16; ++i) {
        lo[i] = range.lo[i % 4];
        width[i] = std::uint8_t(range.hi[i % 4] - range.lo[i % 4]);
    }
    // With lo 100 and hi 120 the width is 20: a value of 110 gives 10 and passes, while 99 wraps
    // to 255 and fails.
    auto matches = [&](const std::uint8_t* p) {
        Bytes v;
        std::memcpy(&v, p, 16);
        // In range when v - lo, wrapping below lo, is at most hi - lo; all four bytes of a texel.
        const Bytes ok = Bytes(v - lo <= width);
        // A passing byte is 0xff, so a texel's word equals -1 only when all four channels pass.
        Words w;
        std::memcpy(&w, &ok, 16);
        return Words(w == -1);
    };
    Words sum = {0, 0, 0, 0};
    std::uint32_t i = 0;
    for (; i + 4 <= span.count; i += 4) {
        // A match is -1 and a miss 0, so before minus after is +1 for a texel that came to match
        // and -1 for one that stopped.
        Words d = matches(span.before + 4 * i) - matches(span.after + 4 * i);
        // in holds 1 or 0; negated, it becomes all ones, which keeps the change, or zero, which
        // clears it.
        if (in) d &= Words{-in[i], -in[i + 1], -in[i + 2], -in[i + 3]};
        sum += d;
    }
    long delta = long(sum[0]) + sum[1] + sum[2] + sum[3];
    // Handles the last one to three texels: a span of 10 takes two vector rounds and then two
    // single steps.
    for (; i < span.count; ++i) {
        std::uint32_t b, a;
        std::memcpy(&b, span.before + 4 * i, 4);
        std::memcpy(&a, span.after + 4 * i, 4);
        if (!in || in[i]) delta += long(range.Contains(a)) - long(range.Contains(b));
    }
    return delta;
}

}  // namespace

ColorCount::ColorCount(PaintCanvas* canvas, TexturePtr mask) : mask_(std::move(mask)) { SetCanvas(canvas); }

// Unregisters so that the canvas does not report to a destroyed watcher.
ColorCount::~ColorCount() {
    if (canvas_) canvas_->RemoveWatcher(this);
}

void ColorCount::SetCanvas(PaintCanvas* canvas) {
    // Setting the same canvas again keeps the counts and avoids a recount.
    if (canvas == canvas_) return;
    if (canvas_) canvas_->RemoveWatcher(this);
    canvas_ = canvas;
    if (canvas_) canvas_->AddWatcher(this);
    stale_ = true;
}

void ColorCount::SetMask(TexturePtr mask) {
    mask_ = std::move(mask);
    stale_ = true;
}

void ColorCount::OnTexelsChanged(const PaintCanvas&, const TexelSpan& span) {
    // While stale, the next reading recounts everything, so this change need not be followed.
    if (stale_ || tracked_.empty()) return;
    // span.first indexes the canvas row by row, as inMask_ does; null means there is no mask and
    // every texel counts.
    const std::uint8_t* in = inMask_.empty() ? nullptr : inMask_.data() + span.first;
    auto word = [](const std::uint8_t* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    if (tracked_.size() == 1) {
        // One tag: every channel's range test for four texels at once, without a branch.
        if (in) {
            // The next row's stretch of the mask, where the next report usually falls.
            for (std::uint32_t b = 0; b < span.count + 63; b += 64) __builtin_prefetch(in + width_ + b);
        }
        tracked_[0].count += CountChange(tracked_[0].range, span, in);
        return;
    }
    // With several tags, one table lookup gives a bit for each. Going from 01 to 10 takes one from
    // tag 0 and adds one to tag 1.
    for (std::uint32_t i = 0; i < span.count; ++i) {
        if (in && !in[i]) continue;
        const std::uint32_t before = Matches(word(span.before + 4 * i)), after = Matches(word(span.after + 4 * i));
        if (before == after) continue;
        for (size_t t = 0; t < tracked_.size(); ++t)
            tracked_[t].count += long((after >> t) & 1u) - long((before >> t) & 1u);
    }
}

void ColorCount::AddToTable(size_t bit, const ColorRange& range) {
    // v is an int, so the loop also ends when hi is 255, where a byte would wrap around.
    for (int c = 0; c < 4; ++c)
        for (int v = range.lo[c]; v <= range.hi[c]; ++v) match_[c][v] |= 1u << bit;
}

void ColorCount::OnCanvasReset(const PaintCanvas&) { stale_ = true; }

// Just forgets the pointer, leaving nothing for the destructor to unregister from.
void ColorCount::OnCanvasGone(const PaintCanvas&) {
    canvas_ = nullptr;
    stale_ = true;
}

void ColorCount::Refresh() {
    if (canvas_) canvas_->SyncExternalChanges();   // may mark us stale
    if (mask_ && mask_->Version() != maskVersion_) stale_ = true;
    // inMask_ is laid out for the old size, so a resized canvas needs it rebuilt.
    if (canvas_ && (canvas_->Width() != width_ || canvas_->Height() != height_)) stale_ = true;
    if (stale_) RecountAll();
}

void ColorCount::RecountAll() {
    stale_ = false;
    width_ = canvas_ ? canvas_->Width() : 0;
    height_ = canvas_ ? canvas_->Height() : 0;
    maskVersion_ = mask_ ? mask_->Version() : 0;
    // An empty inMask_ means no masking, so masked_ starts as the full texel count.
    inMask_.clear();
    masked_ = long(width_) * height_;
    if (mask_ && !mask_->Empty() && width_ > 0 && height_ > 0) {
        inMask_.assign(size_t(width_) * height_, 0);
        masked_ = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                bool in = MaskAt(*mask_, x, y, width_, height_);
                inMask_[size_t(y) * width_ + x] = in;
                masked_ += in;
            }
    } else if (mask_ && mask_->Empty()) {
        // A mask without pixels lets nothing count. inMask_ is filled with zeros, since leaving it
        // empty would count every texel.
        masked_ = 0;
        inMask_.assign(size_t(width_) * height_, 0);
    }
    // Must come after the mask is rebuilt, because CountNow reads inMask_.
    for (Tracked& t : tracked_) t.count = CountNow(t.range);
}

long ColorCount::CountNow(const ColorRange& range) const {
    if (!canvas_ || width_ == 0 || height_ == 0) return 0;
    const std::uint8_t* p = canvas_->Pixels();
    const size_t n = size_t(width_) * height_;
    const bool masked = !inMask_.empty();
    long count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (masked && !inMask_[i]) continue;
        const std::uint8_t* t = p + i * 4;
        count += t[0] >= range.lo[0] && t[0] <= range.hi[0] && t[1] >= range.lo[1] && t[1] <= range.hi[1] &&
                 t[2] >= range.lo[2] && t[2] <= range.hi[2] && t[3] >= range.lo[3] && t[3] <= range.hi[3];
    }
    return count;
}

// The returned reference holds only until another tag is added, since tracked_ may then
// reallocate.
ColorCount::Tracked& ColorCount::Find(const ColorTag& tag) {
    for (Tracked& t : tracked_)
        if (t.tag == tag) return t;
    // Each tag needs its own bit in the 32-bit entries of match_.
    if (tracked_.size() >= kMaxTags) throw std::length_error("a colour counter keeps at most 32 tags");
    ColorRange range(tag);
    // The bit has to equal the index the tag gets in tracked_, so it is taken before the push.
    AddToTable(tracked_.size(), range);
    tracked_.push_back({tag, range, stale_ ? 0 : CountNow(range)});
    return tracked_.back();
}

void ColorCount::Track(const ColorTag& tag) {
    Refresh();
    Find(tag);
}

long ColorCount::Matching(const ColorTag& tag) {
    Refresh();
    return Find(tag).count;
}

long ColorCount::MaskedTexels() {
    Refresh();
    return masked_;
}

float ColorCount::Ratio(const ColorTag& tag) {
    Refresh();
    long count = Find(tag).count;
    // 30 matches among 120 masked texels give 0.25; with nothing masked in, the test avoids
    // dividing by zero.
    return masked_ > 0 ? float(double(count) / double(masked_)) : 0.f;
}

// Uses none of the kept counts or tables, so its result can be compared with Ratio.
float ColorCount::Recount(const Texture& texture, const Texture* mask, const ColorTag& tag) {
    const int w = texture.Width(), h = texture.Height();
    if (w == 0 || h == 0) return 0.f;
    ColorRange range(tag);
    long in = 0, hit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mask && (mask->Empty() || !MaskAt(*mask, x, y, w, h))) continue;
            ++in;
            hit += range.Contains(PackRgba(texture.GetPixel(x, y)));
        }
    return in > 0 ? float(double(hit) / double(in)) : 0.f;
}

}  // namespace Engine
