#pragma once
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"

namespace Engine {
class ObjectPool;
}

// The scene's front to its object pool: every scene that pools objects carries one on
// the same object as the pool.
class GeneralPool : public Engine::SceneSingleton<GeneralPool> {
public:
    static constexpr const char* YarnPixel = "YarnPixel";
    static constexpr const char* Yarn = "Yarn";
    static constexpr const char* YarnButton = "YarnButton";
    static constexpr const char* YarnPixelCollider = "YarnPixel_COL";

    Engine::ObjectPool* pool = nullptr;

    // The pool on the same object, looked up on first use (or when the stored one is gone).
    Engine::ObjectPool* Pool();
    std::string PoolName();

    // An active instance of the entry from the pool registered under PoolName (reused when
    // one is free). Throws Engine::PoolError for an unknown entry or a missing pool.
    Engine::Transform& Spawn(const std::string& name);
    // Gives target back to that pool (deactivated, its components told).
    void Despawn(Engine::Transform& target);
    // Every named pool of the registry, not only this one: "Despawning <name>", then each
    // of its spawned instances goes back.
    void DespawnAll();

private:
    Engine::ObjectPool& Registered();
};
