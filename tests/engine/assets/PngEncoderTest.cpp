#include <gtest/gtest.h>

#include <stb_image.h>

#include "engine/assets/PngEncoder.h"

using Engine::PngEncoder;

namespace {

struct Decoded {
    int w = 0, h = 0, channels = 0;
    std::vector<std::uint8_t> px;
};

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
    const std::vector<std::uint8_t> top = {0, 0, 255, 0}, middle = {0, 255, 0, 128}, bottom = {255, 0, 0, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.px.begin(), rgba.px.begin() + 4), top);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.px.begin() + 8, rgba.px.begin() + 12), middle);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.px.begin() + 16, rgba.px.begin() + 20), bottom);

    const Decoded rgb = Decode(PngEncoder::Encode(picture, PngEncoder::Channels::Rgb));
    ASSERT_EQ(rgb.channels, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(rgb.px.begin(), rgb.px.begin() + 3), (std::vector<std::uint8_t>{0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(rgb.px.end() - 3, rgb.px.end()), (std::vector<std::uint8_t>{255, 0, 0}));

    EXPECT_TRUE(PngEncoder::Encode(Engine::Texture()).empty());
}
