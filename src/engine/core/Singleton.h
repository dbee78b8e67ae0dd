#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// One instance per scene that holds it, reachable while that scene lives.
// Derived classes that override OnCreate/OnDestroy call these first.
template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() { return instance_; }

protected:
    void OnCreate() override {
        if (instance_ && instance_ != this) return;  // the first one stays the instance
        instance_ = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    ~SceneSingleton() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

// One instance for the whole run: its object is kept across scene loads; a second
// copy (a scene loaded again) destroys its own object.
template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() { return instance_; }

protected:
    // True when this copy became the instance; a duplicate has already destroyed its object.
    bool ClaimInstance() {
        if (instance_ && instance_ != this) {
            Object().Destroy();
            return false;
        }
        instance_ = static_cast<T*>(this);
        SceneObject* root = &Object();
        while (root->Parent()) root = root->Parent();
        Scenes().MakePersistent(root);
        return true;
    }
    void OnCreate() override { ClaimInstance(); }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    ~PersistentSingleton() override {
        if (instance_ == this) instance_ = nullptr;
    }
    bool IsInstance() const { return instance_ == this; }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace Engine
