#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

// The owned, ordered objects under one parent (or the roots of a scene). Each object knows
// its slot, so taking one out is constant time: it leaves a hole that iteration skips and
// that is squeezed out once holes make up half the list, or when an index is asked for.
// Taking the first or the last one leaves no hole, so emptying a list in order (or in
// reverse) never squeezes. The order of the objects that stay never changes.
class ObjectList {
public:
    ObjectList();
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    size_t Count() const { return items_.size() - holes_; }
    bool Empty() const { return Count() == 0; }
    // The i-th object in order (squeezes out the holes first).
    SceneObject* At(size_t i) const;
    // Position of an object of this list among the others, in order.
    size_t IndexOf(const SceneObject* o) const;
    bool Holds(const SceneObject* o) const;

    void Add(std::unique_ptr<SceneObject> o);
    // Takes the object out (nullptr when it is not in this list).
    std::unique_ptr<SceneObject> Take(SceneObject* o);
    // Moves an object of this list to the end of to (nothing when it is not in this list).
    void MoveTo(SceneObject* o, ObjectList& to);
    // Hands every object over in order and leaves the list empty.
    std::vector<std::unique_ptr<SceneObject>> TakeAll();
    // Frees every object, in order.
    void Clear();

    // The objects in order, as a snapshot that changes to the list do not touch.
    std::vector<SceneObject*> Snapshot() const;
    // Visits the objects in order; f must not add or take objects.
    template <class F> void ForEach(F&& f) const {
        for (auto it = items_.begin() + first_, end = items_.end(); it < end; ++it)
            if (SceneObject* p = *it) f(p);
    }

private:
    void Push(SceneObject* o);
    void Closed(size_t slot);     // the bookkeeping after the object at slot left
    void Opened(size_t slot);     // the same for a slot before the last
    void MakeRoom();
    void Squeeze() const;

    // Owned; nullptr marks a hole. Plain pointers, so moving one between lists is a copy.
    mutable std::vector<SceneObject*> items_;
    mutable uint32_t holes_ = 0;   // empty slots, the ones before first_ included
    mutable uint32_t first_ = 0;   // every slot before it is empty
};

}  // namespace Engine
