/*
 * Steps one configured particle effect through the harness frame by frame and checks how many
 * particles live, how they change with age and when the effect counts as emitting or playing.
 * Emission ends before playing does: an effect that emits no more is still playing until its last
 * particle dies. The fixture sets the effect up and leaves it stopped, so a test can change
 * settings before it starts playback.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/ParticleEffect.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) {
            object = s.CreateObject("Fluff");
            object->transform.SetPosition({1.f, 2.f, 3.f});
            fx = object->AddComponent<ParticleEffect>();
            fx->settings.rate = 60.f;              // one per frame
            // Five particles at time zero, on top of the steady rate, so totals below are 5 plus
            // the frames stepped until the burst dies.
            fx->settings.bursts = {{0.f, 5}};
            fx->settings.duration = 0.5f;
            fx->settings.loop = false;
            fx->settings.lifetimeMin = fx->settings.lifetimeMax = 0.5f;
            fx->settings.startColor = {1, 0, 0, 1};
            fx->settings.endColor = {0, 0, 1, 0};
            fx->settings.startSize = 0.2f;
            fx->settings.endSize = 0.f;
        });
    }
    Testing::SceneHarness h;
    SceneObject* object = nullptr;
    ParticleEffect* fx = nullptr;
};

TEST_F(ParticleEffectTest, EmitsAgesAndExpires) {
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    EXPECT_EQ(fx->Particles().size(), 5u);          // the burst goes out with the play
    EXPECT_EQ(fx->Particles()[0].position, glm::vec3(1.f, 2.f, 3.f));
    h.Step(15);                                      // 0.25 s: half the life of the burst
    // The reference is read before the next Step, which adds and removes particles and could leave
    // it dangling.
    const Particle& p = fx->Particles()[0];
    // Age 0.25 of a 0.5 lifetime is halfway from red to blue, so both channels are near 0.5; size
    // goes from 0.2 to 0 and is near 0.1.
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(p.size, 0.1f, 0.005f);
    EXPECT_LT(p.velocity.y, fx->settings.speedMax);  // gravity pulls
    EXPECT_EQ(fx->Particles().size(), 5u + 15u);
    h.Step(15);                                      // the cycle ends, the burst dies
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->Particles().size(), 30u);      // one a frame, the burst gone
    // The last particle leaves at about 0.5 s and lives 0.5 s, or 30 frames; the extra frame gives
    // it room to expire.
    h.Step(31);
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndLetsParticlesFinish) {
    fx->settings.loop = true;
    fx->Play();
    h.Step(10);
    fx->Stop();
    size_t alive = fx->Particles().size();
    h.Step(1);
    EXPECT_LE(fx->Particles().size(), alive);
    EXPECT_TRUE(fx->IsPlaying());
    // 40 frames outlast the 30-frame lifetime, so the particles left by Stop are gone.
    h.Step(40);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    // Passing true drops the particles at once instead of letting them age out.
    fx->Stop(true);
    EXPECT_TRUE(fx->Particles().empty());
}

TEST_F(ParticleEffectTest, CapsAtMaxParticlesAndLoops) {
    fx->settings.loop = true;
    fx->settings.maxParticles = 12;
    // At 600 a second the 60 frames would emit hundreds of particles, so the count rests on the
    // cap of 12.
    fx->settings.rate = 600.f;
    fx->Play();
    h.Step(60);
    EXPECT_EQ(fx->Particles().size(), 12u);
    EXPECT_TRUE(fx->IsEmitting());
}

TEST_F(ParticleEffectTest, PlaysOnEnableAndTintsThroughTheMaterial) {
    fx->playOnEnable = true;
    object->SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(fx->IsEmitting());
    object->SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());                  // an inactive effect shows nothing

    EXPECT_EQ(fx->Tint(), glm::vec4(1.f));
    auto shared = std::make_shared<Material>("Fluff", "particle");
    fx->material = shared;
    // The colour is set after the material was assigned, so Tint has to read the shared material
    // and not a copy taken at assignment.
    shared->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.f});
    EXPECT_EQ(fx->Tint(), glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
}

}  // namespace
