// The rug shader's pile in a real GL window, checked on its pixels: a surface half shaved,
// seen square on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "window/TestWindow.h"
#include "engine/assets/ContentReader.h"
#include "engine/camera/Camera.h"
#include "engine/core/Material.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/core/GameContent.h"
#include "game/core/SceneLight.h"
#include "game/scenes/RugPicture.h"

namespace {

constexpr float kSide = 8.f;   // the surface, world units a side

class PileWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Testing::OpenTestWindow(runtime, 540, 960, error);
        ASSERT_NE(window, nullptr) << error;
    }

    // Draws a red rug surface whose left half (u < 0.5) the shave map marks, or which is
    // shaved all over, and keeps the frame's pixels.
    void Draw(bool shavedAllOver) {
        runtime.Scenes().Register("Pile", [shavedAllOver](Engine::SceneManager& s) {
            auto build = s.Build();
            s.CreateObject("Camera")->AddComponent<Engine::Camera>()->GetTransform().SetPosition({0.f, 0.f, -10.f});
            s.CreateObject("Light")->AddComponent<Engine::DirectionalLight>();
            auto rug = std::make_shared<Engine::Material>("Rug", "rug");
            rug->SetColor("_BaseColor", {1.f, 1.f, 1.f, 1.f});
            rug->SetTexture("_BaseMap", std::make_shared<Engine::Texture>("Red", 8, 8, glm::u8vec4(200, 40, 60, 255)));
            auto shave = std::make_shared<Engine::Texture>("Shaved", 256, 256);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 128; ++x) shave->SetPixel(x, y, {255, 0, 255, 255});
            rug->SetTexture("_ShaveMap", shave);
            if (shavedAllOver) rug->SetFloat("_Shaved", 1.f);
            s.CreateObject("Rug")->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Quad(kSide, kSide), rug);
        });
        runtime.Scenes().LoadNow("Pile");
        ASSERT_TRUE(window->Frame());
        ASSERT_TRUE(window->Frame());
        pixels = window->ReadPixels(width, height);
    }

    // Screen pixels of a point on the surface, u and v in 0..1.
    glm::ivec2 OnSurface(float u, float v) const {
        const glm::vec3 world{(u - 0.5f) * kSide, (v - 0.5f) * kSide, 0.f};
        const glm::vec3 s = window->GetRenderer().LastView().WorldToScreenPoint(world, glm::vec2(width, height));
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    float Light(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return 0.3f * pixels[i] + 0.55f * pixels[i + 1] + 0.15f * pixels[i + 2];
    }
    struct Spread {
        float mean = 0.f, deviation = 0.f;
    };
    // The light of the pixels between two surface points (u0, v0) - (u1, v1).
    Spread Between(float u0, float v0, float u1, float v1) const {
        const glm::ivec2 a = OnSurface(u0, v0), b = OnSurface(u1, v1);
        double sum = 0.0, squares = 0.0;
        long n = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
                const float l = Light(x, y);
                sum += l;
                squares += static_cast<double>(l) * l;
                ++n;
            }
        const double mean = sum / std::max(1L, n);
        return {static_cast<float>(mean), static_cast<float>(std::sqrt(std::max(0.0, squares / std::max(1L, n) - mean * mean)))};
    }

    Engine::Runtime runtime;
    std::unique_ptr<Engine::WindowPlatform> window;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

// Shaved pile is lower: the uncut pile standing beside it shades the strip along the edge;
// and smoother: its tuft heads stand out less than the uncut ones.
TEST_F(PileWindow, ShavedTexelsDrawLowerAndSmootherThanUncutOnes) {
    Draw(false);
    // The shave map's edge is at u = 0.5; 1.5 of its texels either side is the shaded strip.
    const float texel = 1.f / 256.f;
    const Spread shaved = Between(0.1f, 0.2f, 0.4f, 0.8f);
    const Spread uncut = Between(0.6f, 0.2f, 0.9f, 0.8f);
    // The darkest column of the strip on the shaved side of the edge.
    float edge = 1e9f;
    for (int x = OnSurface(0.5f - 3.f * texel, 0.5f).x; x <= OnSurface(0.5f, 0.5f).x; ++x) {
        const float u = (x - OnSurface(0.f, 0.5f).x) / float(OnSurface(1.f, 0.5f).x - OnSurface(0.f, 0.5f).x);
        edge = std::min(edge, Between(u, 0.2f, u, 0.8f).mean);
    }
    EXPECT_LT(shaved.deviation, uncut.deviation * 0.6f) << "shaved " << shaved.deviation << ", uncut " << uncut.deviation;
    EXPECT_LT(edge, shaved.mean * 0.9f) << "edge " << edge << ", shaved " << shaved.mean;
    EXPECT_GT(uncut.deviation, 4.f) << "the uncut pile shows its tufts";
}

// Shaved all over, as the finished rug is: smooth everywhere, no shaded edge left.
TEST_F(PileWindow, ShavedAllOverIsShavedEverywhere) {
    Draw(true);
    const Spread left = Between(0.1f, 0.2f, 0.4f, 0.8f);
    const Spread right = Between(0.6f, 0.2f, 0.9f, 0.8f);
    const Spread middle = Between(0.49f, 0.2f, 0.51f, 0.8f);
    EXPECT_NEAR(right.deviation, left.deviation, 0.25f * left.deviation + 0.5f);
    EXPECT_NEAR(middle.mean, left.mean, 0.05f * left.mean);
}

// The saved picture, made without GL, shows the pile the rug shader draws on the finished rug
// (its material cut and shaved all over, as the level's perfect cut-out and the result's rug
// are), under the scenes' one light: the first level's heart seen square on, one screen pixel
// to one pixel of the picture, compared in its red middle pixel by pixel.
TEST_F(PileWindow, TheSavedPictureShowsThePileTheFinishedRugIsDrawnWith) {
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    const auto levels = Kesto::GameContent::ReadLevels(reader);
    const Kesto::MasterData::LevelDetail& heart = levels->Entries().at(0);
    const Engine::TexturePtr picture = Kesto::RugPicture::Compose(heart);
    ASSERT_NE(picture, nullptr);
    // Where the rug lies in the picture: its square inside the margin.
    const int n = Kesto::RugPicture::kSize;
    const float margin = std::round(n * 0.09f), side = n - 2.f * margin;

    Engine::MaterialPtr rug = heart.RugMaterial()->Instantiate();
    rug->SetFloat("_GrassCut", 1.f);
    rug->SetFloat("_Shaved", 1.f);
    runtime.Scenes().Register("Finished", [rug](Engine::SceneManager& s) {
        auto build = s.Build();
        auto* camera = s.CreateObject("Camera")->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60.f;
        Kesto::SceneLight::Build(s);
        s.CreateObject("Rug")->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Quad(kSide, kSide), rug);
    });
    runtime.Scenes().LoadNow("Finished");
    ASSERT_TRUE(window->Frame());
    int w = 0, h = 0;
    window->ReadPixels(w, h);
    // Far enough that the rug's side spans as many screen pixels as the picture gives it.
    const float distance = kSide * 0.5f * h / (side * std::tan(glm::radians(30.f)));
    runtime.Scenes().FindComponent<Engine::Camera>()->GetTransform().SetPosition({0.f, 0.f, -distance});
    ASSERT_TRUE(window->Frame());
    ASSERT_TRUE(window->Frame());
    pixels = window->ReadPixels(width, height);
    const glm::ivec2 corner = OnSurface(0.f, 0.f), far = OnSurface(1.f, 1.f);
    ASSERT_NEAR(far.x - corner.x, side, 1.5f);

    // The middle of the heart, away from its edge: the same pixels in both, the same light.
    double sumGl = 0, sumCpu = 0, sumGl2 = 0, sumCpu2 = 0, sumBoth = 0, difference = 0;
    long count = 0;
    for (float v = 0.4f; v < 0.6f; v += 1.f / side)
        for (float u = 0.38f; u < 0.62f; u += 1.f / side) {
            const glm::ivec2 s = OnSurface(u, v);
            const int px = static_cast<int>(margin + u * side), py = static_cast<int>(margin + v * side);
            if (s.x < 0 || s.y < 0 || s.x >= width || s.y >= height) continue;
            const double gl = Light(s.x, s.y);
            const glm::u8vec4 c = picture->GetPixel(px, py);
            const double cpu = 0.3 * c.r + 0.55 * c.g + 0.15 * c.b;
            sumGl += gl;
            sumCpu += cpu;
            sumGl2 += gl * gl;
            sumCpu2 += cpu * cpu;
            sumBoth += gl * cpu;
            difference += std::abs(gl - cpu);
            ++count;
        }
    ASSERT_GT(count, 10000);
    const double meanGl = sumGl / count, meanCpu = sumCpu / count;
    const double covariance = sumBoth / count - meanGl * meanCpu;
    const double correlation = covariance / std::sqrt((sumGl2 / count - meanGl * meanGl) * (sumCpu2 / count - meanCpu * meanCpu));
    EXPECT_GT(correlation, 0.9) << "the tufts do not lie alike";
    EXPECT_NEAR(meanCpu, meanGl, 0.02 * meanGl) << "the light differs";
    EXPECT_LT(difference / count, 2.5) << "mean difference in levels";
}

}  // namespace
