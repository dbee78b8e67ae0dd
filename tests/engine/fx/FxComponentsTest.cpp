/*
 * Instantiates an object from a JSON template and checks that the content's values reach the live
 * particle, feedback and animation components, then checks the error raised for a bad feedback
 * kind. RegisterFxComponents must fill the registry first, since Instantiate is handed that
 * registry to build components from their "type" strings. The harness scene is left empty because
 * the template supplies the objects.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/FeedbackSet.h"
#include "engine/fx/FxComponents.h"
#include "engine/fx/ParticleEffect.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

TEST(FxComponentsTest, ContentDescribesEffectsAndFeedbacks) {
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    ComponentRegistry registry;
    RegisterFxComponents(registry);
    auto t = ObjectTemplate::Parse(nlohmann::json::parse(R"({"name": "Gun", "children": [{"name": "Model"}],
        "components": [
          {"type": "ParticleEffect", "rate": 5, "loop": false, "lifetime": [0.2, 0.4], "speed": 3,
           "bursts": [{"time": 0.1, "count": 4}], "endColor": [1, 0, 0, 0], "playOnEnable": true},
          {"type": "FeedbackSet", "entries": [
             {"label": "Shake", "kind": "Shake", "target": "Model", "strength": [0.1, 0.1, 0]},
             {"label": "Haptics", "kind": "Haptic", "preset": "RigidImpact", "active": false}]},
          {"type": "AnimationController"}]})"), "Tools/Gun.json");
    SceneObject* gun = t.Instantiate(h.Scenes(), nullptr, registry);
    auto* fx = gun->GetComponent<ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->settings.lifetimeMax, 0.4f);
    // Content gives speed as the single number 3 and lifetime as the pair [0.2, 0.4]. The number
    // sets speedMin to 3, while the second value of the pair becomes lifetimeMax.
    EXPECT_FLOAT_EQ(fx->settings.speedMin, 3.f);
    ASSERT_EQ(fx->settings.bursts.size(), 1u);
    EXPECT_EQ(fx->settings.endColor, glm::vec4(1, 0, 0, 0));
    EXPECT_TRUE(fx->IsEmitting());                 // played when its object woke
    auto* set = gun->GetComponent<FeedbackSet>();
    ASSERT_EQ(set->entries.size(), 2u);
    // The target written as the name "Model" ends up as a pointer to the instantiated child.
    EXPECT_EQ(set->entries[0].target, gun->Find("Model"));
    EXPECT_FALSE(set->Find("Haptics")->active);
    EXPECT_NE(gun->GetComponent<AnimationController>(), nullptr);

    auto bad = ObjectTemplate::Parse(nlohmann::json::parse(
        R"({"name": "G", "components": [{"type": "FeedbackSet", "entries": [{"kind": "Wiggle"}]}]})"), "g.json");
    try {
        // Parse stays outside the try, so the unknown kind has to pass parsing and be rejected
        // here.
        bad.Instantiate(h.Scenes(), nullptr, registry);
        FAIL();
    } catch (const ContentError& e) {
        // The path counts from zero at both levels: first component, first entry.
        EXPECT_EQ(e.Field(), "components[0].entries[0].kind");
    }
}

}  // namespace
