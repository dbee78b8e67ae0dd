#include "engine/render/FrameFingerprint.h"

namespace Engine {

namespace {
constexpr std::uint64_t kStart = 0x9e3779b97f4a7c15ull;
}

void FrameFingerprint::Begin() {
    hash_ = kStart;
    named_.clear();
}

std::uint64_t FrameFingerprint::Finish() {
    held_.swap(named_);
    named_.clear();
    return hash_;
}

void FrameFingerprint::Mix(std::uint64_t word) {
    // Multiply-xorshift over 64-bit words: cheap enough for every instance of a frame.
    hash_ ^= word;
    hash_ *= 0xff51afd7ed558ccdull;
    hash_ ^= hash_ >> 32;
}

void FrameFingerprint::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    if (size >= 32) {
        // Four independent lanes, so that long runs (a batch's instances) are not one chain
        // of multiplies waiting on each other.
        constexpr std::uint64_t kP1 = 0x9e3779b185ebca87ull, kP2 = 0xc2b2ae3d27d4eb4full;
        std::uint64_t lane[4] = {hash_ + kP1, hash_ ^ kP2, hash_, hash_ - kP1};
        for (; at + 32 <= size; at += 32) {
            for (int i = 0; i < 4; ++i) {
                std::uint64_t w;
                std::memcpy(&w, bytes + at + 8 * i, 8);
                lane[i] += w * kP2;
                lane[i] = (lane[i] << 31 | lane[i] >> 33) * kP1;
            }
        }
        for (std::uint64_t l : lane) Mix(l);
    }
    for (; at + 8 <= size; at += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + at, 8);
        Mix(w);
    }
    if (at < size) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes + at, size - at);
        Mix(w);
    }
    // The length too, so that runs of values cannot shift into one another.
    Mix(size);
}

void FrameFingerprint::Add(const std::string& text) { AddBytes(text.data(), text.size()); }

void FrameFingerprint::Add(const MeshPtr& mesh) {
    Add(static_cast<const void*>(mesh.get()));
    if (!mesh) return;
    Add(mesh->Version());
    // Kept only when it is not the last one named: a batch's instances share their mesh.
    if (named_.empty() || named_.back().get() != mesh.get()) named_.push_back(mesh);
}

void FrameFingerprint::Add(const TexturePtr& texture) {
    Add(static_cast<const void*>(texture.get()));
    if (!texture) return;
    const Texture& t = *texture;
    Add(t.Version());
    Add(t.Width());
    Add(t.Height());
    Add(static_cast<std::uint8_t>(t.linearFilter | t.repeat << 1 | t.mipmaps << 2));
    if (named_.empty() || named_.back().get() != texture.get()) named_.push_back(texture);
}

void FrameFingerprint::Add(const Material& m) {
    Add(m.Shader());
    Add(m.renderQueue);
    Add(static_cast<std::uint8_t>(m.transparent | m.doubleSided << 1));
    Add(m.Floats().size());
    for (const auto& [key, value] : m.Floats()) {
        Add(key);
        Add(value);
    }
    Add(m.Colors().size());
    for (const auto& [key, value] : m.Colors()) {
        Add(key);
        Add(value);
    }
    Add(m.Textures().size());
    for (const auto& [key, value] : m.Textures()) {
        Add(key);
        Add(value);
    }
}

}  // namespace Engine
