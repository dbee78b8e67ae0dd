/*
 * Keeps scene objects for reuse by entry name. Spawn takes the newest free instance of an entry or
 * builds one, Despawn deactivates an instance and puts it back, and both tell its listeners
 * afterwards. A PooledObject marker on the instance stores its index in the list that holds it,
 * either the spawned list or its entry's free list, so Forget can remove it without a search. An
 * instance destroyed elsewhere takes itself out through Leave.
 */
#include "engine/pool/ObjectPool.h"

#include <typeinfo>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/PoolListener.h"
#include "engine/pool/PoolRegistry.h"

namespace Engine {

void ObjectPool::SetPoolName(std::string name) {
    // Done while name_ still holds the old name. An empty new name leaves the pool unregistered.
    if (registered_) {
        PoolRegistry::Of(GetRuntime()).Remove(this);
        registered_ = false;
    }
    name_ = std::move(name);
    // Before the first OnCreate only the name is stored; that call then registers it.
    if (woken_) OnCreate();
}

void ObjectPool::OnCreate() {
    // Set even when the name is still empty, so that a later SetPoolName knows it may register at
    // once.
    woken_ = true;
    if (registered_ || name_.empty() || IsDestroyed()) return;
    PoolRegistry::Of(GetRuntime()).Add(this);
    registered_ = true;
}

void ObjectPool::OnDestroy() {
    if (registered_) PoolRegistry::Of(GetRuntime()).Remove(this);
    registered_ = false;
    // Every instance goes with its pool, wherever it was parented.
    std::vector<PooledObject*> all = spawned_;
    for (Entry& e : entries_) all.insert(all.end(), e.free.begin(), e.free.end());
    // The lists are emptied and each pool_ is cleared before Destroy, so the Leave that follows
    // has no pool to call back into.
    spawned_.clear();
    for (Entry& e : entries_) e.free.clear();
    for (PooledObject* p : all) {
        p->pool_ = nullptr;
        p->Object().Destroy();
    }
}

void ObjectPool::AddEntry(const std::string& entry, PoolTemplate build) {
    auto it = index_.find(entry);
    if (it != index_.end()) {
        // Only the builder is swapped: free instances made by the old one stay and are still
        // handed out.
        entries_[it->second].build = std::move(build);
        return;
    }
    // The size before the push is the new entry's index. Entries are never removed, so the indices
    // held in index_, entry_ and lastEntry_ stay valid.
    index_.emplace(entry, entries_.size());
    entries_.push_back(Entry{entry, std::move(build), {}});
}

void ObjectPool::AddEntry(const std::string& entry, std::shared_ptr<const ObjectTemplate> templ,
                          const ComponentRegistry& registry, ContentReader* content) {
    // The lambda outlives this call, so it keeps the registry and the content reader as plain
    // pointers, and both must live as long as the entry is built from. The template is shared and
    // kept alive by the lambda.
    const ComponentRegistry* reg = &registry;
    AddEntry(entry, [templ = std::move(templ), reg, content](SceneManager& scenes, SceneObject* parent) {
        return templ ? templ->Instantiate(scenes, parent, *reg, content) : nullptr;
    });
}

size_t ObjectPool::FreeCount(const std::string& entry) const {
    auto it = index_.find(entry);
    return it == index_.end() ? 0 : entries_[it->second].free.size();
}

size_t ObjectPool::InstanceCount() const {
    size_t n = spawned_.size();
    for (const Entry& e : entries_) n += e.free.size();
    return n;
}

PooledObject* ObjectPool::Member(const SceneObject& instance) const {
    // The marker is added last, after the template's components: search from the back,
    // by exact type, which is much cheaper than a cast per component.
    const auto& comps = instance.Components();
    // Counts down without letting the unsigned index wrap: three components are visited as 2, 1,
    // 0.
    for (size_t i = comps.size(); i-- > 0;) {
        Component* c = comps[i].get();
        if (typeid(*c) != typeid(PooledObject) || c->IsDestroyed()) continue;
        auto* p = static_cast<PooledObject*>(c);
        // The first live marker decides. One that belongs to another pool gives nullptr, which
        // Despawn reports as foreign.
        return p->pool_ == this && !p->poolLife_.expired() ? p : nullptr;
    }
    return nullptr;
}

size_t ObjectPool::EntryIndex(const std::string& entry) const {
    // Spawns come in runs of one entry: check the last one before hashing.
    if (lastEntry_ < entries_.size() && entries_[lastEntry_].name == entry) return lastEntry_;
    auto it = index_.find(entry);
    // The size serves as "not found", and lastEntry_ keeps pointing at the last entry that was
    // found.
    if (it == index_.end()) return entries_.size();
    lastEntry_ = it->second;
    return it->second;
}

bool ObjectPool::IsSpawned(const SceneObject& instance) const {
    PooledObject* p = Member(instance);
    return p && p->spawned_;
}

void ObjectPool::Notify(PooledObject& p, bool spawned) {
    // By index: a listener may spawn or despawn in turn, but never adds to this list.
    for (size_t i = 0; i < p.listeners_.size(); ++i) {
        const PooledObject::Listener l = p.listeners_[i];
        if (l.component->IsDestroyed()) continue;
        if (spawned) l.listener->OnSpawned();
        else l.listener->OnDespawned();
    }
}

SceneObject& ObjectPool::Spawn(const std::string& entryName, SceneObject* parent, std::optional<glm::vec3> worldPosition) {
    const size_t entryIndex = EntryIndex(entryName);
    if (entryIndex == entries_.size()) Missing(entryName);
    Entry& entry = entries_[entryIndex];
    SceneObject* under = parent ? parent : &Object();
    if (entry.free.empty()) return Build(entryIndex, under, worldPosition);

    // Taking from the back leaves the slot_ of the other free instances unchanged.
    PooledObject* p = entry.free.back();
    entry.free.pop_back();
    SceneObject& o = p->Object();
    o.SetParent(under, false);
    // The template's pose, the position given in the world written straight into it.
    const glm::vec3 at = worldPosition ? under->transform.InverseTransformPoint(*worldPosition) : p->position_;
    // Rotation and scale go back to the template's whatever was done to the instance before. For a
    // parent at (10, 0, 0), neither rotated nor scaled, a world position of (12, 0, 0) becomes the
    // local (2, 0, 0).
    o.transform.SetLocalPose(at, p->rotation_, p->scale_);
    p->spawned_ = true;
    p->slot_ = spawned_.size();
    spawned_.push_back(p);
    o.SetActive(true);
    // Told last, when the instance is active and listed, so a listener may already despawn it
    // again from OnSpawned.
    Notify(*p, true);
    return o;
}

void ObjectPool::Missing(const std::string& entryName) const {
    throw PoolError("Pool \"" + name_ + "\" has no entry named \"" + entryName + "\"");
}

SceneObject& ObjectPool::Build(size_t entryIndex, SceneObject* under, std::optional<glm::vec3> worldPosition) {
    PooledObject* p = nullptr;
    {
        // The new instance wakes when this build ends, before its listeners hear of the spawn.
        Entry& entry = entries_[entryIndex];
        std::vector<PooledObject::Listener> gathered;
        auto scope = Scenes().Build();
        SceneObject* o = entry.build ? entry.build(Scenes(), under) : nullptr;
        if (!o) throw PoolError("Pool \"" + name_ + "\" entry \"" + entry.name + "\" built no object");
        if (o->Parent() != under) o->SetParent(under, false);
        // Gathered once, here, so later spawns need no search. Listener components added to the
        // instance after this are not notified.
        for (Component* c : o->GetComponentsInChildren<Component>())
            if (auto* l = dynamic_cast<PoolListener*>(c)) gathered.push_back({c, l});
        p = o->AddComponent<PooledObject>();
        p->SetEnabled(false);
        p->listeners_ = std::move(gathered);
        p->pool_ = this;
        p->poolLife_ = LifeToken();
        p->entry_ = entryIndex;
        // The pose is recorded before worldPosition is applied; otherwise later spawns would start
        // from this first caller's position.
        p->position_ = o->transform.LocalPosition();
        p->rotation_ = o->transform.LocalRotation();
        p->scale_ = o->transform.LocalScale();
        if (worldPosition) o->transform.SetPosition(*worldPosition);
        o->SetActive(true);
        p->spawned_ = true;
        p->slot_ = spawned_.size();
        spawned_.push_back(p);
    }
    Notify(*p, true);
    return p->Object();
}

bool ObjectPool::Despawn(Transform& instance) { return Despawn(instance.Object()); }

bool ObjectPool::Despawn(SceneObject& instance) {
    PooledObject* p = Member(instance);
    if (!p) return Foreign(instance);
    // An instance that is already free is refused without a warning, so despawning twice does not
    // put it in the free list twice.
    if (!p->spawned_) return false;
    // Must come before slot_ is overwritten below, because Forget uses it to find the instance in
    // the spawned list.
    Forget(p);
    instance.SetActive(false);
    instance.SetParent(&Object(), true);
    p->slot_ = entries_[p->entry_].free.size();
    entries_[p->entry_].free.push_back(p);
    Notify(*p, false);
    return true;
}

bool ObjectPool::Foreign(const SceneObject& instance) const {
    Log::Warning("\"" + instance.Name() + "\" was not spawned by pool \"" + name_ + "\"");
    return false;
}

// Tests the live list rather than walking a copy, so instances that listeners spawn meanwhile are
// despawned too.
void ObjectPool::DespawnAll() {
    // Newest first, so each removal is from the end of the list.
    while (!spawned_.empty()) Despawn(spawned_.back()->Object());
}

void ObjectPool::Forget(PooledObject* p) {
    // Out of the spawned list or its entry's free list; Leave() also drops membership.
    std::vector<PooledObject*>& list = p->spawned_ ? spawned_ : entries_[p->entry_].free;
    if (p->slot_ < list.size() && list[p->slot_] == p) {
        // The last element fills the gap, so removal takes constant time but does not keep the
        // order. Removing A from [A, B, C] gives [C, B], and C's slot_ changes from 2 to 0.
        list[p->slot_] = list.back();
        list[p->slot_]->slot_ = p->slot_;
        list.pop_back();
    }
    p->spawned_ = false;
}

void PooledObject::Leave() {
    if (pool_ && !poolLife_.expired()) {
        pool_->Forget(this);
    }
    // Makes a second call harmless: Leave runs from OnDestroy and again from the destructor.
    pool_ = nullptr;
}

void PooledObject::OnDestroy() { Leave(); }

// Covers an instance freed without ever having been woken (its destroy call never came).
PooledObject::~PooledObject() { Leave(); }

}  // namespace Engine
