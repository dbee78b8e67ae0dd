#pragma once
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class ObjectPool;

// The runtime's named pools in registration order. Pools add and remove themselves,
// so a scene load (which destroys the scene's pools) leaves no stale entry.
class PoolRegistry {
public:
    explicit PoolRegistry(Runtime& runtime) : runtime_(runtime) {}
    static PoolRegistry& Of(Runtime& runtime) { return runtime.Service<PoolRegistry>(); }

    // The first pool registered under name, or nullptr.
    ObjectPool* Find(const std::string& name) const;
    const std::vector<ObjectPool*>& Pools() const { return pools_; }

    // A new root object of the current scene named name, carrying a pool of that name.
    ObjectPool& CreatePool(const std::string& name);

private:
    friend class ObjectPool;
    void Add(ObjectPool* pool);
    void Remove(ObjectPool* pool);

    Runtime& runtime_;
    std::vector<ObjectPool*> pools_;
};

}  // namespace Engine
