#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// Region of texels changed since the renderer last uploaded the texture (half-open).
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
};

// Appends width * height * 4 bytes of RGBA (row 0 at the bottom) to an empty vector for a
// deferred picture; false when it cannot (the picture then stays transparent).
using PictureDecoder = std::function<bool(std::vector<std::uint8_t>& rgba)>;

// A CPU-side RGBA8 picture. Row 0 is the bottom row (v = 0), so u,v map to x,y directly.
// Usable headless; the GL backend uploads the dirty region once per frame.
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

    const DirtyRect& Dirty() const { return dirty_; }
    void MarkDirty(int x0, int y0, int x1, int y1) { dirty_.Include(x0, y0, x1, y1); ++version_; }
    void MarkAllDirty() { MarkDirty(0, 0, width_, height_); }
    void ClearDirty() { dirty_ = {}; }
    // Grows whenever texels change; lets caches see a change without comparing pixels.
    std::uint64_t Version() const { return version_; }

    bool linearFilter = true;
    bool repeat = false;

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
    DirtyRect dirty_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine
