#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtx/string_cast.hpp>
#include <stb_image.h>

#include "engine/assets/ContentReader.h"
#include "game/core/GameContent.h"
#include "game/scenes/RugPicture.h"

using namespace Kesto;

namespace {

std::shared_ptr<MasterData::LevelDetailMasterData> ShippedLevels() {
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    return GameContent::ReadLevels(reader);
}

glm::ivec3 At(const Engine::Texture& t, int x, int y) { return glm::ivec3(glm::u8vec4(t.GetPixel(x, y))); }

// The background the picture has at a row where nothing else lies (its corners).
glm::ivec3 Background(int y, int size) {
    const float v = (y + 0.5f) / size;
    return glm::ivec3(glm::round(glm::mix(glm::vec3(RugPicture::kBackgroundBottom), glm::vec3(RugPicture::kBackgroundTop), v)));
}

int Farthest(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z));
}

// Whether the pixel is the colour seen brighter or darker (pile and light), within a few steps.
bool Shows(glm::ivec3 pixel, glm::vec4 colour) {
    const glm::vec3 c = glm::vec3(colour) * 255.f, p = glm::vec3(pixel);
    const float k = glm::dot(p, c) / std::max(1.f, glm::dot(c, c));
    if (k < 0.8f || k > 1.12f) return false;
    const glm::vec3 rest = glm::abs(p - c * k);
    return std::max(rest.x, std::max(rest.y, rest.z)) <= 14.f;
}

}  // namespace

TEST(RugPictureTest, TheFirstRugIsCutToItsShapeWithItsRimOnASoftBackground) {
    const auto levels = ShippedLevels();
    const MasterData::LevelDetail& heart = levels->Entries().at(0);
    const Engine::TexturePtr picture = RugPicture::Compose(heart);
    ASSERT_NE(picture, nullptr);
    const int n = RugPicture::kSize;
    ASSERT_EQ(picture->Width(), n);
    ASSERT_EQ(picture->Height(), n);

    // The heart's red in the middle.
    EXPECT_TRUE(Shows(At(*picture, n / 2, n / 2), heart.Colors().at(0))) << glm::to_string(At(*picture, n / 2, n / 2));
    // The soft background at the corners, shading smoothly from the top down.
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
        EXPECT_LE(Farthest(At(*picture, corner.x, corner.y), Background(corner.y, n)), 2) << glm::to_string(corner);
    for (int y = 1; y < n; ++y) ASSERT_LE(Farthest(At(*picture, 0, y), At(*picture, 0, y - 1)), 1) << y;

    // Along the middle row from the left: background, then the cream rim of the tufted back,
    // then the rug itself.
    int rim = -1, rug = -1;
    for (int x = 0; x < n / 2 && rug < 0; ++x) {
        const glm::ivec3 p = At(*picture, x, n / 2);
        if (rim < 0 && Farthest(p, glm::ivec3(glm::u8vec4(RugPicture::kBackYarn))) <= 60 && p.r > p.b + 15) rim = x;
        if (Shows(p, heart.Colors().at(0))) rug = x;
    }
    ASSERT_GE(rim, 0);
    ASSERT_GT(rug, rim);
    EXPECT_LE(rug - rim, 40);   // a rim, not a frame
    // Everything opaque.
    for (size_t i = 3; i < picture->Pixels().size(); i += 4) ASSERT_EQ(picture->Pixels()[i], 255);
}

// Every yarn colour of every shipped level shows in its picture: it is the rug as made.
TEST(RugPictureTest, EveryShippedRugShowsEachOfItsYarnColours) {
    const auto levels = ShippedLevels();
    ASSERT_FALSE(levels->Entries().empty());
    for (const MasterData::LevelDetail& level : levels->Entries()) {
        const Engine::TexturePtr picture = RugPicture::Compose(level, 512);
        ASSERT_NE(picture, nullptr) << level.FolderName();
        for (const glm::vec4& colour : level.Colors()) {
            bool found = false;
            for (int y = 0; y < 512 && !found; y += 2)
                for (int x = 0; x < 512 && !found; x += 2) found = Shows(At(*picture, x, y), colour);
            EXPECT_TRUE(found) << level.FolderName() << " " << glm::to_string(colour);
        }
    }
}

TEST(RugPictureTest, ThePngIsTheOpaquePictureAndALevelWithoutAPictureHasNone) {
    const auto levels = ShippedLevels();
    const std::vector<std::uint8_t> png = RugPicture::Png(levels->Entries().at(1));
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info_from_memory(png.data(), int(png.size()), &w, &h, &channels));
    EXPECT_GE(w, 1024);
    EXPECT_EQ(h, w);
    EXPECT_EQ(channels, 3);

    MasterData::LevelDetail bare;
    EXPECT_EQ(RugPicture::Compose(bare), nullptr);
    EXPECT_TRUE(RugPicture::Png(bare).empty());
}

TEST(RugPictureTest, FileNamesNameTheLevelAndTheMoment) {
    MasterData::LevelDetail level;
    level.folder = "L07";
    const Engine::LocalDateTime when{2026, 3, 4, 5, 6, 7};
    EXPECT_EQ(RugPicture::FileName(level, &when), "kesto-rug-L07-20260304-050607.png");
    EXPECT_EQ(RugPicture::FileName(level), "kesto-rug-L07.png");
}
