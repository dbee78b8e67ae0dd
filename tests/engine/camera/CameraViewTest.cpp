/*
 * Checks the camera's mathematics from several sides that must agree: rays from screen points,
 * world points projected back to pixels, and the view-projection matrix. The parameterised tests
 * repeat this for three poses, and the plain tests compare with directions and widths worked out
 * by hand. Screen points are in pixels with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>
#include <glm/vec4.hpp>

#include "engine/camera/CameraView.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace {

// Angles are in degrees, and the field of view is the vertical one.
struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
};

class CameraViewTest : public ::testing::TestWithParam<Pose> {
protected:
    CameraView View() const {
        CameraView v;
        v.position = GetParam().position;
        v.rotation = EulerToQuat(GetParam().euler);
        v.fieldOfView = GetParam().fov;
        v.nearClip = 0.5f;
        v.farClip = 50.f;
        v.aspect = 1080.f / 1920.f;
        return v;
    }
    const glm::vec2 size{1080, 1920};
};

// A point 7 units along the ray through a pixel must project back to that pixel. The corners are
// included because a wrong aspect or field of view shows most there. The third component tells
// front from behind by its sign.
TEST_P(CameraViewTest, ScreenRayAndWorldToScreenAgree) {
    CameraView v = View();
    for (glm::vec2 s : {glm::vec2(540, 960), glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(100, 1500)}) {
        Ray r = v.ScreenPointToRay(s, size);
        EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
        glm::vec3 back = v.WorldToScreenPoint(r.At(7.f), size);
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
        EXPECT_GT(back.z, 0.f);
    }
    EXPECT_LT(v.WorldToScreenPoint(v.position - v.Forward(), size).z, 0.f) << "behind the camera";
}

TEST_P(CameraViewTest, ClipSpaceIsOpenGlsWithDepthFromMinusOneToOne) {
    CameraView v = View();
    const glm::mat4 vp = v.ViewProjection();
    // The divide by w turns clip coordinates into the -1 to 1 cube; the near and far distances
    // used below repeat the values set in View.
    auto ndc = [&](glm::vec3 w) {
        glm::vec4 c = vp * glm::vec4(w, 1.f);
        return glm::vec3(c) / c.w;
    };
    EXPECT_NEAR(ndc(v.position + v.Forward() * 0.5f).z, -1.f, 1e-4f);
    EXPECT_NEAR(ndc(v.position + v.Forward() * 50.f).z, 1.f, 1e-4f);
    glm::vec3 right = ndc(v.position + v.Forward() * 5.f + v.Right());
    glm::vec3 up = ndc(v.position + v.Forward() * 5.f + v.Up());
    EXPECT_GT(right.x, 0.f);
    EXPECT_NEAR(right.y, 0.f, 1e-5f);
    EXPECT_GT(up.y, 0.f);
    // The matrices put a world point at the same pixel as WorldToScreenPoint.
    glm::vec3 w = v.position + v.rotation * glm::vec3(1.f, -2.f, 9.f);
    glm::vec3 n = ndc(w);
    glm::vec3 s = v.WorldToScreenPoint(w, size);
    EXPECT_NEAR((n.x + 1.f) * 0.5f * size.x, s.x, 1e-2f);
    EXPECT_NEAR((n.y + 1.f) * 0.5f * size.y, s.y, 1e-2f);
}

// Looked up by parameter index, so it needs one entry for each pose, in the same order; the names
// become part of the test names.
const char* const kPoseNames[] = {"Front", "TurnedAndRaised", "SteepAndRolled"};

INSTANTIATE_TEST_SUITE_P(Poses, CameraViewTest,
                         ::testing::Values(Pose{{0, 0, -10}, {0, 0, 0}, 60}, Pose{{3, 5, -2}, {30, 200, 0}, 35},
                                           Pose{{-1, 0, 4}, {-80, 45, 10}, 90}),
                         [](const auto& i) { return std::string(kPoseNames[i.index]); });

// At 90 degrees the half height at distance 1 is tan(45) = 1, so the top centre looks along (0, 1,
// 1). An aspect of 0.5 halves that sideways, giving (0.5, 0, 1) at the right edge.
TEST(CameraView, TopOfTheScreenSeesUpAndRightSeesRight) {
    CameraView v;
    v.aspect = 0.5f;
    v.fieldOfView = 90.f;
    Ray top = v.ScreenPointToRay({50, 200}, {100, 200});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(top.direction, glm::normalize(glm::vec3(0, 1, 1)), 1e-5f)));
    Ray right = v.ScreenPointToRay({100, 100}, {100, 200});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(right.direction, glm::normalize(glm::vec3(0.5f, 0, 1)), 1e-5f)));
}

// A lens framed for 9:16 keeps its vertical view there and on wider screens, and keeps the
// width it sees on taller ones, so the sides of the scene stay on screen.
TEST(CameraView, ATallerScreenKeepsTheWidthA916ScreenSees) {
    const float fov = 40.f;
    auto lens = [&](float aspect) {
        CameraView v;
        v.fieldOfView = CameraView::FieldOfViewAt(fov, aspect);
        v.aspect = aspect;
        return v;
    };
    // Half the width seen at distance 1. For 40 degrees at 9:16 it is about 0.364 * 0.5625 =
    // 0.205; at 9:21 the lens has to open to about 51 degrees to see as much.
    auto halfWidthSeen = [&](float aspect) { return std::tan(glm::radians(lens(aspect).fieldOfView) * 0.5f) * aspect; };
    EXPECT_FLOAT_EQ(CameraView::FieldOfViewAt(fov, 9.f / 16.f), fov);
    EXPECT_FLOAT_EQ(CameraView::FieldOfViewAt(fov, 3.f / 4.f), fov);
    for (float aspect : {9.f / 19.5f, 9.f / 21.f, 0.3f}) {
        SCOPED_TRACE(aspect);
        EXPECT_GT(CameraView::FieldOfViewAt(fov, aspect), fov);
        EXPECT_NEAR(halfWidthSeen(aspect), halfWidthSeen(9.f / 16.f), 1e-5f);
        // The rays and the projection agree on the wider lens.
        const CameraView v = lens(aspect);
        const glm::vec2 size{900.f, 900.f / aspect};
        const glm::vec3 corner = v.ScreenPointToRay({0.f, 0.f}, size).At(10.f);
        const glm::vec3 back = v.WorldToScreenPoint(corner, size);
        EXPECT_NEAR(back.x, 0.f, 1e-2f);
        EXPECT_NEAR(back.y, 0.f, 1e-2f);
    }
}

}  // namespace
