#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/Pictures.h"
#include "game/scenes/PerfectRug.h"
#include "game/tools/YarnPixel.h"
#include "game/scenes/SceneFixture.h"

using namespace Kesto;

// Each block of texels whose middle texel is opaque becomes a pooled yarn pixel in the rug's
// own space, all with the rug's material; the rest stay bare.
TEST(PerfectRugTest, BlocksWithAnOpaqueMiddleBecomeYarnPixelsInTheRugsSpace) {
    struct Case {
        glm::vec2 pixelSize;
        const char* log;
        std::vector<glm::vec2> cells;   // (column, row) of each pixel, in spawn order
    };
    // 4 x 3 texels; opaque: (0,0) (2,0) (3,1) (0,2) (2,2).
    const Case cases[] = {
        {{2.f, 1.f}, "colorMap pixels: 2 x 3", {{1, 1}}},   // judged by texel columns 1 and 3
        {{1.f, 1.f}, "colorMap pixels: 4 x 3", {{0, 0}, {0, 2}, {2, 0}, {2, 2}, {3, 1}}},
        {{0.f, 0.4f}, "colorMap pixels: 4 x 3", {{0, 0}, {0, 2}, {2, 0}, {2, 2}, {3, 1}}},   // at least 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        Testing::SceneFixture f;
        auto map = std::make_shared<Engine::Texture>("Map", 4, 3, glm::u8vec4(200, 0, 0, 128));
        for (glm::ivec2 t : {glm::ivec2(0, 0), {2, 0}, {3, 1}, {0, 2}, {2, 2}}) map->SetPixel(t.x, t.y, {200, 0, 0, 255});
        auto mat = Pictures::Solid("Tufts", "yarn", Pictures::Rgb(10, 20, 30));
        PerfectRug* rug = nullptr;
        f.h.Scenes().Register("Rug", [&](Engine::SceneManager& s) {
            auto build = s.Build();
            MainGameAuthoring::BuildGeneralPool(s);
            Engine::SceneObject* o = s.CreateObject("Rug");
            o->transform.SetPosition({5.f, 1.f, 2.f});
            rug = o->AddComponent<PerfectRug>();
            rug->colorMap = map;
            rug->mat = mat;
            rug->pixelSize = c.pixelSize;
            rug->intervalSize = {0.5f, 0.25f};
        });
        Engine::LogCapture log;
        f.Boot("Rug");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, c.log));
        auto pixels = rug->Object().GetComponentsInChildren<YarnPixel>(true);
        ASSERT_EQ(pixels.size(), c.cells.size());
        EXPECT_EQ(rug->PixelCount(), int(c.cells.size()));
        for (size_t i = 0; i < pixels.size(); ++i) {
            const glm::vec3 local = pixels[i]->GetTransform().LocalPosition();
            EXPECT_FLOAT_EQ(local.x, 0.5f * c.cells[i].x) << i;
            EXPECT_FLOAT_EQ(local.z, 0.25f * c.cells[i].y) << i;
            EXPECT_FLOAT_EQ(local.y, 0.f);
            EXPECT_EQ(pixels[i]->Material(), mat);
        }
        // The rug moved: its pixels go with it.
        EXPECT_FLOAT_EQ(pixels.back()->GetTransform().Position().x, 5.f + 0.5f * c.cells.back().x);
    }
}
