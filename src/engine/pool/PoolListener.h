#pragma once

namespace Engine {

// Implemented by components of pooled objects that want to hear when their object is
// handed out (after it is active) or given back (after it is deactivated).
class PoolListener {
public:
    virtual ~PoolListener() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

}  // namespace Engine
