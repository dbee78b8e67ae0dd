#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/pool/PoolListener.h"

namespace Engine {

class SceneManager;
class SceneObject;
class Transform;
class ObjectTemplate;
class ComponentRegistry;
class ContentReader;
class PooledObject;

// Builds one new instance of an entry under parent (inside a build the pool opens)
// and returns its root object.
using PoolTemplate = std::function<SceneObject*(SceneManager& scenes, SceneObject* parent)>;

// Spawning an entry the pool does not have, or a template that built nothing.
class PoolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A named pool of reusable scene objects, registered under its name in the runtime's
// PoolRegistry while it exists (from its first activation to its destruction). Its
// object is the pool's root: free instances wait there, inactive. Instances it has
// handed out may be parented anywhere; destroying one elsewhere just removes it from
// the pool, and destroying the pool destroys every instance it made.
class ObjectPool : public Component {
public:
    const std::string& PoolName() const { return name_; }
    // Names (or renames) the pool and registers it under the name.
    void SetPoolName(std::string name);

    // Registers or replaces an entry.
    void AddEntry(const std::string& entry, PoolTemplate build);
    // An entry made from a content template; the registry must outlive the pool.
    void AddEntry(const std::string& entry, std::shared_ptr<const ObjectTemplate> templ,
                  const ComponentRegistry& registry, ContentReader* content = nullptr);
    bool HasEntry(const std::string& entry) const { return index_.count(entry) != 0; }

    // A free instance of the entry (the most recently despawned) or a new one, under
    // parent (nullptr: the pool's root) with the local pose its template gave it, at
    // worldPosition when given. It is active on return and its PoolListeners (the
    // components its template gave it and its children) have heard OnSpawned. Throws
    // PoolError for an unknown entry. Inside an open scene build a new instance wakes
    // when that build ends.
    SceneObject& Spawn(const std::string& entry, SceneObject* parent = nullptr,
                       std::optional<glm::vec3> worldPosition = std::nullopt);
    // Deactivates the instance, moves it under the pool's root keeping its world pose
    // and tells its PoolListeners OnDespawned. False (and nothing done) when it is not a
    // spawned instance of this pool.
    bool Despawn(SceneObject& instance);
    bool Despawn(Transform& instance);
    // Despawns every instance this pool has handed out.
    void DespawnAll();

    bool IsSpawned(const SceneObject& instance) const;
    size_t SpawnedCount() const { return spawned_.size(); }
    size_t FreeCount(const std::string& entry) const;
    size_t InstanceCount() const;   // spawned and free, all entries

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class PooledObject;
    struct Entry {
        std::string name;
        PoolTemplate build;
        std::vector<PooledObject*> free;
    };
    // The rare paths, kept out of the hot ones.
    SceneObject& Build(size_t entry, SceneObject* under, std::optional<glm::vec3> worldPosition);
    [[noreturn]] void Missing(const std::string& entry) const;
    bool Foreign(const SceneObject& instance) const;
    void Forget(PooledObject* p);
    void Notify(PooledObject& p, bool spawned);
    PooledObject* Member(const SceneObject& instance) const;
    size_t EntryIndex(const std::string& entry) const;   // entries_.size() when unknown

    std::string name_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
    std::vector<PooledObject*> spawned_;
    mutable size_t lastEntry_ = 0;
    bool woken_ = false;
    bool registered_ = false;
};

// Marks an object made by a pool; the pool's bookkeeping, not for game code. It stays
// disabled (never updated) and only reports its object's destruction to the pool.
class PooledObject : public Component {
public:
    ~PooledObject() override;
    ObjectPool* Pool() const { return poolLife_.expired() ? nullptr : pool_; }
    bool Spawned() const { return spawned_; }

protected:
    void OnDestroy() override;

private:
    friend class ObjectPool;
    void Leave();
    struct Listener {
        Component* component;
        PoolListener* listener;
    };
    std::vector<Listener> listeners_;   // gathered when the instance was built
    ObjectPool* pool_ = nullptr;
    std::weak_ptr<void> poolLife_;   // the pool's life token: no call into a destroyed pool
    size_t entry_ = 0;
    size_t slot_ = 0;   // index in the pool's spawned list or in its entry's free list
    bool spawned_ = false;
    glm::vec3 position_{0.f};
    glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale_{1.f};
};

}  // namespace Engine
