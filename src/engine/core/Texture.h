#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// Region of texels changed since the renderer last uploaded the texture (half-open).
struct DirtyRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Include(int ax0, int ay0, int ax1, int ay1);
};

// A CPU-side RGBA8 picture. Row 0 is the bottom row (v = 0), so u,v map to x,y directly.
// Usable headless; the GL backend uploads the dirty region once per frame.
class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Writable access marks the whole picture dirty.
    std::vector<std::uint8_t>& MutablePixels();

    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 rgba);   // marks that texel dirty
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
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    DirtyRect dirty_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine
