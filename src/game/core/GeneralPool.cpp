/*
 * Forwards spawn and despawn calls to the registry's pool that bears the name of the pool
 * component on this object; the component itself only supplies that name. DespawnAll goes further
 * and covers the registry's whole list.
 */
#include "game/core/GeneralPool.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolRegistry.h"

Engine::ObjectPool* GeneralPool::Pool() {
    if (!pool || pool->IsDestroyed()) pool = GetComponent<Engine::ObjectPool>();
    return pool;
}

std::string GeneralPool::PoolName() {
    Engine::ObjectPool* p = Pool();
    return p ? p->PoolName() : std::string();
}

Engine::ObjectPool& GeneralPool::Registered() {
    // A failed lookup throws here, so Spawn and Despawn can use the reference without a null
    // check.
    Engine::ObjectPool* p = Engine::PoolRegistry::Of(GetRuntime()).Find(PoolName());
    if (!p) throw Engine::PoolError("no pool named \"" + PoolName() + "\" for " + Object().Name());
    return *p;
}

Engine::Transform& GeneralPool::Spawn(const std::string& name) { return Registered().Spawn(name).transform; }

void GeneralPool::Despawn(Engine::Transform& target) { Registered().Despawn(target); }

void GeneralPool::DespawnAll() {
    // A copy: despawning never adds or removes pools, but stay safe if a listener does.
    auto pools = Engine::PoolRegistry::Of(GetRuntime()).Pools();
    for (Engine::ObjectPool* p : pools) {
        Engine::Log::Debug("Despawning " + p->PoolName());
        p->DespawnAll();
    }
}
