/*
 * Drives a tool with simulated touches in front of a camera and checks where it ends up, with and
 * without damping, a fixed plane, blocked input or a limiting box. DragTest::Build wires
 * MultiFingerUpdate to ManualTranslate on one object, and Drag feeds it one finger position per
 * frame. Expected positions come from projecting pixels to world units at the tool's depth, about
 * 0.006 units a pixel at depth 10. Build must run before the other helpers, since they use the
 * camera and components it creates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/ConstrainToBox.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/input/Touch.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Passes when each component of the vector differs by less than eps.
MATCHER_P2(Near3, v, eps, "") { return glm::all(glm::epsilonEqual(arg, v, eps)); }

// A camera 10 units in front of the origin looking along +Z, and a draggable tool at the origin.
struct DragTest : ::testing::Test {
    Testing::SceneHarness h;
    Camera* camera = nullptr;
    SceneObject* tool = nullptr;
    ManualTranslate* translate = nullptr;
    MultiFingerUpdate* multi = nullptr;
    const glm::vec2 centre{540, 960};

    // Runs extra last, once the tool and its drag components are wired, so a test can move the
    // tool, parent it or add components before the first frame.
    void Build(std::function<void(SceneObject&)> extra = nullptr) {
        h.Build("Drag", [&, extra](SceneManager& s) {
            auto* cam = s.CreateObject("Main Camera");
            cam->transform.SetPosition({0, 0, -10});
            camera = cam->AddComponent<Camera>();
            tool = s.CreateObject("Tool");
            translate = tool->AddComponent<ManualTranslate>();
            multi = tool->AddComponent<MultiFingerUpdate>();
            multi->translate = translate;
            if (extra) extra(*tool);
        });
    }
    // Drops the depth and keeps the pixel position, in the same coordinates that Press and Move
    // take.
    glm::vec2 ScreenOf(glm::vec3 world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Moves in equal parts and steps after each, ending exactly on "to" when i reaches steps. The
    // finger is never released, so a test can go on moving it or watch what happens while it
    // rests.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        h.Press(from);
        h.Step();
        for (int i = 1; i <= steps; ++i) {
            h.Move(from + (to - from) * (static_cast<float>(i) / steps));
            h.Step();
        }
    }
};

TEST_F(DragTest, ObjectStaysUnderTheFingerOnTheCameraFacingPlane) {
    Build();
    Drag(centre, centre + glm::vec2(192, -96));
    // 192 px at depth 10 with a 60 degree vertical view over 1920 px.
    const float unit = 2.f * 10.f * std::tan(glm::radians(30.f)) / 1920.f;
    // One pixel is 11.547 / 1920 = 0.00601 units, so 192 px right and 96 px down give about
    // (1.155, -0.577). Screen y grows upward, hence the negative y.
    EXPECT_THAT(tool->transform.Position(), Near3(glm::vec3(192 * unit, -96 * unit, 0), 1e-4f));
    glm::vec2 s = ScreenOf(tool->transform.Position());
    EXPECT_NEAR(s.x, 732, 0.01);
    EXPECT_NEAR(s.y, 864, 0.01);
}

TEST_F(DragTest, FixedPlaneKeepsTheObjectOnIt) {
    Build([](SceneObject& t) { t.transform.SetPosition({0, -2, 0}); });
    translate->planeNormal = {0, 1, 0};  // the floor the tool stands on
    h.Step();
    // The drag starts at the pixel where the tool appears, so the finger begins on the tool and
    // the final pixel can be compared with start plus 100.
    glm::vec2 start = ScreenOf({0, -2, 0});
    Drag(start, start + glm::vec2(0, 100));
    glm::vec3 p = tool->transform.Position();
    EXPECT_FLOAT_EQ(p.y, -2.f);
    EXPECT_GT(p.z, 0.5f) << "moving the finger up pushes the tool away on the floor";
    glm::vec2 s = ScreenOf(p);
    EXPECT_NEAR(s.y, start.y + 100, 0.05);
}

struct Blocked {
    const char* name;
    bool disable;
    bool startOnUi;
};

class DragBlocked : public DragTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(DragBlocked, DoesNotMove) {
    Build();
    // Everything left of x = 600 counts as UI. The disabled case runs from 700 to 1000 and never
    // touches it, so only the disabling can stop the tool. The other case starts at 540 and leaves
    // the UI on its way to 840, yet must stay blocked because of where it began.
    Touch::Of(h.Runtime()).SetOverUiTest([](glm::vec2 p) { return p.x < 600; });
    if (GetParam().disable) translate->SetEnabled(false);
    glm::vec2 start = GetParam().startOnUi ? centre : glm::vec2(700, 960);
    Drag(start, start + glm::vec2(300, 0));
    EXPECT_EQ(tool->transform.Position(), glm::vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Drag, DragBlocked,
                         ::testing::Values(Blocked{"Disabled", true, false}, Blocked{"StartedOverUi", false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DragTest, DampingEasesAndResetPositionDropsWhatIsPending) {
    Build();
    translate->damping = 5.f;
    // A single jump of 200 px puts the target about 1.2 units away, far enough that damping leaves
    // the tool short of it for several frames.
    Drag(centre, centre + glm::vec2(200, 0), 1);
    h.Step();
    const float x1 = tool->transform.Position().x;
    const float goal = translate->TargetPosition().x;
    EXPECT_GT(x1, 0.f);
    EXPECT_LT(x1, goal);
    h.Step();
    EXPECT_GT(tool->transform.Position().x, x1);
    // The finger is still down but rests, so any movement in the next ten frames could only be
    // leftover easing.
    translate->ResetPosition();
    const glm::vec3 held = tool->transform.Position();
    h.Step(10);
    EXPECT_EQ(tool->transform.Position(), held);
}

struct BoxCase {
    const char* name;
    ConstrainToBox::Space space;
    glm::vec3 parentAt;
    glm::vec2 drag;          // screen pixels from the tool's start
    glm::vec3 expected;      // world position
};

class Constrain : public DragTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Constrain, KeepsTheToolInsideTheBox) {
    const BoxCase& c = GetParam();
    SceneObject* parent = nullptr;
    Build([&](SceneObject& t) {
        parent = t.Scenes().CreateObject("Frame");
        parent->transform.SetPosition(c.parentAt);
        // Passing false leaves the tool at the parent's origin, so ParentRight starts at world (2,
        // 1, 0).
        t.SetParent(parent, false);
        auto* box = t.AddComponent<ConstrainToBox>();
        box->space = c.space;
        box->center = {0, 0, 0};
        box->size = {2, 2, 2};
    });
    h.Step();
    glm::vec2 start = ScreenOf(tool->transform.Position());
    Drag(start, start + c.drag);
    // 1000 px would carry the tool about 6 units, but half the box size allows 1 from its centre:
    // x = 1 in World space, and 2 + 1 = 3 when the box follows the parent.
    EXPECT_THAT(tool->transform.Position(), Near3(c.expected, 1e-4f));
    // The finger coming back moves the tool at once: the target was held at the wall.
    h.Move(start + c.drag - glm::vec2(c.drag.x > 0 ? 50 : -50, 0));
    h.Step();
    // Distances are taken from the box centre; the comparison multiplies parentAt.x by 0 in World
    // space and by 1 in Parent space. 50 px back is 0.3 units, so a target left 6 units out would
    // still be past the wall and the tool would not move.
    EXPECT_LT(std::abs(tool->transform.Position().x - c.parentAt.x * (c.space == ConstrainToBox::Space::Parent)),
              std::abs(c.expected.x - c.parentAt.x * (c.space == ConstrainToBox::Space::Parent)));
}

INSTANTIATE_TEST_SUITE_P(
    Drag, Constrain,
    ::testing::Values(BoxCase{"WorldRight", ConstrainToBox::Space::World, {0, 0, 0}, {1000, 0}, {1, 0, 0}},
                      BoxCase{"WorldLeftDown", ConstrainToBox::Space::World, {0, 0, 0}, {-500, -900}, {-1, -1, 0}},
                      BoxCase{"ParentRight", ConstrainToBox::Space::Parent, {2, 1, 0}, {1000, 0}, {3, 1, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DragTest, ConstrainAlsoCatchesOtherMovers) {
    ConstrainToBox* box = nullptr;
    Build([&](SceneObject& t) {
        box = t.AddComponent<ConstrainToBox>();
        box->size = {4, 4, 4};
    });
    // Set directly with no finger down, so the drag components have no part in it. Half of size 4
    // clamps 9 to 2 and -9 to -2 on the next frame.
    tool->transform.SetPosition({9, 0, -9});
    h.Step();
    EXPECT_EQ(tool->transform.Position(), glm::vec3(2, 0, -2));
    box->SetEnabled(false);
    tool->transform.SetPosition({9, 0, -9});
    h.Step();
    EXPECT_EQ(tool->transform.Position(), glm::vec3(9, 0, -9));
}

}  // namespace
