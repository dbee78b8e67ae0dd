#include "engine/core/ObjectList.h"

#include "engine/core/SceneObject.h"

namespace Engine {

ObjectList::ObjectList() = default;

ObjectList::~ObjectList() { Clear(); }

void ObjectList::Clear() {
    items_.clear();
    holes_ = 0;
}

void ObjectList::Squeeze() const {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
        if (!items_[r]) continue;
        items_[r]->slot_ = w;
        if (w != r) items_[w] = std::move(items_[r]);
        ++w;
    }
    items_.resize(w);
    holes_ = 0;
}

SceneObject* ObjectList::At(size_t i) const {
    Squeeze();
    return i < items_.size() ? items_[i].get() : nullptr;
}

bool ObjectList::Holds(const SceneObject* o) const {
    return o && o->slot_ < items_.size() && items_[o->slot_].get() == o;
}

size_t ObjectList::IndexOf(const SceneObject* o) const {
    if (!Holds(o)) return Count();
    Squeeze();
    return o->slot_;
}

void ObjectList::Add(std::unique_ptr<SceneObject> o) {
    o->slot_ = items_.size();
    items_.push_back(std::move(o));
}

std::unique_ptr<SceneObject> ObjectList::Take(SceneObject* o) {
    if (!Holds(o)) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(items_[o->slot_]);
    if (o->slot_ + 1 == items_.size()) {
        items_.pop_back();
        // Trailing holes go with it, so a list emptied from the back stays tight.
        while (!items_.empty() && !items_.back()) {
            items_.pop_back();
            --holes_;
        }
    } else {
        ++holes_;
        if (holes_ >= 32 && holes_ * 2 >= items_.size()) Squeeze();
    }
    return out;
}

std::vector<std::unique_ptr<SceneObject>> ObjectList::TakeAll() {
    Squeeze();
    std::vector<std::unique_ptr<SceneObject>> out;
    out.swap(items_);
    return out;
}

std::vector<SceneObject*> ObjectList::Snapshot() const {
    std::vector<SceneObject*> out;
    out.reserve(Count());
    ForEach([&](SceneObject* o) { out.push_back(o); });
    return out;
}

}  // namespace Engine
