#include "engine/core/ObjectList.h"

#include "engine/core/SceneObject.h"

namespace Engine {

ObjectList::ObjectList() = default;

ObjectList::~ObjectList() { Clear(); }

void ObjectList::Clear() {
    holes_ = first_ = 0;
    if (items_.empty()) return;
    // Handed over first: an object's destructor must find its list in a state it can read.
    std::vector<SceneObject*> items;
    items.swap(items_);
    for (SceneObject* o : items) delete o;
}

void ObjectList::Squeeze() const {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = first_; r < items_.size(); ++r) {
        SceneObject* o = items_[r];
        if (!o) continue;
        o->slot_ = w;
        items_[w++] = o;
    }
    items_.resize(w);
    holes_ = first_ = 0;
}

SceneObject* ObjectList::At(size_t i) const {
    Squeeze();
    return i < items_.size() ? items_[i] : nullptr;
}

bool ObjectList::Holds(const SceneObject* o) const {
    return o && o->slot_ < items_.size() && items_[o->slot_] == o;
}

size_t ObjectList::IndexOf(const SceneObject* o) const {
    if (!Holds(o)) return Count();
    Squeeze();
    return o->slot_;
}

void ObjectList::MakeRoom() {
    // A list taken from the front and added to at the back would only grow: once the empty
    // front is half of it, close it up instead of making room.
    if (first_ > 0 && first_ * 2 >= items_.size()) Squeeze();
    else items_.reserve(items_.empty() ? 4 : items_.size() * 2);
}

inline void ObjectList::Push(SceneObject* o) {
    if (items_.size() == items_.capacity()) MakeRoom();
    o->slot_ = items_.size();
    items_.push_back(o);
}

void ObjectList::Add(std::unique_ptr<SceneObject> o) { Push(o.release()); }

void ObjectList::Opened(size_t slot) {
    if (holes_ == items_.size()) {
        // The last one left.
        items_.clear();
        holes_ = first_ = 0;
    } else if (slot + 1 == items_.size()) {
        // Trailing holes go too, so a list emptied from the back stays tight.
        while (!items_.back()) {
            items_.pop_back();
            --holes_;
        }
    } else if (slot == first_) {
        while (!items_[first_]) ++first_;
    } else {
        const size_t inner = holes_ - first_;
        if (inner >= 32 && inner * 2 >= items_.size() - first_) Squeeze();
    }
}

inline void ObjectList::Closed(size_t slot) {
    items_[slot] = nullptr;
    ++holes_;
    // The common cases inline: a list used as a stack (the last one goes, no hole before
    // it) or as a queue (the first one goes, the next one is there).
    if (slot + 1 == items_.size()) {
        if (slot == 0 || items_[slot - 1]) {
            items_.pop_back();
            --holes_;
            return;
        }
    } else if (slot == first_ && items_[slot + 1]) {
        first_ = static_cast<uint32_t>(slot + 1);
        return;
    }
    Opened(slot);
}

std::unique_ptr<SceneObject> ObjectList::Take(SceneObject* o) {
    if (!Holds(o)) return nullptr;
    Closed(o->slot_);
    return std::unique_ptr<SceneObject>(o);
}

void ObjectList::MoveTo(SceneObject* o, ObjectList& to) {
    if (!Holds(o) || &to == this) return;
    Closed(o->slot_);
    to.Push(o);
}

std::vector<std::unique_ptr<SceneObject>> ObjectList::TakeAll() {
    Squeeze();
    std::vector<std::unique_ptr<SceneObject>> out;
    out.reserve(items_.size());
    for (SceneObject* o : items_) out.emplace_back(o);
    items_.clear();
    return out;
}

std::vector<SceneObject*> ObjectList::Snapshot() const {
    std::vector<SceneObject*> out;
    out.reserve(Count());
    ForEach([&](SceneObject* o) { out.push_back(o); });
    return out;
}

}  // namespace Engine
