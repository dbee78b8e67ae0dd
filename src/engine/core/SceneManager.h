#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Engine {

class Runtime;
class SceneManager;

using SceneBuilder = std::function<void(SceneManager&)>;

// Owns the objects of the current scene and the persistent ones, the registry of
// scene builders and the per-frame lists of live components.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    Runtime& GetRuntime() const { return runtime_; }

    void Register(const std::string& name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }
    // Replaces the current scene at the end of this frame (the last request wins).
    void Load(const std::string& name);
    // Replaces the current scene now; for start-up and tests, not from inside a frame phase.
    void LoadNow(const std::string& name);
    const std::string& CurrentName() const { return current_; }
    const std::string& PendingLoad() const { return pending_; }
    // A builder that throws leaves the scene empty (what it built is destroyed unwoken).
    // LoadNow passes the error on to its caller; a Load at the end of a frame logs it and
    // calls this handler, which decides where to go from there.
    using LoadFailedHandler = std::function<void(const std::string& scene, const std::string& error)>;
    void SetLoadFailedHandler(LoadFailedHandler handler) { loadFailed_ = std::move(handler); }
    int LoadCount() const { return loadCount_; }

    // A new root object of the current scene, or a child of parent. While a build is
    // open the lifecycle calls wait for its end; otherwise they run when components are added.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Keeps a root object (and its subtree) alive across scene loads.
    void MakePersistent(SceneObject* root);
    bool IsPersistent(const SceneObject* object) const;

    std::vector<SceneObject*> Roots() const;   // persistent first, then the scene's
    SceneObject* Find(const std::string& nameOrPath) const;
    template <class T> T* FindComponent(bool activeOnly = true) const;
    template <class T> std::vector<T*> FindComponents(bool activeOnly = true) const;

    // Lifecycle calls of objects created inside a build run, in hierarchy order, when
    // the outermost build ends (as a scene load or a template instantiation does).
    // Objects that existed before the build keep waking at once.
    class BuildScope {
    public:
        explicit BuildScope(SceneManager& s) : s_(&s) { ++s.buildDepth_; }
        ~BuildScope() { if (s_) s_->EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    private:
        SceneManager* s_;
    };
    BuildScope Build() { return BuildScope(*this); }
    bool Building() const { return buildDepth_ > 0; }

    // Frame phases driven by the runtime.
    void RunFirstFrame();
    void RunUpdate();
    void RunAfterUpdate();
    void RunEndOfFrame();   // destroys what was destroyed, then performs a requested load
    void FlushDestroyed();

    // Components the update and after-update passes visit now (the ones with something to do there).
    size_t UpdateListSize() const { return update_.size() - updateHoles_; }
    size_t AfterUpdateListSize() const { return after_.size() - afterHoles_; }

    // Destroys everything, persistent objects included (runtime shutdown).
    void Clear();

private:
    friend class SceneObject;
    friend class Component;

    void EndBuild();
    // Enabling and disabling are hot (a pool's instances go on and off in bulk): inline.
    void Enlist(Component* c);
    void Delist(Component* c);
    void QueueStart(Component* c);
    static void Leave(std::vector<Component*>& list, size_t& holes, int& slot, Component* c);
    void QueueDestroy(SceneObject* o);
    std::unique_ptr<SceneObject> Detach(SceneObject* o);
    void Attach(std::unique_ptr<SceneObject> o, SceneObject* parent);
    void Move(SceneObject* o, SceneObject* parent);   // Detach then Attach, without handing the object over
    ObjectList& ListOf(SceneObject* o);   // the list an attached object is in
    void PerformLoad(const std::string& name, bool rethrow);
    static void Compact(std::vector<Component*>& list, size_t& holes, int Component::*slot);

    Runtime& runtime_;
    std::map<std::string, SceneBuilder> builders_;
    LoadFailedHandler loadFailed_;
    std::string current_;
    std::string pending_;
    int loadCount_ = 0;
    ObjectList persistent_;
    ObjectList roots_;
    std::vector<SceneObject*> built_;
    int buildDepth_ = 0;
    // Live components in enable order (nullptr: gone since), one list per pass, holding only
    // those that do something in it.
    std::vector<Component*> update_;
    size_t updateHoles_ = 0;
    std::vector<Component*> after_;
    size_t afterHoles_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<SceneObject*> destroyQueue_;
    bool clearing_ = false;
};

inline void SceneManager::Enlist(Component* c) {
    if (!c->noUpdate_) {
        c->updateSlot_ = static_cast<int>(update_.size());
        update_.push_back(c);
    }
    if (!c->noAfterUpdate_) {
        c->afterSlot_ = static_cast<int>(after_.size());
        after_.push_back(c);
    }
}

// Leaves a hole where the component was; the pass squeezes holes out after it ran.
inline void SceneManager::Leave(std::vector<Component*>& list, size_t& holes, int& slot, Component* c) {
    if (slot >= 0 && slot < static_cast<int>(list.size()) && list[slot] == c) {
        list[slot] = nullptr;
        ++holes;
    }
    slot = -1;
}

inline void SceneManager::Delist(Component* c) {
    if (c->updateSlot_ >= 0) Leave(update_, updateHoles_, c->updateSlot_, c);
    if (c->afterSlot_ >= 0) Leave(after_, afterHoles_, c->afterSlot_, c);
    if (c->startSlot_ >= 0) {
        size_t noHoles = 0;
        Leave(startQueue_, noHoles, c->startSlot_, c);
    }
}

inline void SceneManager::QueueStart(Component* c) {
    if (c->startSlot_ >= 0) return;
    c->startSlot_ = static_cast<int>(startQueue_.size());
    startQueue_.push_back(c);
}

inline ObjectList& SceneManager::ListOf(SceneObject* o) {
    return o->parent_ ? o->parent_->children_ : o->persistentRoot_ ? persistent_ : roots_;
}

inline void SceneManager::Move(SceneObject* o, SceneObject* parent) {
    ListOf(o).MoveTo(o, parent ? parent->children_ : roots_);
    o->parent_ = parent;
    o->persistentRoot_ = false;
}

template <class T>
T* SceneManager::FindComponent(bool activeOnly) const {
    for (SceneObject* r : Roots())
        if (T* t = r->GetComponentInChildren<T>(activeOnly)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneManager::FindComponents(bool activeOnly) const {
    std::vector<T*> out;
    for (SceneObject* r : Roots()) {
        auto part = r->GetComponentsInChildren<T>(activeOnly);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace Engine
