/*
 * Builds a grid of pooled yarn pixels, thins it by ray casts and hands it back to the pool. The
 * pixel list ties the three steps together: Generate appends to it, DespawnOverlapped walks it,
 * and CleanUp empties it.
 */
#include "game/tools/PixelMatrixGenerator.h"

#include <glm/geometric.hpp>

#include "engine/async/Scheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/core/GeneralPool.h"
#include "game/tools/YarnPixel.h"

namespace Kesto::Tools {

Engine::Task<> PixelMatrixGenerator::Generate() {
    GeneralPool* pool = GeneralPool::Instance();
    if (!pool) throw std::runtime_error("PixelMatrixGenerator: the scene has no GeneralPool");
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            Engine::Transform& t = pool->Spawn(GeneralPool::YarnPixelCollider);
            if (auto* px = t.Object().GetComponent<::YarnPixel>()) px->Material(pixelMaterial);
            t.SetParent(&GetTransform(), true);
            // Set after parenting, as it is local to the grid: column 2, row 3 at the default
            // interval lies at (0.66, 0, 0.54).
            t.SetLocalPosition({interval.x * float(c), 0.f, interval.y * float(r)});
            t.SetLocalScale({1.5f, 1.f, 1.5f});
            pixels.push_back(&t);
        }
    }
    Engine::TweenRotate(GetTransform(), {-90.f, 0.f, 0.f}, 0.15f);
    // The wait outlasts the 0.15 s turn, so the pixels' own rotations are reset once the grid
    // should be at rest.
    co_await Engine::Seconds(1.0);
    for (Engine::Transform* t : pixels) t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void PixelMatrixGenerator::DespawnOverlapped() {
    GeneralPool* pool = GeneralPool::Instance();
    auto& physics = Engine::Physics::Of(GetRuntime());
    for (Engine::Transform* t : pixels) {
        if (auto* box = t->Object().GetComponent<Engine::BoxCollider>()) box->SetEnabled(true);
        auto hit = physics.Raycast(t->Position(), {0.f, 0.f, 1.f}, 2.f, layerMask);
        if (!hit) continue;
        Engine::SceneObject& other = hit->collider->Object();
        if (other.Tag() != "YarnPixel") continue;
        // A hit nearer than the threshold counts as the same spot, and the pixel stays.
        if (glm::distance(other.transform.Position(), t->Position()) < distanceThreshold) continue;
        if (pool) pool->Despawn(*t);
    }
}

void PixelMatrixGenerator::CleanUp() {
    GeneralPool* pool = GeneralPool::Instance();
    for (Engine::Transform* t : pixels) {
        // Colliders go off first, so pixels return to the pool without them active.
        if (auto* box = t->Object().GetComponent<Engine::BoxCollider>()) box->SetEnabled(false);
        if (pool) pool->Despawn(*t);
    }
    pixels.clear();
}

}  // namespace Kesto::Tools
