/*
 * Implements one node of the scene tree: its active state, its place under a parent, lookups by
 * name and its destruction. Changes of state pass through Propagate, which works out
 * activeInHierarchy_ from the object's own switch and its parent's state and tells the components.
 * Callbacks may change the tree in the middle of this, so children are walked over a copy and
 * components by index. Destroy only queues the object with the SceneManager, which later calls
 * DestroyNow and then frees it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/SceneManager.h"

namespace Engine {

SceneObject::SceneObject(SceneManager& scenes, std::string name) : scenes_(scenes), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Expires the life tokens first, so whoever holds one sees the object as gone while its
    // children and components are being destroyed.
    life_.reset();
    // Children go first so that a component never outlives the objects above it.
    children_.Clear();
    components_.clear();
}

Runtime& SceneObject::GetRuntime() const { return scenes_.GetRuntime(); }

std::weak_ptr<void> SceneObject::LifeToken() const {
    // Created on first request; objects nobody watches pay no allocation.
    if (!life_) life_ = std::make_shared<int>(0);
    return life_;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // This is only the object's own switch: turned on under an inactive parent, it stays off in
    // the hierarchy until the parent comes on.
    activeSelf_ = active;
    Propagate(parent_ ? parent_->activeInHierarchy_ : true);
}

// Switching on goes from the object's components down to its children; switching off goes the
// other way, children first.
void SceneObject::Propagate(bool parentActive) {
    if (activeSelf_ && parentActive && !destroyPending_) {
        activeInHierarchy_ = true;
        // During a build the state is recorded but the components are left asleep until EndBuild
        // calls this again.
        if (!awaitingBuild_) {
            for (size_t i = 0; i < components_.size(); ++i) {
                components_[i]->SetLive(true);
                if (!activeInHierarchy_) return;  // a callback deactivated us
            }
        }
        if (children_.Empty()) return;
        std::vector<SceneObject*> kids = Children();
        for (SceneObject* k : kids) {
            // A callback may have moved this child elsewhere; its new parent answers for it.
            if (k->parent_ != this) continue;
            k->Propagate(activeInHierarchy_);
        }
    } else {
        activeInHierarchy_ = false;
        if (!children_.Empty()) {
            std::vector<SceneObject*> kids = Children();
            for (SceneObject* k : kids)
                if (k->parent_ == this) k->Propagate(false);
        }
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->SetLive(false);
    }
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    // A root reports 0 whatever its place; -1 means the parent's list does not hold this object.
    return parent_->children_.Holds(this) ? static_cast<int>(parent_->children_.IndexOf(this)) : -1;
}

SceneObject* SceneObject::CreateChild(std::string name) { return scenes_.CreateObject(std::move(name), this); }

// Each part before a '/' must name a direct child, and the first match is final. The last part is
// searched at any depth, so "A/B" also finds B in A/X/B.
SceneObject* SceneObject::Find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        std::string head = nameOrPath.substr(0, slash);
        SceneObject* next = nullptr;
        children_.ForEach([&](SceneObject* c) {
            if (!next && c->name_ == head) next = c;
        });
        return next ? next->Find(nameOrPath.substr(slash + 1)) : nullptr;
    }
    return FindByName(nameOrPath);
}

SceneObject* SceneObject::FindByName(const std::string& name) const {
    // The name has no '/': the search below never looks for one again.
    SceneObject* found = nullptr;
    // Direct children win over deeper ones: with children X, holding a T, and T, the direct T is
    // returned. After that the search goes depth first.
    children_.ForEach([&](SceneObject* c) {
        if (!found && c->name_ == name) found = c;
    });
    if (found) return found;
    children_.ForEach([&](SceneObject* c) {
        if (!found) found = c->FindByName(name);
    });
    return found;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // A move under itself or a descendant would form a cycle that no root owns, so it is ignored.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    glm::vec3 pos, scale;
    glm::quat rot;
    // Read before the move, while the old parent still defines the world pose; afterwards it is
    // converted into the new parent's space. Without a parent, world and local pose are the same.
    if (keepWorld) transform.WorldPose(pos, rot, scale);
    // With a null parent the object joins the current scene's roots and goes with that scene.
    scenes_.Move(this, parent);
    transform.MarkDirty();   // its world changes with the parent's
    if (keepWorld) {
        if (parent) parent->transform.InverseTransformPose(pos, rot, scale);
        transform.SetLocalPose(pos, rot, scale);
    }
    // Only a change of being on or off reaches the components: moving between two parents
    // that are both on (or both off) leaves every one of them as it was.
    const bool parentActive = parent ? parent->activeInHierarchy_ : true;
    if (activeInHierarchy_ != (activeSelf_ && parentActive && !destroyPending_)) Propagate(parentActive);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Stored before it goes live, so its callbacks already find it on the object. In a build this
    // is skipped and EndBuild wakes it.
    if (activeInHierarchy_ && !awaitingBuild_ && !destroyPending_) raw->SetLive(true);
}

// The entry is kept because a component may be removed from a callback while Propagate or
// DestroyNow walks the list by index; erasing it would shift the rest.
void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    component->RunDestroy();
    // The storage is freed with the object; a removed component stays inert until then.
}

void SceneObject::Destroy() {
    if (destroyPending_) return;
    scenes_.QueueDestroy(this);
}

// Runs the callbacks but frees nothing; the caller holds or detaches the object afterwards.
void SceneObject::DestroyNow() {
    // Mark the whole subtree first so destroy calls from callbacks become no-ops.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        o->children_.ForEach([&](SceneObject* c) { stack.push_back(c); });
    }
    // The whole subtree goes inactive before the first destroy callback; then children are
    // destroyed before this object's own components.
    Propagate(false);
    std::vector<SceneObject*> kids = Children();
    for (SceneObject* k : kids) k->DestroyNow();
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
}

}  // namespace Engine
