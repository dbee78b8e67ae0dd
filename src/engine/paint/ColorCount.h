#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Texture.h"
#include "engine/paint/ColorTag.h"
#include "engine/paint/PaintCanvas.h"

namespace Engine {

// The share of a canvas's masked texels whose colour matches a tag, kept up to date from
// the canvas's change reports: painting costs in proportion to the painted area, reading
// a ratio is constant time. A texel is in the mask when the mask's alpha there (nearest
// texel, resampled to the canvas) is at least one half; without a mask every texel counts.
// A new canvas, a new mask or a change the canvas could not report recounts once.
class ColorCount : public PaintWatcher {
public:
    ColorCount() = default;
    explicit ColorCount(PaintCanvas* canvas, TexturePtr mask = nullptr);
    ~ColorCount() override;
    ColorCount(const ColorCount&) = delete;
    ColorCount& operator=(const ColorCount&) = delete;

    static constexpr size_t kMaxTags = 32;

    void SetCanvas(PaintCanvas* canvas);
    PaintCanvas* Canvas() const { return canvas_; }
    void SetMask(TexturePtr mask);
    const TexturePtr& Mask() const { return mask_; }

    // Starts keeping a count for the tag (one recount the first time). Up to kMaxTags tags.
    void Track(const ColorTag& tag);
    // 0..1; 0 when nothing is masked in. Tracks the tag if it was not yet.
    float Ratio(const ColorTag& tag);
    long Matching(const ColorTag& tag);
    long MaskedTexels();

    // A count from scratch (for checks and comparisons).
    static float Recount(const Texture& texture, const Texture* mask, const ColorTag& tag);

    void OnTexelsChanged(const PaintCanvas& canvas, const TexelSpan& span) override;
    void OnCanvasReset(const PaintCanvas& canvas) override;
    void OnCanvasGone(const PaintCanvas& canvas) override;

private:
    struct Tracked {
        ColorTag tag;
        ColorRange range;
        long count;
    };
    // Bit i of match_[c][v] is set when channel c at value v is within tag i's range, so a
    // texel's matching tags are four lookups and-ed together.
    std::uint32_t Matches(std::uint32_t packed) const {
        return match_[0][packed & 0xff] & match_[1][(packed >> 8) & 0xff] & match_[2][(packed >> 16) & 0xff] &
               match_[3][packed >> 24];
    }
    void AddToTable(size_t bit, const ColorRange& range);
    void Refresh();          // notices unreported changes, mask edits; recounts if needed
    void RecountAll();
    long CountNow(const ColorRange& range) const;
    Tracked& Find(const ColorTag& tag);

    PaintCanvas* canvas_ = nullptr;
    TexturePtr mask_;
    std::uint64_t maskVersion_ = 0;
    std::vector<std::uint8_t> inMask_;  // per canvas texel: 1 counts
    long masked_ = 0;
    int width_ = 0, height_ = 0;
    bool stale_ = true;
    std::vector<Tracked> tracked_;
    std::uint32_t match_[4][256] = {};
};

}  // namespace Engine
