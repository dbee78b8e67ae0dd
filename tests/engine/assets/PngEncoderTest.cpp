/*
 * Encodes pictures as PNG files and decodes them with stb_image to check size, channels, row order
 * and every pixel. Pictures store their bottom row first while the file starts with the top row,
 * so the comparisons flip the rows. The second test also drives the encoder in steps, calling Step
 * until it returns true and then TakeFile, and expects the same bytes as from a single Encode
 * call.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include "engine/assets/PngEncoder.h"

using Engine::PngEncoder;

namespace {

struct Decoded {
    int w = 0, h = 0, channels = 0;
    std::vector<std::uint8_t> px;
};

// The last argument, 0, keeps the file's own channel count, so the tests can tell RGB from RGBA.
// If decoding fails, px stays empty.
Decoded Decode(const std::vector<std::uint8_t>& file) {
    Decoded d;
    unsigned char* p = stbi_load_from_memory(file.data(), int(file.size()), &d.w, &d.h, &d.channels, 0);
    if (p) d.px.assign(p, p + size_t(d.w) * d.h * d.channels);
    stbi_image_free(p);
    return d;
}

}  // namespace

TEST(PngEncoderTest, TheFileHasTheTopRowFirstAndKeepsOrDropsAlpha) {
    // 2 x 3, row 0 at the bottom: red, green, blue rows from the bottom up.
    Engine::Texture picture("p", 2, 3);
    for (int x = 0; x < 2; ++x) {
        picture.SetPixel(x, 0, {255, 0, 0, 255});
        picture.SetPixel(x, 1, {0, 255, 0, 128});
        picture.SetPixel(x, 2, {0, 0, 255, 0});
    }
    const Decoded rgba = Decode(PngEncoder::Encode(picture));
    ASSERT_EQ(rgba.w, 2);
    ASSERT_EQ(rgba.h, 3);
    ASSERT_EQ(rgba.channels, 4);
    // A decoded row is 2 pixels of 4 bytes, so rows start at bytes 0, 8 and 16. The top row has
    // alpha 0 and must still keep its blue.
    const std::vector<std::uint8_t> top = {0, 0, 255, 0}, middle = {0, 255, 0, 128}, bottom = {255, 0, 0, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.px.begin(), rgba.px.begin() + 4), top);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.px.begin() + 8, rgba.px.begin() + 12), middle);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.px.begin() + 16, rgba.px.begin() + 20), bottom);

    // Dropping alpha must leave the colours as they are: the fully transparent top row still reads
    // 0, 0, 255.
    const Decoded rgb = Decode(PngEncoder::Encode(picture, PngEncoder::Channels::Rgb));
    ASSERT_EQ(rgb.channels, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(rgb.px.begin(), rgb.px.begin() + 3), (std::vector<std::uint8_t>{0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(rgb.px.end() - 3, rgb.px.end()), (std::vector<std::uint8_t>{255, 0, 0}));

    EXPECT_TRUE(PngEncoder::Encode(Engine::Texture()).empty());
}

// A picture encoded a few rows at a time is the file encoded at once, and decodes to the
// picture: smooth shading, noise and flat areas, so every filter and long repeats show up.
TEST(PngEncoderTest, StepByStepMakesTheSameFileAsAtOnce) {
    constexpr int w = 97, h = 61;
    std::vector<std::uint8_t> px(size_t(w) * h * 4);
    std::uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(size_t(y) * w + x) * 4];
            seed = seed * 1664525u + 1013904223u;
            const bool noisy = x > 60 && y > 20;
            // The shaded values stay below 256 and do not wrap: x * 2 reaches 192, x + y reaches
            // 156 and y * 4 reaches 240.
            p[0] = std::uint8_t(noisy ? seed >> 24 : x * 2);
            p[1] = std::uint8_t(y < 10 ? 40 : x + y);
            p[2] = std::uint8_t(noisy ? seed >> 16 : 200);
            p[3] = std::uint8_t(x < 30 ? 255 : y * 4);
        }
    for (const auto channels : {PngEncoder::Channels::Rgba, PngEncoder::Channels::Rgb}) {
        const std::vector<std::uint8_t> once = PngEncoder::Encode(px.data(), w, h, channels);
        const int n = channels == PngEncoder::Channels::Rgba ? 4 : 3;
        const Decoded d = Decode(once);
        ASSERT_EQ(d.w, w);
        ASSERT_EQ(d.h, h);
        // Row y of the file is row h - 1 - y of the source, so file row 0 is source row 60. The
        // source has 4 bytes per pixel even when the file has 3.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < n; ++c)
                    ASSERT_EQ(d.px[(size_t(y) * w + x) * n + c], px[(size_t(h - 1 - y) * w + x) * 4 + c]) << x << "," << y;
        for (const int rows : {1, 7, h}) {
            PngEncoder encoder(px.data(), w, h, channels);
            int steps = 0;
            while (!encoder.Step(rows)) ++steps;
            // The loop counts the calls that returned false, one fewer than all calls. With 7 rows
            // at a time, 61 rows take 9 calls, so steps is 8; with all rows at once it is 0.
            EXPECT_EQ(steps, (h + rows - 1) / rows - 1);
            EXPECT_EQ(encoder.RowsLeft(), 0);
            EXPECT_EQ(encoder.TakeFile(), once) << rows;
        }
    }
    // With no pixels the encoder is done from the start, without a call to Step.
    PngEncoder nothing(nullptr, 4, 4);
    EXPECT_TRUE(nothing.Done());
    EXPECT_TRUE(nothing.TakeFile().empty());
}
