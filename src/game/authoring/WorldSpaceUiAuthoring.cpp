/*
 * Builds the overlay that floats in front of the level: three confetti bursts and a finger tracing
 * an infinity loop. Everything is configured here and left inactive, with pointers stored in the
 * WorldSpaceUi component. Activating an object is what starts it: the bursts play on enable, and
 * the finger returns to the start of its loop. The drawn line and the moving finger take their
 * positions from the same curve function, which keeps the finger on the line.
 */
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Runtime.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/ui/hud/WorldSpaceUi.h"

namespace Kesto::MainGameAuthoring {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;

// Moves a fingertip round an infinity loop: the hint to rub back and forth.
class InfinityHint : public Engine::Component {
public:
    SceneObject* finger = nullptr;
    float width = 2.4f, height = 1.1f, period = 1.6f;
    // A lemniscate: t = 0 gives the right tip (w, 0), t = pi/2 the crossing at the origin, t = pi
    // the left tip. The height peaks at about 0.71 h, so 1.1 reaches roughly 0.78. The divisor is
    // at least 1, so no t divides by zero.
    static glm::vec3 Point(float t, float w, float h) {
        const float s = std::sin(t), c = std::cos(t);
        return {w * c / (1.f + s * s), h * 2.f * s * c / (1.f + s * s), 0.f};
    }

protected:
    void OnEnable() override { phase_ = 0.f; }
    void OnUpdate() override {
        // One period is one full turn: after 0.4 s of 1.6 s the phase is pi/2 and the finger is at
        // the crossing. The period must not be zero.
        phase_ += GetRuntime().DeltaTime() / period * glm::two_pi<float>();
        // The small step along -Z holds the finger in front of the line.
        if (finger) finger->transform.SetLocalPosition(Point(phase_, width, height) + glm::vec3(0.f, 0.f, -0.05f));
    }

private:
    float phase_ = 0.f;
};

}  // namespace

UI::WorldSpaceUi* BuildWorldSpaceUi(Engine::SceneManager& s) {
    SceneObject* root = s.CreateObject("WorldSpaceUi");
    root->transform.SetPosition({0.f, 0.f, -1.5f});
    auto* overlay = root->AddComponent<UI::WorldSpaceUi>();

    const glm::vec4 confetti[] = {Rgb(255, 96, 120), Rgb(255, 206, 64), Rgb(96, 200, 255), Rgb(140, 230, 130)};
    const glm::vec3 spots[] = {{-4.f, -3.5f, 0.f}, {4.f, -3.5f, 0.f}, {0.f, 4.5f, 0.f}};
    int index = 0;
    for (const glm::vec3& spot : spots) {
        SceneObject* fxObject = s.CreateObject("LikeItFx" + std::to_string(index), root);
        fxObject->transform.SetLocalPosition(spot);
        auto* fx = fxObject->AddComponent<Engine::ParticleEffect>();
        Engine::ParticleSettings& p = fx->settings;
        p.loop = false;
        p.duration = 0.3f;
        // With no steady rate and no looping, the single burst at time 0 supplies all the
        // confetti, and its 90 particles fit within maxParticles.
        p.rate = 0.f;
        p.bursts = {{0.f, 90}};
        p.lifetimeMin = 1.3f;
        p.lifetimeMax = 2.1f;
        p.speedMin = 4.f;
        p.speedMax = 7.5f;
        // Side bursts lean towards the middle: x = -4 gives (0.6, 1, -0.4) before normalizing, x =
        // 4 gives -0.6, and the middle one has no sideways lean.
        p.direction = glm::normalize(glm::vec3(-spot.x * 0.15f, 1.f, -0.4f));
        p.spread = 38.f;
        p.gravity = {0.f, -7.f, 0.f};
        // Each burst fades into the next colour of the table, so index 2 goes from the third
        // colour to the fourth.
        p.startColor = confetti[index % 4];
        p.endColor = glm::vec4(glm::vec3(confetti[(index + 1) % 4]), 0.35f);
        p.startSize = 0.42f;
        p.endSize = 0.16f;
        p.maxParticles = 160;
        // Different seeds keep the three bursts from being copies of one another.
        p.seed = static_cast<std::uint32_t>(index + 1);
        fx->playOnEnable = true;
        fxObject->AddComponent<Engine::ParticleRenderer>();
        ++index;
        overlay->likeItFxs.push_back(fx);
        fxObject->SetActive(false);
    }

    SceneObject* hint = s.CreateObject("InfinityAndFinger", root);
    hint->transform.SetLocalPosition({0.f, -2.5f, -0.2f});
    auto* loop = hint->AddComponent<Engine::LineRenderer>();
    // The last point is at 63/64 of the turn; the loop flag below closes the gap. The sizes 2.4
    // and 1.1 repeat InfinityHint's default width and height and must change together with them,
    // or the finger leaves the line.
    for (int i = 0; i < 64; ++i) loop->points.push_back(InfinityHint::Point(i / 64.f * glm::two_pi<float>(), 2.4f, 1.1f));
    // The points are relative to the hint object, so the line moves with it.
    loop->worldSpace = false;
    loop->loop = true;
    loop->width = 0.12f;
    loop->material = Pictures::Solid("InfinityLine", "line", Rgb(255, 255, 255, 200));
    SceneObject* finger = MeshParts::Part(s, hint, "Finger", Engine::Primitives::Sphere(0.32f, 16, 10),
                                          Pictures::Solid("HintFinger", "lit", Rgb(255, 226, 200)));
    hint->AddComponent<InfinityHint>()->finger = finger;
    hint->SetActive(false);
    overlay->infinityAndFinger = hint;
    return overlay;
}

}  // namespace Kesto::MainGameAuthoring
