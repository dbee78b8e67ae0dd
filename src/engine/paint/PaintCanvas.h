#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Texture.h"
#include "engine/paint/Brush.h"
#include "engine/paint/PaintInk.h"

namespace Engine {

class PaintCanvas;

// A run of texels of one row that a paint operation went over: texels first .. first +
// count - 1 (index = y * width + x), their RGBA bytes before and after. Texels the operation
// left as they were may be part of the run (before equals after there).
struct TexelSpan {
    std::uint32_t first;
    std::uint32_t count;
    const std::uint8_t* before;   // count * 4 bytes
    const std::uint8_t* after;    // count * 4 bytes
};

inline std::uint32_t PackRgba(glm::u8vec4 c) {
    return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}
inline glm::u8vec4 UnpackRgba(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// Hears about every texel a canvas changes (colour counters), row by row as operations
// run; a reset means "forget what you knew, recount".
class PaintWatcher {
public:
    virtual ~PaintWatcher() = default;
    virtual void OnTexelsChanged(const PaintCanvas& canvas, const TexelSpan& span) = 0;
    virtual void OnCanvasReset(const PaintCanvas& canvas) = 0;
    // The canvas is being destroyed; drop the pointer.
    virtual void OnCanvasGone(const PaintCanvas& canvas) = 0;
};

// A texture that is painted on: the live texture (the renderer uploads its dirty region),
// the initial state Clear() goes back to, an optional mask whose alpha scales where paint
// lands, and the watchers that are told about each changed texel. Every change to the
// texels goes through this class so counters stay exact at a cost proportional to the
// painted area. Coordinates are texels: x right, y up (row 0 at the bottom, v = 0),
// texel (x, y) covering [x, x+1) x [y, y+1).
class PaintCanvas {
public:
    PaintCanvas() = default;
    // The texture's current pixels become the initial state.
    explicit PaintCanvas(TexturePtr texture);
    ~PaintCanvas();
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;

    const TexturePtr& Texture() const { return texture_; }
    // Paints on another texture from now on; its pixels become the initial state.
    void SetTexture(TexturePtr texture);
    // The current pixels become the state Clear() returns to.
    void CaptureInitial();
    int Width() const { return texture_ ? texture_->Width() : 0; }
    int Height() const { return texture_ ? texture_->Height() : 0; }

    // Puts every painted texel back to the initial state (cost: the area painted since).
    void Clear();
    // The same for the texels within that rectangle only.
    void Clear(const DirtyRect& within);

    // Alpha of the mask (resampled to this canvas, nearest texel) scales the strength of
    // every paint operation; alpha 0 blocks it. Null: no mask.
    void SetMask(TexturePtr mask);
    const TexturePtr& Mask() const { return mask_; }

    // Each returns the number of texels whose value changed.
    int PaintDisc(glm::vec2 center, const Brush& brush);
    // Every texel within brush.radius of the segment, painted once, at the strength of its
    // distance to the segment (a continuous line of discs). skipStart leaves out the disc
    // around `from`, already painted by the previous piece of the same stroke.
    int PaintLine(glm::vec2 from, glm::vec2 to, const Brush& brush, bool skipStart = false);
    // Draws picture (tinted, alpha times opacity) into the rectangle centred at center with
    // the given half extents in texels, picture u along +x and v along +y, sampled bilinearly.
    // Where the picture is clear the texels are skipped at little cost. Only the texels within
    // `within` are drawn (the same bytes a whole drawing gives them).
    int DrawTexture(const Engine::Texture& picture, glm::vec2 center, glm::vec2 halfSize, glm::vec4 tint,
                    float opacity);
    int DrawTexture(const Engine::Texture& picture, glm::vec2 center, glm::vec2 halfSize, glm::vec4 tint,
                    float opacity, const DirtyRect& within);
    // The texels whose centres that rectangle covers (the ones DrawTexture draws), within the canvas.
    DirtyRect DrawnRect(glm::vec2 center, glm::vec2 halfSize) const;
    // Sets one texel (no blending, no mask).
    bool SetTexel(int x, int y, glm::u8vec4 rgba);

    glm::u8vec4 GetTexel(int x, int y) const { return texture_ ? texture_->GetPixel(x, y) : glm::u8vec4(0); }
    const std::uint8_t* Pixels() const { return texture_ ? texture_->Pixels().data() : nullptr; }

    void AddWatcher(PaintWatcher* watcher);
    void RemoveWatcher(PaintWatcher* watcher);

    // Soft brushes run eight texels at a time where the processor can (the default), else
    // four; the texels come out the same either way.
    static bool HasWideLanes();
    static void UseWideLanes(bool use);

    // Someone wrote the texture without going through the canvas: watchers recount.
    // Called by every operation and by counters before they answer, so such writes are
    // noticed (by the texture's version) rather than silently miscounted.
    void SyncExternalChanges();

private:
    // Strength over squared distance: full in a brush's hard core, easing smoothly to
    // nothing at its rim.
    struct Falloff {
        float radius;
        float invSpan;              // 1 / (radius - core radius)
        float At(float d2) const;   // 0..1
    };
    static Falloff FalloffFor(float r, float inner);
    // One row of a disc: what its texels' strengths are worked out from.
    struct DiscRow {
        const float* dx2;             // squared distance of column x from the centre, at dx2[x]
        float dy2;                    // the row's squared distance from the centre
        float base;                   // full strength (opacity times the colour's alpha)
        const std::uint8_t* weight;   // the mask's weights, at weight[x]; null: unmasked
    };
    // Paints texels x0 .. x1 of a disc's row at p (texel x0) at their strengths, N texels at
    // a time, then four (the row's texels up to rowEnd may be read and written back as they
    // were); returns how many changed. Masked: row.weight is set.
    template <int N, bool Masked>
    static int PaintDiscSpan(std::uint8_t* p, int x0, int x1, int rowEnd, const DiscRow& row, const Falloff& f,
                             const PaintInk& ink);
    // PaintDisc's rows once the brush is known, N texels at a time, Masked when the canvas has a mask.
    template <int N, bool Masked>
    int PaintDiscRows(glm::vec2 center, float r, float inner, float base, const PaintInk& ink, const Falloff& falloff);
    int PaintDiscNarrow(glm::vec2 center, float r, float inner, float base, const PaintInk& ink, const Falloff& falloff);
    int PaintDiscWide(glm::vec2 center, float r, float inner, float base, const PaintInk& ink, const Falloff& falloff);
    void Begin();
    void Restore(const DirtyRect& r);
    void Finish(int x0, int y0, int x1, int y1);
    // Keeps the old values of texels first .. first + count - 1 (before they are painted).
    void SaveBefore(std::uint32_t first, std::uint32_t count);
    // Tells the watchers about that run, now painted.
    void Report(std::uint32_t first, std::uint32_t count);
    void ResetWatchers();
    void KeepInitialState();
    void RebuildMask();
    std::uint8_t* MutableData();
    // Paints texels xs..xe of row y at strength(x) (0..1, before the mask); returns the changes.
    template <class Strength>
    int PaintRow(int y, int xs, int xe, const PaintInk& ink, Strength&& strength);
    // Asks for the texels xs..xe of row y (and their mask weights) ahead of painting them.
    void Prefetch(int y, int xs, int xe) const;

    static bool wideLanes_;

    TexturePtr texture_;
    std::vector<std::uint8_t> initial_;   // empty while the initial state is one colour
    bool initialUniform_ = false;
    std::uint32_t initialColour_ = 0;    // packed, when initialUniform_
    size_t initialBytes_ = 0;
    TexturePtr mask_;
    std::vector<std::uint8_t> maskWeight_;   // per texel of this canvas, 0..255
    std::uint64_t maskVersion_ = 0;
    const Engine::Texture* maskBuiltFor_ = nullptr;
    int maskW_ = 0, maskH_ = 0;
    std::uint64_t knownVersion_ = 0;
    DirtyRect paintedSinceClear_;
    std::vector<PaintWatcher*> watchers_;
    std::vector<std::uint8_t> before_;   // one row's old values while it is painted
    struct Tap {
        int x0, x1;   // byte offsets of the two picture texels in a row
        float fx;     // weight of the second
    };
    std::vector<Tap> taps_;              // DrawTexture's columns
    std::vector<TexelRun> drawRuns_;     // DrawTexture's texels of one row that the picture reaches
    std::vector<int> reachFrom_, reachTo_;   // DrawTexture's texels per picture column
    std::vector<float> rowStrength_;     // PaintRow's strengths along one row
    std::vector<float> columnDx2_;       // PaintDisc's squared column distances
};

}  // namespace Engine
