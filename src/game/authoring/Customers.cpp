/*
 * Models the cat customers from primitive shapes and gives each one its animations. Build makes
 * the fur, light, face and arm meshes once and shares them between the cats, which differ only in
 * colours and accessory. Under each customer object a Pose child holds the body parts and two arm
 * pivots. Animate registers states on the customer's controller whose callbacks write just the
 * pose and arm transforms, so where the customer itself stands is left alone.
 */
#include "game/authoring/Shadows.h"
#include "game/authoring/Customers.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/AnimationController.h"
#include "engine/render/Mesh.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/services/AmbientMotion.h"

namespace Kesto::Customers {

namespace {

using Engine::SceneObject;
using Pictures::Rgb;
namespace P = Engine::Primitives;
using MeshParts::At;
using MeshParts::Part;

struct Look {
    const char* name;
    glm::vec4 fur, light, accessory;
    int accessoryKind;   // 0 scarf, 1 bow, 2 top hat, 3 bow tie, 4 beret, 5 apron
};

// Row order is the customer order. Keep one row per kCount: a missing row would be zero-filled,
// and its null name would break the string built in Build.
const Look kLooks[kCount] = {
    {"Ginger", Rgb(232, 142, 64), Rgb(255, 226, 196), Rgb(70, 160, 110), 0},
    {"Misty", Rgb(150, 156, 170), Rgb(236, 236, 242), Rgb(226, 70, 90), 1},
    {"Shadow", Rgb(58, 54, 64), Rgb(120, 112, 124), Rgb(250, 200, 60), 2},
    {"Snow", Rgb(246, 244, 238), Rgb(255, 214, 220), Rgb(60, 110, 220), 3},
    {"Cocoa", Rgb(132, 88, 60), Rgb(222, 186, 150), Rgb(236, 120, 170), 4},
    {"Honey", Rgb(238, 206, 140), Rgb(255, 246, 224), Rgb(140, 90, 200), 5},
};

// Ears, muzzle, eyes, nose and hats are placed relative to kHeadY, so they follow if the head
// moves. The scarf and bow tie have fixed heights and do not.
constexpr float kHeadY = 3.35f, kHeadR = 0.9f, kShoulderY = 2.3f, kShoulderX = 0.78f;

Engine::MeshPtr FurMesh() {
    auto m = std::make_shared<Engine::Mesh>("CustomerFur");
    m->Append(*P::Capsule(0.85f, 2.3f, 20, 6), At({0.f, 1.35f, 0.f}));                 // body
    m->Append(*P::Sphere(kHeadR, 24, 16), At({0.f, kHeadY, 0.f}, {1.08f, 0.95f, 1.f}));  // head
    for (float s : {-1.f, 1.f}) {
        // Ears: flattened, leaning out.
        glm::mat4 ear = glm::translate(glm::mat4(1.f), {s * 0.55f, kHeadY + 0.78f, 0.05f});
        // The sign of s mirrors the tilt: 0.35 radians is about 20 degrees, and each ear's top
        // leans away from the middle.
        ear = glm::rotate(ear, -s * 0.35f, glm::vec3(0, 0, 1));
        // Scaling comes last in the chain, so it acts on the sphere first and flattens the ear
        // along its own axes before the tilt.
        m->Append(*P::Sphere(0.32f, 12, 8), glm::scale(ear, {0.9f, 1.35f, 0.45f}));
        m->Append(*P::Sphere(0.3f, 12, 8), At({s * 0.42f, 0.12f, -0.15f}, {1.1f, 0.5f, 1.3f}));  // feet
    }
    glm::mat4 tail = glm::translate(glm::mat4(1.f), {0.95f, 0.9f, 0.5f});
    tail = glm::rotate(tail, -0.6f, glm::vec3(0, 0, 1));
    m->Append(*P::Capsule(0.16f, 1.5f, 10, 4), tail);
    return m;
}

Engine::MeshPtr LightMesh() {
    auto m = std::make_shared<Engine::Mesh>("CustomerLight");
    // Must reach further forward than the fur to be seen: the belly's front is at -0.6 - 0.55 *
    // 0.6 = -0.93, just past the body's radius of 0.85.
    m->Append(*P::Sphere(0.55f, 16, 10), At({0.f, 1.3f, -0.6f}, {1.f, 1.25f, 0.6f}));         // belly
    m->Append(*P::Sphere(0.36f, 14, 10), At({0.f, kHeadY - 0.32f, -0.72f}, {1.3f, 0.8f, 0.7f}));  // muzzle
    for (float s : {-1.f, 1.f}) m->Append(*P::Sphere(0.18f, 10, 8), At({s * 0.55f, kHeadY + 0.72f, -0.1f}, {0.7f, 1.1f, 0.3f}));
    return m;
}

Engine::MeshPtr FaceMesh() {
    auto m = std::make_shared<Engine::Mesh>("CustomerFace");
    for (float s : {-1.f, 1.f}) m->Append(*P::Sphere(0.13f, 12, 8), At({s * 0.34f, kHeadY + 0.12f, -0.8f}, {1.f, 1.3f, 0.6f}));
    m->Append(*P::Sphere(0.09f, 10, 6), At({0.f, kHeadY - 0.2f, -0.98f}, {1.3f, 0.9f, 0.7f}));   // nose
    return m;
}

Engine::MeshPtr AccessoryMesh(int kind) {
    auto m = std::make_shared<Engine::Mesh>("CustomerAccessory");
    switch (kind) {
        case 0:   // scarf
            m->Append(*P::Torus(0.68f, 0.17f, 24, 10), At({0.f, 2.55f, 0.f}, {1.f, 1.f, 0.9f}));
            m->Append(*P::Capsule(0.14f, 0.8f, 8, 3), At({0.35f, 2.1f, -0.62f}));
            break;
        case 1:   // bow on the head
            for (float s : {-1.f, 1.f}) m->Append(*P::Sphere(0.22f, 12, 8), At({0.45f + s * 0.2f, kHeadY + 0.75f, -0.3f}, {1.2f, 0.8f, 0.5f}));
            break;
        case 2:   // top hat
            m->Append(*P::Cylinder(0.55f, 0.08f, 20), At({0.f, kHeadY + 0.82f, 0.f}));
            // The crown is 0.7 tall around kHeadY + 1.2, so its bottom is at kHeadY + 0.85, inside
            // the brim, and no gap shows.
            m->Append(*P::Cylinder(0.36f, 0.7f, 20), At({0.f, kHeadY + 1.2f, 0.f}));
            break;
        case 3:   // bow tie
            for (float s : {-1.f, 1.f}) m->Append(*P::Sphere(0.2f, 12, 8), At({s * 0.2f, 2.5f, -0.72f}, {1.3f, 0.9f, 0.5f}));
            break;
        case 4:   // beret
            m->Append(*P::Sphere(0.62f, 18, 10), At({-0.1f, kHeadY + 0.72f, 0.f}, {1.2f, 0.35f, 1.1f}));
            break;
        // Also catches any kind outside 0 to 4.
        default:  // apron
            m->Append(*P::RoundedBox({1.1f, 1.2f, 0.06f}, 0.05f, 2), At({0.f, 1.35f, -0.86f}));
            break;
    }
    return m;
}

// An arm hanging from its shoulder pivot (the object's origin).
Engine::MeshPtr ArmMesh() {
    auto m = std::make_shared<Engine::Mesh>("CustomerArm");
    m->Append(*P::Capsule(0.2f, 1.15f, 12, 4), At({0.f, -0.5f, 0.f}));
    return m;
}

// Idle breathing, a wave, a happy hop and clapping, all moving the pose and the arms.
void Animate(Engine::AnimationController& c, Engine::Transform& pose, Engine::Transform& left, Engine::Transform& right) {
    using State = Engine::AnimationController::State;
    // Positive angles swing either arm outwards and up from hanging: 90 is level, 150 nearly
    // overhead, and negative angles cross in front of the body. The captures refer to the scene's
    // transforms, not to locals of Animate, so the stored callbacks work for as long as those
    // objects live.
    auto arms = [&left, &right](float l, float r) {
        left.SetLocalEulerAngles({0.f, 0.f, -l});
        right.SetLocalEulerAngles({0.f, 0.f, r});
    };
    // No state writes position, angles and scale together, so without this reset one could
    // inherit, say, the greeting's tilt. Arms are left out because every state sets them itself.
    auto rest = [&pose] {
        pose.SetLocalPosition({0.f, 0.f, 0.f});
        pose.SetLocalEulerAngles({0.f, 0.f, 0.f});
        pose.SetLocalScale({1.f, 1.f, 1.f});
    };
    const float tau = glm::two_pi<float>();
    // Breathing only looks alive: it swings as far as the ambient rule lets it, and at rest the
    // pose is exactly the rest pose, so a still hub is a still picture.
    c.AddState(State{kIdle, 2.4f, true, "", [&c, &pose, arms, tau](float t, float) {
                         const float w = AmbientMotion::Of(c.GetRuntime()).Weight();
                         // One full sine wave fits the 2.4 s length, so the loop has no jump. At
                         // full weight and t = 0.6, k is 1: the pose rises 0.05, widens to 1.012,
                         // flattens to 0.988, and the arms stand at 11 degrees.
                         const float k = w > 0.f ? w * std::sin(t / 2.4f * tau) : 0.f;
                         pose.SetLocalPosition({0.f, 0.05f * k, 0.f});
                         pose.SetLocalScale({1.f + 0.012f * k, 1.f - 0.012f * k, 1.f});
                         arms(8.f + 3.f * k, 8.f + 3.f * k);
                     },
                     rest, nullptr});
    c.AddState(State{kGreeting, 1.8f, false, kIdle, [&pose, arms, tau](float t, float) {
                         // Eases the wave in and out over 0.3 s at each end: 0.5 at t = 0.15, 1 in
                         // the middle, 0.5 again at t = 1.65. The 1.8 must match the state's
                         // length, or the arm would not be back at 8 degrees when it ends.
                         const float up = std::min(1.f, t / 0.3f) * std::min(1.f, (1.8f - t) / 0.3f);
                         arms(8.f, 8.f + up * (135.f + 22.f * std::sin(t * tau * 2.2f)));
                         pose.SetLocalEulerAngles({0.f, 0.f, up * 5.f});
                     },
                     rest, nullptr});
    c.AddState(State{kHappy, 1.2f, false, kIdle, [&pose, arms, tau](float t, float) {
                         // Two hops of 0.6 s each, peaking at 0.5 and landing exactly when the
                         // state ends at 1.2 s.
                         pose.SetLocalPosition({0.f, 0.5f * std::abs(std::sin(t / 0.6f * tau * 0.5f)), 0.f});
                         arms(150.f, 150.f);
                     },
                     rest, nullptr});
    c.AddState(State{kClap, 1.6f, false, kIdle, [arms, tau](float t, float) {
                         // k runs between 0 and 1 three times a second, moving both arms between
                         // -40 and -80 degrees.
                         const float k = 0.5f + 0.5f * std::sin(t * tau * 3.f);
                         arms(-40.f - 40.f * k, -40.f - 40.f * k);
                     },
                     rest, nullptr});
    // States and triggers share their names, so each trigger leads to the state called the same.
    for (const char* trigger : {kIdle, kGreeting, kHappy, kClap}) c.AddTriggerTransition(trigger, trigger);
}

}  // namespace

void Build(Engine::SceneManager& s, SceneObject* parent) {
    auto fur = FurMesh(), light = LightMesh(), face = FaceMesh(), arm = ArmMesh();
    auto dark = Pictures::Solid("CustomerEyes", "lit", Rgb(34, 28, 36));
    for (int i = 0; i < kCount; ++i) {
        const Look& look = kLooks[i];
        SceneObject* customer = s.CreateObject(std::string("Customer_") + look.name, parent);
        auto* controller = customer->AddComponent<Engine::AnimationController>();
        SceneObject* pose = s.CreateObject("Pose", customer);
        auto furMaterial = Pictures::Solid("CustomerFur", "lit", look.fur);
        Part(s, pose, "Body", fur, furMaterial);
        Part(s, pose, "Light", light, Pictures::Solid("CustomerLight", "lit", look.light));
        Part(s, pose, "Face", face, dark);
        Part(s, pose, "Accessory", AccessoryMesh(look.accessoryKind), Pictures::Solid("CustomerAccessory", "lit", look.accessory));
        SceneObject* left = s.CreateObject("ArmLeft", pose);
        // The pivots hang under Pose, so hops and breathing carry the arms while they swing about
        // the shoulders.
        left->transform.SetLocalPosition({-kShoulderX, kShoulderY, -0.1f});
        Part(s, left, "Arm", arm, furMaterial);
        SceneObject* right = s.CreateObject("ArmRight", pose);
        right->transform.SetLocalPosition({kShoulderX, kShoulderY, -0.1f});
        Part(s, right, "Arm", arm, furMaterial);
        Animate(*controller, pose->transform, left->transform, right->transform);
        Shadows::Under(s, customer, pose->transform, customer->transform, {2.2f, 1.5f});
    }
}

}  // namespace Kesto::Customers
