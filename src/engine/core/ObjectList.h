#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

// The owned, ordered objects under one parent (or the roots of a scene). Each object knows
// its slot, so taking one out is constant time: it leaves a hole that iteration skips and
// that is squeezed out once holes make up half the list, or when an index is asked for.
// The order of the objects that stay never changes.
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
    // Hands every object over in order and leaves the list empty.
    std::vector<std::unique_ptr<SceneObject>> TakeAll();
    void Clear();

    // The objects in order, as a snapshot that changes to the list do not touch.
    std::vector<SceneObject*> Snapshot() const;
    // Visits the objects in order; f must not add or take objects.
    template <class F> void ForEach(F&& f) const {
        for (const auto& p : items_)
            if (p) f(p.get());
    }

private:
    void Squeeze() const;

    mutable std::vector<std::unique_ptr<SceneObject>> items_;
    mutable size_t holes_ = 0;
};

}  // namespace Engine
