// The rug shader's pile in a real GL window, checked on its pixels: a surface half shaved,
// seen square on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

namespace {

constexpr float kSide = 8.f;   // the surface, world units a side

class PileWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::WindowOptions o;
        o.fixedStep = true;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window = Engine::WindowPlatform::Open(runtime, o, error);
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

}  // namespace
