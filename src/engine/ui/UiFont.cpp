/*
 * Loads a TrueType font and rasters its glyphs on demand into one shared atlas texture, using
 * stb_truetype. Metrics are cached per code point in font units, rasters per glyph and pixel size.
 * Glyphs are packed left to right on shelves that stack upwards; when no shelf fits, the atlas is
 * emptied and the generation grows, which makes all earlier UVs stale. DecodeUtf8 supplies the
 * code points that the font is asked for.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/ui/UiFont.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace Engine {

struct UiFont::FontData {
    stbtt_fontinfo info;
};

UiFont::UiFont(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (in) data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto font = std::make_unique<FontData>();
    // stb_truetype keeps pointing into data_ rather than copying it, so the bytes must stay
    // unchanged as long as the font is used. font_ is set only after success, which is what Loaded
    // tests.
    if (data_.empty() || !stbtt_InitFont(&font->info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        Log::Error("UI font could not be loaded: " + path);
        return;
    }
    font_ = std::move(font);
    stbtt_GetFontVMetrics(&font_->info, &ascent_, &descent_, &lineGap_);
    // Transparent texels are white too, so linear filtering at glyph edges blends only the alpha
    // and adds no dark fringe.
    atlas_ = std::make_shared<Texture>("UiFontAtlas", kAtlasSize, kAtlasSize, glm::u8vec4(255, 255, 255, 0));
    atlas_->linearFilter = true;
}

UiFont::~UiFont() = default;

float UiFont::ScaleFor(float size) const {
    return font_ ? stbtt_ScaleForMappingEmToPixels(&font_->info, size) : 0.f;
}

const UiFont::GlyphInfo& UiFont::Info(std::uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    if (font_) {
        // A character the font lacks gives index 0, its missing-glyph shape, and is cached like
        // the others.
        g.index = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(cp));
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&font_->info, g.index, &g.advance, &lsb);
    }
    return glyphs_.emplace(cp, g).first->second;
}

float UiFont::Advance(std::uint32_t cp) { return static_cast<float>(Info(cp).advance); }

float UiFont::Kern(std::uint32_t a, std::uint32_t b) {
    if (!font_) return 0.f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, Info(a).index, Info(b).index));
}

// Raster references handed out earlier dangle after this, and their UVs no longer match the atlas.
// The metrics in glyphs_ do not depend on the atlas and stay.
void UiFont::ResetAtlas() {
    rasters_.clear();
    atlas_->Fill(glm::u8vec4(255, 255, 255, 0));
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++generation_;
}

const UiFont::Raster& UiFont::Rasterize(std::uint32_t cp, int pixels) {
    static const Raster kNone{};
    if (!font_) return kNone;
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    const int glyph = Info(cp).index;
    // The size takes the low 8 bits, which works because it is clamped to 200 at most: glyph 36 at
    // 48 px gives 36 * 256 + 48 = 9264.
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph) << 8) | static_cast<std::uint64_t>(pixels);
    if (auto it = rasters_.find(key); it != rasters_.end()) return it->second;

    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixels));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    Raster r;
    // A blank glyph, or one too big for the atlas with its one-texel margins, skips the drawing
    // and is cached with an empty box.
    if (w > 0 && h > 0 && w + 2 <= kAtlasSize && h + 2 <= kAtlasSize) {
        // Start a new shelf above the tallest glyph of this one. The spare texel between glyphs
        // keeps linear filtering from picking up a neighbour.
        if (shelfX_ + w + 1 > kAtlasSize) {
            shelfX_ = 1;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + h + 1 > kAtlasSize) {
            // Full: start over; labels notice the new generation and lay out again.
            ResetAtlas();
        }
        scratch_.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&font_->info, scratch_.data(), w, h, w, scale, scale, glyph);
        const int ax = shelfX_, ay = shelfY_;
        std::uint8_t* px = atlas_->MutablePixels({ax, ay, ax + w, ay + h});
        for (int row = 0; row < h; ++row) {
            // The raster's first row is its top; the atlas's row 0 is the bottom.
            const int dy = ay + (h - 1 - row);
            std::uint8_t* t = px + (static_cast<size_t>(dy) * kAtlasSize + ax) * 4;
            for (int col = 0; col < w; ++col, t += 4) {
                t[0] = t[1] = t[2] = 255;
                t[3] = scratch_[static_cast<size_t>(row) * w + col];
            }
        }
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h);
        const float inv = 1.f / static_cast<float>(kAtlasSize);
        // stb_truetype's y runs down from the baseline, so the signs flip and top and bottom swap:
        // y0 = -30, y1 = 2 becomes min.y = -2, max.y = 30.
        r.min = {static_cast<float>(x0), static_cast<float>(-y1)};
        r.max = {static_cast<float>(x1), static_cast<float>(-y0)};
        r.uv = {{ax * inv, ay * inv}, {(ax + w) * inv, (ay + h) * inv}};
    }
    return rasters_.emplace(key, r).first->second;
}

void DecodeUtf8(const std::string& text, std::vector<std::uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut short by the end of the text or by a byte that is not a continuation
            // is malformed.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Skip just the lead byte, so a valid character right after it is still decoded.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        static const std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates and values past U+10FFFF are well-formed bytes but not valid
        // characters, so the whole sequence becomes one U+FFFD. The bytes C3 A9 pass: (3 << 6) |
        // 0x29 = 0xE9, above the two-byte minimum 0x80.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace Engine
