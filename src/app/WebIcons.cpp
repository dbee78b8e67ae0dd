// The page's icons, drawn from the first rug's picture: the rug on its wooden frame against the
// hub's wall. Runs under node at build time: web-icons PICTURE.png OUTDIR.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/assets/PngEncoder.h"

namespace {

struct Colour {
    float r, g, b;
};

// The hub's wall, the frame's wood and the burlap the yarn goes into.
constexpr Colour kWall{250, 224, 196};
constexpr Colour kWood{170, 118, 78};
constexpr Colour kCloth{222, 200, 160};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // row 0 at the top, as the file has it

    // Bilinear sample at (u, v) in [0, 1], v down; alpha premultiplied into the result.
    void Sample(float u, float v, Colour& c, float& a) const {
        const float x = std::clamp(u * width - 0.5f, 0.f, width - 1.f), y = std::clamp(v * height - 0.5f, 0.f, height - 1.f);
        const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        const float fx = x - x0, fy = y - y0;
        c = {0, 0, 0};
        a = 0;
        const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
        const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const std::uint8_t* p = &rgba[(std::size_t(ys[j]) * width + xs[i]) * 4];
                const float w = wx[i] * wy[j] * p[3] / 255.f;
                c.r += w * p[0];
                c.g += w * p[1];
                c.b += w * p[2];
                a += w;
            }
    }
};

// The colour at (x, y) in [0, 1] of an icon whose drawing fills `extent` of it (a maskable
// icon keeps it in the middle, the part every mask leaves).
Colour IconAt(const Picture& rug, float x, float y, float extent) {
    const float half = 0.5f * extent;
    const float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.5f);
    if (std::max(dx, dy) > half) return kWall;
    const float wood = 0.1f * extent;
    if (std::max(dx, dy) > half - wood) return kWood;
    const float inner = half - wood;
    const float u = (x - 0.5f + inner) / (2 * inner), v = (y - 0.5f + inner) / (2 * inner);
    Colour c;
    float a;
    rug.Sample(u, v, c, a);
    return {c.r + (1 - a) * kCloth.r, c.g + (1 - a) * kCloth.g, c.b + (1 - a) * kCloth.b};
}

bool Write(const Picture& rug, int size, float extent, const std::string& path) {
    // Four by four samples a pixel, so the picture shrinks without stair steps.
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = IconAt(rug, (px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size, extent);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            // The encoder takes row 0 at the bottom.
            std::uint8_t* out = &rgba[(std::size_t(size - 1 - py) * size + px) * 4];
            const float n = kSamples * kSamples;
            out[0] = std::uint8_t(std::lround(sum.r / n));
            out[1] = std::uint8_t(std::lround(sum.g / n));
            out[2] = std::uint8_t(std::lround(sum.b / n));
            out[3] = 255;
        }
    const std::vector<std::uint8_t> file = Engine::PngEncoder::Encode(rgba.data(), size, size, Engine::PngEncoder::Channels::Rgb);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = !file.empty() && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web-icons PICTURE.png OUTDIR\n");
        return 2;
    }
    Picture rug;
    int channels = 0;
    stbi_uc* data = stbi_load(argv[1], &rug.width, &rug.height, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "web-icons: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    rug.rgba.assign(data, data + std::size_t(rug.width) * rug.height * 4);
    stbi_image_free(data);

    struct Icon {
        const char* name;
        int size;
        float extent;
    };
    // The sizes phones ask for: the manifest's two, a maskable one, the home-screen icon of
    // touch browsers and the tab's favicon.
    const Icon icons[] = {{"icon-192.png", 192, 0.9f},        {"icon-512.png", 512, 0.9f},
                          {"icon-maskable-512.png", 512, 0.7f}, {"apple-touch-icon.png", 180, 0.9f},
                          {"favicon-32.png", 32, 1.f}};
    const std::string dir = argv[2];
    for (const Icon& icon : icons)
        if (!Write(rug, icon.size, icon.extent, dir + "/" + icon.name)) {
            std::fprintf(stderr, "web-icons: cannot write %s/%s\n", dir.c_str(), icon.name);
            return 1;
        }
    return 0;
}
