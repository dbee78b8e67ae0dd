/*
 * Keeps a runtime's list of pools, searches it by name and creates new pool objects in the scene.
 */
#include "engine/pool/PoolRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"

namespace Engine {

ObjectPool* PoolRegistry::Find(const std::string& name) const {
    for (ObjectPool* p : pools_)
        if (p->PoolName() == name) return p;
    return nullptr;
}

ObjectPool& PoolRegistry::CreatePool(const std::string& name) {
    SceneObject* root = runtime_.Scenes().CreateObject(name);
    auto* pool = root->AddComponent<ObjectPool>();
    pool->SetPoolName(name);
    return *pool;
}

void PoolRegistry::Add(ObjectPool* pool) {
    if (std::find(pools_.begin(), pools_.end(), pool) != pools_.end()) return;
    // A duplicate name only warns: the pool is still appended, and Find can return it only after
    // the earlier one is removed.
    if (Find(pool->PoolName()))
        Log::Warning("A pool named \"" + pool->PoolName() + "\" is already registered; lookups find the first");
    pools_.push_back(pool);
}

// Erasing shifts the later pools down without reordering them, so Find's first match stays
// predictable.
void PoolRegistry::Remove(ObjectPool* pool) { pools_.erase(std::remove(pools_.begin(), pools_.end(), pool), pools_.end()); }

}  // namespace Engine
