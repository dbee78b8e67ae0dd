/*
 * Drives a glue brush by setting its position directly and stepping frames, with no touch input
 * involved. Each update of an interactable brush compares its position with the last recorded one,
 * which decides whether it is being dragged and which way its model trails. Locking the brush
 * stops those updates and leaves the last results standing. The tip is tilted separately by a
 * tween that clean-up undoes.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "game/tools/GlueBrush.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

// A free tool built in code: the drag components, the tool and its model, moved by the test.
struct Tool {
    // The brush's links and settings are filled in while the build scope is still open. The box of
    // 100 units is far larger than the moves in these tests, so it never holds the brush back.
    explicit Tool(Testing::SceneHarness& h) {
        h.Build("Tool", [this](Engine::SceneManager& s) {
            auto build = s.Build();
            Engine::SceneObject* o = s.CreateObject("Brush");
            auto* translate = o->AddComponent<Engine::ManualTranslate>();
            auto* box = o->AddComponent<Engine::ConstrainToBox>();
            box->size = glm::vec3(100.f);
            brush = o->AddComponent<Tools::GlueBrush>();
            brush->manualTranslate = translate;
            brush->constrainToBox = box;
            brush->worldUp = {0.f, 0.f, -1.f};
            brush->tipAngle = 30.f;
            Engine::SceneObject* model = s.CreateObject("Model", o);
            brush->model = &model->transform;
            brush->tipOrigin = &s.CreateObject("Tip", model)->transform;
        });
    }
    Engine::Transform& Body() { return brush->GetTransform(); }
    Tools::GlueBrush* brush = nullptr;
};

TEST(SimpleDraggableTest, DraggingMeansMovingMoreThanTheThresholdInThatFrame) {
    Testing::SceneHarness h;
    Tool tool(h);
    EXPECT_FALSE(tool.brush->IsInteractable());   // a brush starts locked
    tool.Body().SetPosition({2.f, 1.f, 0.f});
    tool.brush->IsInteractable(true);
    h.Step();
    // The first update compares with the origin, where nothing was recorded yet.
    EXPECT_TRUE(tool.brush->IsDragging());
    // Forward points from the new position to the old one: (0, 0, 0) minus (2, 1, 0) gives (-2,
    // -1, 0).
    EXPECT_GT(glm::dot(tool.brush->model->Forward(), glm::normalize(glm::vec3(-2.f, -1.f, 0.f))), 0.999f);
    struct Case { float move; bool dragging; };
    // The limit is exclusive: a move of 0.05 is not yet dragging and 0.0502 is. Each case is
    // measured from the one before, so standing still after a drag answers false again. Small
    // moves still turn the model.
    const Case cases[] = {{0.f, false}, {0.03f, false}, {0.05f, false}, {0.0502f, true}, {0.f, false}, {0.4f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        tool.Body().SetPosition(tool.Body().Position() + glm::vec3(0.f, c.move, 0.f));
        h.Step();
        EXPECT_EQ(tool.brush->IsDragging(), c.dragging);
        if (c.move > 0.f)  // trails behind: forward points back down the way it came
            EXPECT_GT(glm::dot(tool.brush->model->Forward(), glm::vec3(0.f, -1.f, 0.f)), 0.999f);
        EXPECT_GT(glm::dot(tool.brush->model->Up(), glm::vec3(0.f, 0.f, -1.f)), 0.999f);
    }
}

TEST(SimpleDraggableTest, WhileNotInteractableNothingTurnsAndTheLastAnswerStays) {
    Testing::SceneHarness h;
    Tool tool(h);
    tool.brush->IsInteractable(true);
    tool.Body().SetPosition({0.f, 1.f, 0.f});
    h.Step();
    ASSERT_TRUE(tool.brush->IsDragging());
    tool.brush->IsInteractable(false);
    // Locking the brush also switches off its box constraint.
    EXPECT_FALSE(tool.brush->constrainToBox->Enabled());
    const glm::quat turned = tool.brush->model->Rotation();
    tool.Body().SetPosition({3.f, -2.f, 0.f});
    h.Step(3);
    // The brush has moved, but no update runs while it is locked, so the answer is still the one
    // from before.
    EXPECT_TRUE(tool.brush->IsDragging());
    EXPECT_EQ(tool.brush->model->Rotation(), turned);
    // Back on: compared with where it was when last interactable.
    tool.brush->IsInteractable(true);
    h.Step();
    EXPECT_TRUE(tool.brush->IsDragging());
    // The recorded position is still (0, 1, 0), and from the current (3, -2, 0) the way back is
    // (-3, 3, 0).
    EXPECT_GT(glm::dot(tool.brush->model->Forward(), glm::normalize(glm::vec3(-3.f, 3.f, 0.f))), 0.999f);
}

TEST(GlueBrushTest, TheTipTiltsOnTheNextTweenUpdateAndCleanUpPutsItStraightAtOnce) {
    Testing::SceneHarness h;
    Tool tool(h);
    tool.brush->IsInteractable(true);
    // Only starts the tween, so the tip is still straight on the next line and reaches the full 30
    // degrees after one step.
    tool.brush->RotateTip();
    EXPECT_EQ(tool.brush->tipOrigin->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    h.Step();
    EXPECT_NEAR(tool.brush->tipOrigin->LocalEulerAngles().x, 30.f, 1e-3f);
    tool.brush->CleanUp();
    EXPECT_FALSE(tool.brush->IsInteractable());
    EXPECT_EQ(tool.brush->tipOrigin->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    // A tilt still on its way when the brush is cleaned up never lands.
    tool.brush->RotateTip();
    tool.brush->CleanUp();
    // One step was enough for the tilt above, so two would show a tween that had survived.
    h.Step(2);
    EXPECT_EQ(tool.brush->tipOrigin->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace
