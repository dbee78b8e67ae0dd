#pragma once
#include <memory>

namespace Engine {

class SceneObject;
class Transform;
class Runtime;
class SceneManager;

// Behaviour attached to a scene object. Lifecycle, in order:
//   OnCreate   once, at the object's first activation (inside the activating call)
//   OnEnable   at each activation while the component is enabled (same call)
//   OnStart    once, in the first-frame phase after it was first enabled
//   OnUpdate / OnAfterUpdate  every frame while active and enabled (after OnStart); a
//              component that does not override one is dropped from that pass after its
//              first call (overrides need not, and should not, call the base)
//   OnDisable  at each deactivation or disable
//   OnDestroy  once, when the component or its object is destroyed
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    SceneManager& Scenes() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy (the lifecycle calls are live).
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;

    // Expires when the component is destroyed: tasks started for it stop there.
    std::weak_ptr<void> LifeToken() const { return life_; }
    // Expires when the component is disabled or destroyed: frame-stepped routines stop there.
    std::weak_ptr<void> RoutineToken() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate();
    virtual void OnAfterUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class SceneManager;

    void SetLive(bool live);  // runs OnCreate/OnEnable or OnDisable as needed
    void Switch(bool live);   // the rest of SetLive, once live really changes: pass lists, first calls
    void RunStart();
    void RunDestroy();

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;        // learnt from the base OnUpdate: the update pass skips it
    bool noAfterUpdate_ = false;   // the same for the after-update pass
    int updateSlot_ = -1;          // places in the scene manager's pass lists, -1 when out
    int afterSlot_ = -1;
    int startSlot_ = -1;
    mutable std::shared_ptr<int> routine_;   // made on first use, dropped at each disable
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Inline for the common case of an object (a pooled one) going off and on again after its
// first frame: components that joined no pass, or left them, only hear the calls.
inline void Component::SetLive(bool live) {
    if (live == live_ || destroyed_) return;
    if (live) {
        if (!enabled_) {
            if (created_) return;   // waits for SetEnabled(true)
        } else if (started_ && noUpdate_ && noAfterUpdate_) {   // started: created long ago
            live_ = true;
            OnEnable();
            return;
        }
    } else if ((updateSlot_ & afterSlot_ & startSlot_) < 0) {   // in no list: every slot is -1
        live_ = false;
        if (routine_) routine_.reset();   // frame-stepped routines end with the disable
        OnDisable();
        return;
    }
    Switch(live);
}

}  // namespace Engine
