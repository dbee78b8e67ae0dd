#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/paint/ColorReader.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "engine/paint/Stamper.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// The burlap as the level lays it out: a child of the frame at the origin, turned
// (-90, 0, 0) so its local XZ plane is the world XY plane facing the front camera.
struct Burlap {
    SceneObject* object = nullptr;
    PaintableTexture* paint = nullptr;
    PaintSurface* surface = nullptr;
};

Burlap MakeBurlap(SceneManager& s, int texels, float side) {
    Burlap b;
    SceneObject* frame = s.CreateObject("Frame");
    b.object = s.CreateObject("Burlap", frame);
    b.object->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    b.paint = b.object->AddComponent<PaintableTexture>();
    b.paint->SetBlank(texels, texels, {0, 0, 0, 0});
    b.surface = b.object->AddComponent<PaintSurface>();
    b.surface->size = {side, side};
    return b;
}

TEST(PaintSurfaceTest, BurlapUvRunsRightAndUpAsTheCameraSees) {
    Testing::SceneHarness h;
    Burlap b;
    h.Build("S", [&](SceneManager& s) { b = MakeBurlap(s, 100, 10.f); });
    auto hit = b.surface->Locate({2.5f, -2.5f, -0.3f});   // right, below, towards the camera
    EXPECT_NEAR(hit.uv.x, 0.75f, 1e-5f);
    EXPECT_NEAR(hit.uv.y, 0.25f, 1e-5f);
    EXPECT_NEAR(hit.height, 0.3f, 1e-5f);                 // the camera's side is above
    EXPECT_TRUE(hit.inside);
    glm::vec3 w = b.surface->UvToWorld({1.f, 1.f});
    EXPECT_NEAR(w.x, 5.f, 1e-5f);
    EXPECT_NEAR(w.y, 5.f, 1e-5f);
    EXPECT_NEAR(w.z, 0.f, 1e-5f);
}

struct Tool {
    SceneObject* object = nullptr;
    Stamper* stamper = nullptr;
};

class StamperTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) {
            b = MakeBurlap(s, 200, 10.f);   // 20 texels per world unit
            tool.object = s.CreateObject("Marker");
            tool.object->transform.SetPosition({-4.f, 0.f, -0.01f});
            tool.stamper = tool.object->AddComponent<Stamper>();
            tool.stamper->target = b.surface;
            tool.stamper->radius = 0.1f;   // 2 texels
            tool.stamper->color = {1, 0, 0, 1};
        });
    }
    bool Red(glm::vec3 world) {
        glm::vec2 t = b.surface->UvToTexel(b.surface->Locate(world).uv);
        return b.paint->Texture()->GetPixel(int(t.x), int(t.y)) == glm::u8vec4(255, 0, 0, 255);
    }
    Testing::SceneHarness h;
    Burlap b;
    Tool tool;
};

TEST_F(StamperTest, FastStrokeLeavesNoGaps) {
    // 2 world units (40 texels, ten brush widths) per frame along a diagonal.
    for (int i = 0; i < 4; ++i) {
        h.Step();
        tool.object->transform.SetPosition(tool.object->transform.Position() + glm::vec3(2.f, 1.f, 0.f));
    }
    h.Step();
    for (float t = 0.f; t <= 1.f; t += 0.005f) EXPECT_TRUE(Red({-4.f + 8.f * t, 4.f * t, 0.f})) << t;
    EXPECT_FALSE(Red({0.f, -1.f, 0.f}));
}

TEST_F(StamperTest, LiftedTipAndDisabledStamperBreakTheStroke) {
    h.Step();                                                  // stamps at x = -4
    tool.object->transform.SetPosition({-4.f, 0.f, -0.5f});    // lifted
    h.Step();
    EXPECT_FALSE(tool.stamper->Touching());
    tool.object->transform.SetPosition({-2.f, 0.f, -0.01f});   // lowered elsewhere
    h.Step();
    EXPECT_TRUE(Red({-4.f, 0.f, 0.f}));
    EXPECT_TRUE(Red({-2.f, 0.f, 0.f}));
    EXPECT_FALSE(Red({-3.f, 0.f, 0.f}));                       // no line across the lift
    tool.stamper->SetEnabled(false);
    tool.object->transform.SetPosition({2.f, 0.f, -0.01f});
    h.Step();
    EXPECT_FALSE(Red({2.f, 0.f, 0.f}));
    tool.stamper->SetEnabled(true);
    h.Step();
    EXPECT_TRUE(Red({2.f, 0.f, 0.f}));
    EXPECT_FALSE(Red({0.f, 0.f, 0.f}));                        // nor across the disable
}

// A 4x4 picture whose texel (x, y) has red = 40 x + 1 and green = 40 y + 1.
TexturePtr CodedPicture() {
    auto p = std::make_shared<Texture>("picture", 4, 4, glm::u8vec4(0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p->SetPixel(x, y, {std::uint8_t(40 * x + 1), std::uint8_t(40 * y + 1), 0, 255});
    return p;
}

struct ProjectionCase {
    glm::vec3 projector;   // world position
    float radius;
    glm::vec2 picture;     // picture uv of the texel checked
};

class ProjectorPlacement : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectorPlacement, PictureTexelLandsWhereTheFrameMapsIt) {
    const ProjectionCase pc = GetParam();
    Testing::SceneHarness h;
    Burlap b;
    Projector* projector = nullptr;
    h.Build("S", [&](SceneManager& s) {
        b = MakeBurlap(s, 200, 10.f);
        SceneObject* p = s.CreateObject("Projector");
        p->transform.SetPosition(pc.projector);
        projector = p->AddComponent<Projector>();
        projector->target = b.surface;
        projector->SetTexture(CodedPicture());
        projector->radius = pc.radius;
    });
    h.Step();
    // The square of side 2r centred on the projector, u to +X and v to +Y on screen.
    glm::vec3 world{pc.projector.x + (pc.picture.x - 0.5f) * 2.f * pc.radius,
                    pc.projector.y + (pc.picture.y - 0.5f) * 2.f * pc.radius, 0.f};
    glm::vec2 t = b.surface->UvToTexel(b.surface->Locate(world).uv);
    glm::u8vec4 got = b.paint->Texture()->GetPixel(int(t.x), int(t.y));
    int px = int(pc.picture.x * 4), py = int(pc.picture.y * 4);
    EXPECT_NEAR(got.r, 40 * px + 1, 2);
    EXPECT_NEAR(got.g, 40 * py + 1, 2);
    EXPECT_EQ(got.a, 255);
    // Outside the square nothing is drawn.
    glm::vec3 outside{pc.projector.x + pc.radius + 0.2f, pc.projector.y, 0.f};
    if (b.surface->Locate(outside).inside) {
        glm::vec2 o = b.surface->UvToTexel(b.surface->Locate(outside).uv);
        EXPECT_EQ(b.paint->Texture()->GetPixel(int(o.x), int(o.y)).a, 0);
    }
    // Moving the projector redraws it once; disabling clears the layer.
    int draws = projector->DrawCount();
    h.Step();
    EXPECT_EQ(projector->DrawCount(), draws);
    projector->SetEnabled(false);
    EXPECT_EQ(b.paint->Texture()->GetPixel(int(t.x), int(t.y)).a, 0);
}

const char* const kPlacementNames[] = {"TopRight", "LeftAboveMiddle", "AimOffCentre", "SmallRadiusOffCentre"};

INSTANTIATE_TEST_SUITE_P(Cases, ProjectorPlacement,
                         // picture uvs at texel centres, where the bilinear sample is the texel itself
                         ::testing::Values(ProjectionCase{{0, 0, -1}, 4.5f, {0.875f, 0.875f}},  // top right
                                           ProjectionCase{{0, 0, -1}, 4.5f, {0.125f, 0.625f}},  // left, above middle
                                           ProjectionCase{{1, -2, -3}, 1.f, {0.625f, 0.125f}},  // aim off centre
                                           ProjectionCase{{-3, 2, 0}, 0.5f, {0.125f, 0.875f}}),
                         [](const auto& i) { return std::string(kPlacementNames[i.index]); });

TEST(ColorReaderTest, ReportsTheColourUnderTheToolEachFrame) {
    Testing::SceneHarness h;
    Burlap b;
    ColorReader* reader = nullptr;
    SceneObject* shaver = nullptr;
    h.Build("S", [&](SceneManager& s) {
        b = MakeBurlap(s, 4, 10.f);
        shaver = s.CreateObject("Shaver");
        reader = b.object->AddComponent<ColorReader>();
        reader->tool = shaver;
        reader->SetTexture(CodedPicture());
    });
    std::vector<glm::vec4> heard;
    Connection listening = reader->OnColor().Listen([&](glm::vec4 c) { heard.push_back(c); });
    shaver->transform.SetPosition({4.f, 4.f, -1.f});   // picture texel (3, 3)
    h.Step(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].r * 255.f, 121.f, 0.5f);
    EXPECT_NEAR(heard[0].g * 255.f, 121.f, 0.5f);
    shaver->transform.SetPosition({-4.f, 4.f, -1.f});  // texel (0, 3)
    h.Step();
    EXPECT_NEAR(heard.back().r * 255.f, 1.f, 0.5f);
    shaver->transform.SetPosition({7.f, 0.f, -1.f});   // off the surface
    h.Step();
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
