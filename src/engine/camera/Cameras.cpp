/*
 * Keeps the lists of live real and virtual cameras and picks the virtual one to show. The lists
 * hold plain pointers, so each camera must be removed before it is destroyed.
 */
#include "engine/camera/Cameras.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine {

VirtualCamera* Cameras::Best() const {
    VirtualCamera* best = nullptr;
    // With priorities 10, 10 and 5 and stamps 3, 7 and 9, the second wins: the stamp counts only
    // between equal priorities.
    for (VirtualCamera* v : virtuals_)
        if (!best || v->Priority() > best->Priority() ||
            (v->Priority() == best->Priority() && v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    return best;
}

void Cameras::Add(Camera* c) {
    // A repeated add keeps the old position, so Main does not change.
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void Cameras::Remove(Camera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }

void Cameras::Add(VirtualCamera* v) {
    if (std::find(virtuals_.begin(), virtuals_.end(), v) == virtuals_.end()) virtuals_.push_back(v);
}

void Cameras::Remove(VirtualCamera* v) {
    virtuals_.erase(std::remove(virtuals_.begin(), virtuals_.end(), v), virtuals_.end());
}

}  // namespace Engine
