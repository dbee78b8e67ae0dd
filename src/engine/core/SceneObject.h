#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Transform.h"

namespace Engine {

class SceneManager;
class Runtime;

// A named node of the scene tree that owns its children and its components.
// Create objects through SceneManager::CreateObject or CreateChild.
class SceneObject {
    // What a re-parenting or an activation reads and writes, together in front of the
    // transform's own (its local pose first): thousands of pooled objects move at a time.
    SceneManager& scenes_;
    SceneObject* parent_ = nullptr;
    size_t slot_ = 0;              // place in the parent's (or the scene's) object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool awaitingBuild_ = false;   // created inside a build that has not ended: no lifecycle calls yet
    bool persistentRoot_ = false;  // a root kept across scene loads

public:
    SceneObject(SceneManager& scenes, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Transform transform{*this};

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    // Moves this object under parent (nullptr: a root of its scene), keeping the world pose or the local values.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.Count(); }
    SceneObject* Child(size_t i) const { return children_.At(i); }
    std::vector<SceneObject*> Children() const { return children_.Snapshot(); }
    // Visits the children in order; f must not add or remove children (take Children() for that).
    template <class F> void ForEachChild(F&& f) const { children_.ForEach(std::forward<F>(f)); }
    int SiblingIndex() const;
    SceneObject* CreateChild(std::string name);
    // First descendant (depth first) with this name; "a/b/c" walks direct children by name.
    SceneObject* Find(const std::string& nameOrPath) const;
    bool IsDescendantOf(const SceneObject* ancestor) const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth first, parents before children, siblings in order. activeOnly judges each
    // object's own active flag from this object downward (ancestors do not count).
    template <class T> std::vector<T*> GetComponentsInChildren(bool activeOnly = false) const;
    template <class T> T* GetComponentInChildren(bool activeOnly = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void RemoveComponent(Component* component);

    // Deferred to a safe point of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyPending_; }
    // Expires when the object is freed: lets a holder of a pointer tell it is still there.
    std::weak_ptr<void> LifeToken() const;

    SceneManager& Scenes() const { return scenes_; }
    Runtime& GetRuntime() const;

private:
    friend class SceneManager;
    friend class Component;
    friend class ObjectList;

    void AttachComponent(std::unique_ptr<Component> c);
    void Propagate(bool parentActive);
    void DestroyNow();  // children first, then own components
    SceneObject* FindByName(const std::string& name) const;   // depth first, a plain name
    template <class T> void Collect(std::vector<T*>& out, bool activeOnly, bool first) const;

    ObjectList children_;   // right after the transform: activations read both lists
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    mutable std::shared_ptr<int> life_;   // made on first use: most objects are never asked
};

// ---- templates ----

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::Collect(std::vector<T*>& out, bool activeOnly, bool first) const {
    if (activeOnly && !activeSelf_) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
            out.push_back(t);
            if (first) return;
        }
    }
    children_.ForEach([&](const SceneObject* child) {
        if (first && !out.empty()) return;
        child->Collect(out, activeOnly, first);
    });
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool activeOnly) const {
    std::vector<T*> out;
    Collect(out, activeOnly, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool activeOnly) const {
    std::vector<T*> out;
    Collect(out, activeOnly, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace Engine
