/*
 * Runs a line drawer over three movable points and one fixed end, stepping frames so that the line
 * is rebuilt from the transforms. It then cleans up and checks that later frames leave the line
 * empty.
 */
#include <gtest/gtest.h>

#include "engine/bus/MessageBus.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Events.h"
#include "game/tools/YarnLineDrawer.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

TEST(YarnLineDrawerTest, AfterCleanUpTheLineIsEmptyButStillTakesAPickedColour) {
    Testing::SceneHarness h;
    Tools::YarnLineDrawer* drawer = nullptr;
    std::vector<Engine::Transform*> points;
    h.Build("Line", [&](Engine::SceneManager& s) {
        auto build = s.Build();
        Engine::SceneObject* o = s.CreateObject("Line");
        auto* line = o->AddComponent<Engine::LineRenderer>();
        line->material = std::make_shared<Engine::Material>("YarnLine", "line");
        drawer = o->AddComponent<Tools::YarnLineDrawer>();
        drawer->line = line;
        for (int i = 0; i < 3; ++i) {
            Engine::SceneObject* p = s.CreateObject("P" + std::to_string(i));
            p->transform.SetPosition({static_cast<float>(i), 1.f, 0.f});
            points.push_back(&p->transform);
        }
    });
    const std::vector<glm::vec4> colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    drawer->Initialize(colors, {9.f, 9.f, 0.f}, points);
    h.Step();
    // Three transforms plus the fixed end make four points. The transforms come first in their
    // given order, so index 2 is P2 at x 2 and index 3 is the end.
    ASSERT_EQ(drawer->line->points.size(), 4u);
    EXPECT_EQ(drawer->line->points[2], glm::vec3(2.f, 1.f, 0.f));
    EXPECT_EQ(drawer->line->points[3], glm::vec3(9.f, 9.f, 0.f));
    points[0]->SetPosition({0.f, 5.f, 0.f});
    h.Step();
    EXPECT_EQ(drawer->line->points[0], glm::vec3(0.f, 5.f, 0.f));   // follows the gun every frame

    drawer->CleanUp();
    h.Step();
    EXPECT_TRUE(drawer->line->points.empty());
    // The payload 1 indexes the colours given to Initialize, so that list has to survive CleanUp.
    Engine::MessageBus::Of(h.Runtime()).Send(Events::YARN_COLOR_SELECTED, 1);
    EXPECT_EQ(drawer->line->material->GetColor("_BaseColor"), colors[1]);
    h.Step();
    EXPECT_TRUE(drawer->line->points.empty());
}

}  // namespace
