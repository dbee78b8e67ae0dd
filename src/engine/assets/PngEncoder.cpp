#include "engine/assets/PngEncoder.h"

#include <stb_image_write.h>

namespace Engine {

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::Encode(const std::uint8_t* rgba, int width, int height, Channels channels) {
    std::vector<std::uint8_t> file;
    if (!rgba || width <= 0 || height <= 0) return file;
    const int n = channels == Channels::Rgba ? 4 : 3;
    // Flipped (and narrowed) here rather than through the encoder's global flip switch.
    const std::size_t row = static_cast<std::size_t>(width) * n;
    std::vector<std::uint8_t> rows(row * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rgba + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* dst = rows.data() + static_cast<std::size_t>(y) * row;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < n; ++c) dst[x * n + c] = src[x * 4 + c];
    }
    file.reserve(rows.size() / 2);
    if (!stbi_write_png_to_func(Append, &file, width, height, n, rows.data(), static_cast<int>(row))) file.clear();
    return file;
}

std::vector<std::uint8_t> PngEncoder::Encode(const Texture& picture, Channels channels) {
    if (picture.Empty()) return {};
    return Encode(picture.Pixels().data(), picture.Width(), picture.Height(), channels);
}

}  // namespace Engine
