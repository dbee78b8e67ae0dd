#include "engine/core/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
std::uint64_t g_decodes = 0;
}

Texture::Texture(std::string name, int width, int height, glm::u8vec4 fill) : name_(std::move(name)) {
    Resize(width, height, fill);
}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)) {
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    if (pixels_.size() != bytes) pixels_.assign(bytes, 0);
    MarkAllDirty();
}

std::shared_ptr<Texture> Texture::Deferred(std::string name, int width, int height, PictureDecoder decode) {
    auto t = std::make_shared<Texture>();
    t->name_ = std::move(name);
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->decode_ = std::move(decode);
    t->resident_ = false;
    t->MarkAllDirty();
    return t;
}

std::uint64_t Texture::DecodeCount() { return g_decodes; }

void Texture::Decode() const {
    resident_ = true;
    ++g_decodes;
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    pixels_.clear();
    if (!decode_ || !decode_(pixels_) || pixels_.size() != bytes) pixels_.assign(bytes, 0);
    decodedVersion_ = version_;
}

bool Texture::Release() {
    if (!decode_ || !resident_ || version_ != decodedVersion_) return false;
    std::vector<std::uint8_t>().swap(pixels_);
    resident_ = false;
    return true;
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
    Use();
    MarkAllDirty();
    return pixels_;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    Use();
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

glm::u8vec4 Texture::Sample(float u, float v) const {
    if (Empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
    int x = std::clamp(static_cast<int>(std::floor(u * width_)), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * height_)), 0, height_ - 1);
    return GetPixel(x, y);
}

void Texture::Resize(int width, int height, glm::u8vec4 fill) {
    // New content of its own: no longer a picture to decode.
    decode_ = nullptr;
    resident_ = true;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    if (fill == glm::u8vec4(0)) {
        pixels_.assign(bytes, 0);
        MarkAllDirty();
        uniform_ = fill;
        uniformVersion_ = version_;
    } else {
        pixels_.resize(bytes);
        Fill(fill);
    }
}

void Texture::Fill(glm::u8vec4 rgba) {
    Use();
    // A word at a time: the byte loop cost more than the allocation.
    std::uint32_t word;
    const std::uint8_t c[4] = {rgba.r, rgba.g, rgba.b, rgba.a};
    std::memcpy(&word, c, 4);
    std::uint8_t* p = pixels_.data();
    const size_t n = pixels_.size() / 4;
    for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 4, &word, 4);
    MarkAllDirty();
    uniform_ = rgba;
    uniformVersion_ = version_;
}

}  // namespace Engine
