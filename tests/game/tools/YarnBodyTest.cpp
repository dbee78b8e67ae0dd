/*
 * Builds a spool with a renderer and a template material, then checks that Initialize makes one
 * tinted material per colour and that OnColorChange swaps the renderer between them by index.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/tools/YarnBody.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

TEST(YarnBodyTest, OneOwnMaterialPerColourAndTheMeshSwitchesBetweenThem) {
    Testing::SceneHarness h;
    Tools::YarnBody* body = nullptr;
    h.Build("Yarn", [&](Engine::SceneManager& s) {
        auto build = s.Build();
        Engine::SceneObject* o = s.CreateObject("Spool");
        auto* renderer = o->AddComponent<Engine::MeshRenderer>();
        body = o->AddComponent<Tools::YarnBody>();
        body->meshRenderer = renderer;
        body->yarnBodyMaterial = std::make_shared<Engine::Material>("Yarn", "lit");
        body->yarnMaterialColorParameter = "_Tint";
    });
    const std::vector<glm::vec4> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    body->Initialize(colors);
    ASSERT_EQ(body->Materials().size(), 2u);
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(body->Materials()[i]->GetColor("_Tint"), colors[i]);
        // The suffix tells an instance apart from the template, which is named plain Yarn.
        EXPECT_EQ(body->Materials()[i]->Name(), "Yarn_Instance");
    }
    body->OnColorChange(1);
    EXPECT_EQ(body->meshRenderer->GetMaterial(), body->Materials()[1]);
    body->OnColorChange(5);   // not a colour of the level: unchanged
    EXPECT_EQ(body->meshRenderer->GetMaterial(), body->Materials()[1]);
    // Two materials were held before this call, so a size of 1 shows that the list is replaced;
    // appending would give 3.
    body->Initialize({colors[0]});   // a new level starts afresh
    EXPECT_EQ(body->Materials().size(), 1u);
}

}  // namespace
