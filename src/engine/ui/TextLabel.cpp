/*
 * Turns a string into positioned glyph quads and emits them, with an optional outline. Layout
 * decodes the text, breaks it into lines, then places each glyph relative to the rectangle's
 * lower-left corner. Emit reruns Layout only when an input it depends on has changed, the font
 * atlas generation among them, and otherwise draws the stored glyphs_ again.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {
// A half-open range of indices into codepoints_; the space or newline that ended the line lies
// outside it.
struct Line {
    size_t begin, end;
    float width;
};
}  // namespace

void TextLabel::Layout(UiFont& font, const UiRect& rect, int pixels) {
    glyphs_.clear();
    DecodeUtf8(text_, codepoints_);
    const float scale = font.ScaleFor(size_);
    const float k = size_ / static_cast<float>(pixels);   // raster pixels to canvas units
    const size_t n = codepoints_.size();
    auto advance = [&](size_t i) {
        float a = font.Advance(codepoints_[i]) * scale;
        // Kerning belongs to the pair, so it is added to the left glyph and the last codepoint has
        // none.
        if (i + 1 < n) a += font.Kern(codepoints_[i], codepoints_[i + 1]) * scale;
        return a;
    };

    // Kept between calls to reuse its memory, hence the clear on each call.
    static thread_local std::vector<Line> lines;
    lines.clear();
    const float maxWidth = rect.max.x - rect.min.x;
    size_t begin = 0, lastSpace = static_cast<size_t>(-1);
    float width = 0.f;
    // No increment here: after a wrap the same codepoint is tested again on the new line.
    for (size_t i = 0; i < n;) {
        const std::uint32_t cp = codepoints_[i];
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = ++i;
            width = 0.f;
            lastSpace = static_cast<size_t>(-1);
            continue;
        }
        if (cp == ' ') lastSpace = i;
        const float a = font.Advance(cp) * scale;
        // Spaces never cause a wrap, and a word with no space before it on its line is not split
        // but runs past the edge.
        if (wrap_ && cp != ' ' && i > begin && width + a > maxWidth && lastSpace != static_cast<size_t>(-1) &&
            lastSpace >= begin) {
            // Summed afresh because width already holds the space and the start of the next word.
            // In "ab cd" overflowing at d, the line is [0, 2), begin becomes 3 and width restarts
            // with c alone.
            float w = 0.f;
            for (size_t j = begin; j < lastSpace; ++j) w += advance(j);
            lines.push_back({begin, lastSpace, w});
            begin = lastSpace + 1;
            lastSpace = static_cast<size_t>(-1);
            width = 0.f;
            for (size_t j = begin; j < i; ++j) width += advance(j);
            continue;
        }
        width += advance(i);
        ++i;
    }
    // Pushed even when empty, so there is at least one line and lines.size() - 1 below cannot wrap
    // round.
    lines.push_back({begin, n, width});

    const float ascent = font.Ascent() * scale;
    const float descent = font.Descent() * scale;
    const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
    // The line gap counts between lines only. With ascent 8, descent -2 and gap 1 a line step is
    // 11, and three lines take 10 + 22 = 32.
    const float block = ascent - descent + static_cast<float>(lines.size() - 1) * lineHeight;
    float baseline = 0.f;
    switch (vAlign_) {
        case VAlign::Top: baseline = rect.max.y - ascent; break;
        // This is the first line's baseline; in the same example it is 24 above the bottom edge,
        // which leaves the last one at 2, its descent touching the edge.
        case VAlign::Bottom: baseline = rect.min.y - descent + block - (ascent - descent); break;
        case VAlign::Middle: baseline = (rect.min.y + rect.max.y) * 0.5f + block * 0.5f - ascent; break;
    }
    for (const Line& line : lines) {
        float pen = rect.min.x;
        // A line wider than the rectangle makes this negative and sticks out equally on both
        // sides.
        if (hAlign_ == HAlign::Center) pen += (maxWidth - line.width) * 0.5f;
        else if (hAlign_ == HAlign::Right) pen = rect.max.x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const UiFont::Raster& r = font.Rasterize(codepoints_[i], pixels);
            // A glyph without a picture gets no quad, but the pen still advances.
            if (!r.Empty())
                glyphs_.push_back({{pen + r.min.x * k, baseline + r.min.y * k},
                                   {pen + r.max.x * k, baseline + r.max.y * k}, r.uv.min, r.uv.max});
            pen += advance(i);
        }
        baseline -= lineHeight;
    }
}

void TextLabel::Emit(UiDrawList& out, const UiEmitContext& ctx) {
    if (text_.empty() || size_ <= 0.f || !ctx.system) return;
    UiFont& font = ctx.system->Font(bold_);
    if (!font.Loaded()) return;
    // Size 40 at 1.5 pixels per unit asks for 60 pixels. Where the limits clamp the value,
    // Layout's factor k stretches the raster to the wanted size.
    const int pixels = std::clamp(static_cast<int>(std::lround(size_ * ctx.pixelsPerUnit)), UiFont::kMinPixels,
                                  UiFont::kMaxPixels);
    const glm::vec2 rectSize = ctx.rect.max - ctx.rect.min;
    const bool stale = laidText_ != text_ || laidSize_ != size_ || laidRect_ != rectSize || laidPixels_ != pixels ||
                       laidGeneration_ != font.Generation() || laidFont_ != &font || laidH_ != hAlign_ ||
                       laidV_ != vAlign_ || laidWrap_ != wrap_;
    if (stale) {
        // The layout is relative to the rectangle's lower-left corner, so a move keeps it.
        const UiRect local{{0.f, 0.f}, rectSize};
        // Rasterize can restart the atlas midway, which leaves the texture coordinates of glyphs
        // placed earlier out of date. A second pass replaces them; if that restarts the atlas too,
        // the glyphs are dropped.
        const std::uint32_t before = font.Generation();
        Layout(font, local, pixels);
        if (font.Generation() != before) {
            const std::uint32_t again = font.Generation();
            Layout(font, local, pixels);   // the atlas started over while laying out
            if (font.Generation() != again) glyphs_.clear();
        }
        laidText_ = text_;
        laidSize_ = size_;
        laidRect_ = rectSize;
        laidPixels_ = pixels;
        laidGeneration_ = font.Generation();
        laidFont_ = &font;
        laidH_ = hAlign_;
        laidV_ = vAlign_;
        laidWrap_ = wrap_;
    }
    const glm::vec4 color = FinalColor(ctx);
    if (color.a <= 0.f) return;
    // Adds back the corner that the layout left out.
    const glm::mat3 m = ctx.matrix * UiTranslate(ctx.rect.min);
    // Unturned, unscaled text on screen: put each glyph on whole pixels so its raster maps 1:1.
    const float ppu = ctx.pixelsPerUnit;
    const bool snap = std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f && std::abs(m[0][0] - ppu) < 1e-4f &&
                      std::abs(m[1][1] - ppu) < 1e-4f;
    auto emitGlyphs = [&](glm::vec2 offset, glm::vec4 c) {
        for (const Glyph& g : glyphs_) {
            const glm::vec2 min = g.min + offset, max = g.max + offset;
            if (!snap) {
                UiEmitRect(out, m, min, max, g.uvMin, g.uvMax, font.Atlas(), c, ctx.clip);
                continue;
            }
            const glm::vec2 p0 = UiApply(m, min);
            // Only the lower-left corner is rounded and the whole quad shifts with it: a corner at
            // 10.3 moves by -0.3 and the glyph keeps its size.
            const glm::vec2 shift = glm::round(p0) - p0;
            UiEmitRect(out, UiTranslate(shift) * m, min, max, g.uvMin, g.uvMax, font.Atlas(), c, ctx.clip);
        }
    };
    if (outlineWidth_ > 0.f && outlineColor_.a > 0.f) {
        // Eight copies round the text: it stays readable on any picture behind it, and
        // fades with the text.
        glm::vec4 oc = outlineColor_;
        oc.a *= color.a;
        // 0.7071 is about one over the square root of two, so the diagonal copies lie as far out
        // as the straight ones.
        const float w = outlineWidth_, d = outlineWidth_ * 0.7071f;
        const glm::vec2 offsets[] = {{w, 0.f}, {-w, 0.f}, {0.f, w}, {0.f, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (glm::vec2 o : offsets) emitGlyphs(o + outlineShift_, oc);
    }
    // Emitted after the outline copies, which belong underneath.
    emitGlyphs({0.f, 0.f}, color);
}

}  // namespace Engine
