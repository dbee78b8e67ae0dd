/*
 * Drives a component through its lifecycle calls and keeps its place in the scene manager's pass
 * lists in step with them. SetEnabled and RunDestroy go through SetLive, which hands over to
 * Switch when first calls or list changes are needed.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->transform; }
Runtime& Component::GetRuntime() const { return object_->GetRuntime(); }
SceneManager& Component::Scenes() const { return object_->Scenes(); }

// The empty defaults tell the passes this component has nothing to do there.
void Component::OnUpdate() { noUpdate_ = true; }
void Component::OnAfterUpdate() { noAfterUpdate_ = true; }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) SetLive(false);
    else if (object_ && object_->ActiveInHierarchy() && !object_->awaitingBuild_) SetLive(true);
}

void Component::Switch(bool live) {
    SceneManager& scenes = object_->Scenes();
    if (live) {
        if (!created_) {
            // Marked before the call, so an activation from inside OnCreate cannot run it twice.
            created_ = true;
            OnCreate();
            // OnCreate may have destroyed the component or deactivated its object; enabling it now
            // would be wrong.
            if (destroyed_ || !object_->ActiveInHierarchy()) return;
        }
        if (!enabled_) return;
        live_ = true;
        scenes.Enlist(this);
        if (!started_) scenes.QueueStart(this);
        OnEnable();
    } else {
        live_ = false;
        routine_.reset();  // frame-stepped routines end with the disable
        scenes.Delist(this);
        OnDisable();
    }
}

std::weak_ptr<void> Component::RoutineToken() const {
    if (destroyed_) return {};
    if (!routine_) routine_ = std::make_shared<int>(0);
    return routine_;
}

void Component::RunStart() {
    startSlot_ = -1;
    if (!live_ || started_) return;
    started_ = true;
    OnStart();
}

void Component::RunDestroy() {
    if (destroyed_) return;
    // Must come before destroyed_ is set: SetLive ignores a destroyed component, and OnDisable
    // would be skipped.
    SetLive(false);
    destroyed_ = true;
    life_.reset();
    routine_.reset();
    if (created_) OnDestroy();
}

}  // namespace Engine
