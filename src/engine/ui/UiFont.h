#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Texture.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

// A TrueType font with a glyph atlas filled on demand. Glyphs are rastered at the pixel size
// they are shown at (rounded, 4..200 px), so text stays sharp at any window size. The atlas
// is white with coverage in alpha; when it is full it starts over (Generation() grows).
class UiFont {
public:
    // One rastered glyph: its box in pixels relative to the pen on the baseline (y up), and
    // where it lies in the atlas. An empty box (a space) draws nothing.
    struct Raster {
        glm::vec2 min{0.f}, max{0.f};
        UiRect uv;
        bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    };

    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 200;
    static constexpr int kAtlasSize = 1024;

    // Reads the font file; a font that fails to load logs one error and draws nothing.
    explicit UiFont(const std::string& path);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    bool Loaded() const { return font_ != nullptr; }
    // Font units to units of a font of this size (the em square is size units high).
    float ScaleFor(float size) const;
    float Ascent() const { return static_cast<float>(ascent_); }      // font units
    float Descent() const { return static_cast<float>(descent_); }    // font units, negative
    float LineGap() const { return static_cast<float>(lineGap_); }
    float Advance(std::uint32_t codepoint);                           // font units
    float Kern(std::uint32_t a, std::uint32_t b);                     // font units
    const Raster& Rasterize(std::uint32_t codepoint, int pixelSize);

    const TexturePtr& Atlas() const { return atlas_; }
    std::uint32_t Generation() const { return generation_; }

private:
    struct GlyphInfo {
        int index = 0;
        int advance = 0;
    };
    const GlyphInfo& Info(std::uint32_t codepoint);
    void ResetAtlas();

    std::vector<unsigned char> data_;
    struct FontData;
    std::unique_ptr<FontData> font_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<std::uint32_t, GlyphInfo> glyphs_;
    std::unordered_map<std::uint64_t, Raster> rasters_;
    std::vector<unsigned char> scratch_;
    TexturePtr atlas_;
    std::uint32_t generation_ = 1;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

// Decodes UTF-8 into code points (malformed bytes become U+FFFD).
void DecodeUtf8(const std::string& text, std::vector<std::uint32_t>& out);

}  // namespace Engine
