#include "engine/core/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void DirtyRect::Include(int ax0, int ay0, int ax1, int ay1) {
    if (ax1 <= ax0 || ay1 <= ay0) return;
    if (Empty()) {
        *this = {ax0, ay0, ax1, ay1};
        return;
    }
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
}

Texture::Texture(std::string name, int width, int height, glm::u8vec4 fill) : name_(std::move(name)) {
    Resize(width, height, fill);
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
    MarkAllDirty();
    return pixels_;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = rgba.r; p[1] = rgba.g; p[2] = rgba.b; p[3] = rgba.a;
    MarkDirty(x, y, x + 1, y + 1);
}

glm::u8vec4 Texture::Sample(float u, float v) const {
    if (Empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
    int x = std::clamp(static_cast<int>(std::floor(u * width_)), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * height_)), 0, height_ - 1);
    return GetPixel(x, y);
}

void Texture::Resize(int width, int height, glm::u8vec4 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    Fill(fill);
}

void Texture::Fill(glm::u8vec4 rgba) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = rgba.r; pixels_[i + 1] = rgba.g; pixels_[i + 2] = rgba.b; pixels_[i + 3] = rgba.a;
    }
    MarkAllDirty();
}

}  // namespace Engine
