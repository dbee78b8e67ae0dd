#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// A rectangle of texels, half-open: [x0, x1) x [y0, y1).
struct DirtyRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Include(int ax0, int ay0, int ax1, int ay1) {
        if (ax1 <= ax0 || ay1 <= ay0) return;
        if (Empty()) {
            *this = {ax0, ay0, ax1, ay1};
            return;
        }
        x0 = ax0 < x0 ? ax0 : x0;
        y0 = ay0 < y0 ? ay0 : y0;
        x1 = ax1 > x1 ? ax1 : x1;
        y1 = ay1 > y1 ? ay1 : y1;
    }
    long Area() const { return Empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool operator==(const DirtyRect&) const = default;
};

// A run of texels of one row, first .. last inclusive.
struct TexelRun {
    int first, last;
    bool operator==(const TexelRun&) const = default;
};

// Appends width * height * 4 bytes of RGBA (row 0 at the bottom) to an empty vector for a
// deferred picture; false when it cannot (the picture then stays transparent).
using PictureDecoder = std::function<bool(std::vector<std::uint8_t>& rgba)>;

// A CPU-side RGBA8 picture. Row 0 is the bottom row (v = 0), so u,v map to x,y directly.
// Usable headless. Every write says which texels it changed; a short record of the latest
// changes lets whoever copies or draws from the picture (the GL backend, projectors) redo
// only the part that changed since the version they last saw.
// A deferred picture knows its size at once and decodes its pixels the first time they are
// needed; while nobody has changed them it can give the memory back (Release) and decode
// again on the next use.
class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
    // Takes the pixels as they are (width * height * 4 bytes; any other size gives a transparent picture).
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    static std::shared_ptr<Texture> Deferred(std::string name, int width, int height, PictureDecoder decode);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    const std::vector<std::uint8_t>& Pixels() const {
        Use();
        return pixels_;
    }
    // Writable access marks the whole picture dirty.
    std::vector<std::uint8_t>& MutablePixels();
    // For a write of the texels of `region` only (clipped to the picture): marks those.
    std::uint8_t* MutablePixels(const DirtyRect& region);

    // True, with the colour, while every texel still has the colour a fill gave it.
    bool IsUniform(glm::u8vec4& colour) const {
        colour = uniform_;
        return uniformVersion_ == version_;
    }

    bool IsDeferred() const { return decode_ != nullptr; }
    // The pixels are in memory (always, unless deferred and not decoded or released).
    bool Resident() const { return resident_; }
    // Gives back a deferred picture's memory when nobody changed its pixels since they were
    // decoded; false (and nothing done) otherwise.
    bool Release();
    // When the pixels were last asked for, on a clock shared by every texture.
    std::uint64_t LastUse() const { return lastUse_; }
    // Counts every decode of a deferred picture, for caches that want to know whether to look.
    static std::uint64_t DecodeCount();

    glm::u8vec4 GetPixel(int x, int y) const;
    // Marks that texel dirty. Inline: fonts and generated pictures write a texel at a time.
    void SetPixel(int x, int y, glm::u8vec4 rgba) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        Use();
        std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        p[0] = rgba.r; p[1] = rgba.g; p[2] = rgba.b; p[3] = rgba.a;
        MarkDirty(x, y, x + 1, y + 1);
    }
    // Bilinear-free lookup at normalised coordinates (clamped), for CPU reads.
    glm::u8vec4 Sample(float u, float v) const;

    void Resize(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
    void Fill(glm::u8vec4 rgba);

    // Every writer of the pixels says what it changed: the texels of that rectangle.
    void MarkDirty(int x0, int y0, int x1, int y1) {
        ++version_;
        if (x1 <= x0 || y1 <= y0) return;
        // Texel by texel along a row (generated pictures): grow the latest change.
        Change& last = changes_[(nextChange_ + kChanges - 1) % kChanges];
        if (changeCount_ > 0 && y0 >= last.rect.y0 && y1 <= last.rect.y1 && x0 <= last.rect.x1 && x1 >= last.rect.x0) {
            last.rect.Include(x0, y0, x1, y1);
            last.version = version_;
            return;
        }
        Record({x0, y0, x1, y1});
    }
    // All of it changed (refilled, resized, handed out for writing).
    void MarkAllDirty();
    // Grows whenever texels change; lets caches see a change without comparing pixels.
    std::uint64_t Version() const { return version_; }
    // What changed after `version` (a Version() read earlier): appends a few rectangles to
    // `out` (none when nothing did) and returns true; false when the picture was refilled,
    // resized or handed out whole for writing since: then all of it changed. The latest
    // changes are kept apart; older ones are kept as the rectangle around them.
    bool ChangesSince(std::uint64_t version, std::vector<DirtyRect>& out) const;
    // The bounds of those changes; the whole picture for false above.
    DirtyRect ChangedSince(std::uint64_t version) const;

    // Runs of texels with some alpha in row y (clear texels are in none), kept up to date
    // with the pixels: the rows a change touched are looked at again, not the picture.
    const std::vector<TexelRun>& VisibleRuns(int y) const;

    bool linearFilter = true;
    bool repeat = false;
    // Drawn with smaller copies for when it is seen small (a repeating relief), so it does not shimmer.
    bool mipmaps = false;

private:
    void Use() const {
        if (!resident_) Decode();
        lastUse_ = ++useClock_;
    }
    void Decode() const;

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    PictureDecoder decode_;
    mutable bool resident_ = true;
    mutable std::uint64_t decodedVersion_ = 0;
    mutable std::uint64_t lastUse_ = 0;
    glm::u8vec4 uniform_{0};
    std::uint64_t uniformVersion_ = 0;   // the version the fill left; any change moves past it
    static inline std::uint64_t useClock_ = 0;

    void Record(DirtyRect rect);
    // The latest changes, oldest first from nextChange_ - changeCount_; every change after
    // version changeFloor_ is in them (the oldest may hold several).
    struct Change {
        std::uint64_t version = 0;   // the version the change made (the latest, when grown)
        DirtyRect rect;
    };
    static constexpr int kChanges = 8;
    Change changes_[kChanges];
    int nextChange_ = 0, changeCount_ = 0;
    std::uint64_t changeFloor_ = 0;
    std::uint64_t version_ = 1;

    void UpdateRuns() const;
    mutable std::vector<std::vector<TexelRun>> runs_;
    mutable std::uint64_t runsVersion_ = 0;   // 0: not built
    mutable std::vector<DirtyRect> runChanges_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine
