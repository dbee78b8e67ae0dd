/*
 * Keeps the scene's objects, the lists of components to call each frame, and the queues that put
 * off destruction and loading. Destroyed objects are only marked and queued; FlushDestroyed runs
 * their callbacks and frees them, normally at the end of the frame, which keeps pointers held by a
 * running pass valid. Components leaving a list leave a null behind, and Compact closes the gaps
 * after the pass. While a build is open new objects stay asleep, and EndBuild wakes them together.
 * A load destroys the old roots, runs the builder inside such a build and leaves persistent
 * objects alone.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace Engine {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void SceneManager::Load(const std::string& name) { pending_ = name; }

void SceneManager::LoadNow(const std::string& name) {
    // Drops an earlier Load request, which would otherwise replace this scene at the end of the
    // frame.
    pending_.clear();
    PerformLoad(name, true);
}

SceneObject* SceneManager::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    // Set before any component is added, since AttachComponent decides by it whether to wake the
    // component at once.
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    Attach(std::move(obj), parent);
    if (Building()) {
        raw->awaitingBuild_ = true;
        built_.push_back(raw);
    }
    return raw;
}

void SceneManager::MakePersistent(SceneObject* root) {
    // Only a root can persist, because ownership moves from one root list to the other; a child
    // lives and dies with its parent.
    if (!root || root->Parent() || root->persistentRoot_) return;
    auto owned = roots_.Take(root);
    if (!owned) return;
    root->persistentRoot_ = true;
    persistent_.Add(std::move(owned));
}

bool SceneManager::IsPersistent(const SceneObject* object) const {
    // The flag is kept on the root alone, so a child has to climb to it.
    const SceneObject* root = object;
    while (root && root->Parent()) root = root->Parent();
    return root && root->persistentRoot_;
}

std::vector<SceneObject*> SceneManager::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(persistent_.Count() + roots_.Count());
    persistent_.ForEach([&](SceneObject* o) { out.push_back(o); });
    roots_.ForEach([&](SceneObject* o) { out.push_back(o); });
    return out;
}

// For "A/B" the first live root named A decides: if B is not below it, a second root named A is
// not tried. A plain name is compared with all roots first and only then searched for below them.
SceneObject* SceneManager::Find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string head = slash == std::string::npos ? nameOrPath : nameOrPath.substr(0, slash);
    for (SceneObject* r : Roots()) {
        if (r->IsDestroyed()) continue;
        if (r->Name() == head) return slash == std::string::npos ? r : r->Find(nameOrPath.substr(slash + 1));
    }
    if (slash != std::string::npos) return nullptr;
    for (SceneObject* r : Roots())
        if (SceneObject* f = r->Find(nameOrPath)) return f;
    return nullptr;
}

void SceneManager::EndBuild() {
    // Builds may nest; only the outermost one wakes anything.
    if (--buildDepth_ > 0) return;
    // Objects were created parents first, so creation order is hierarchy order.
    std::vector<SceneObject*> built;
    // Swapped out first, so a callback that opens another build fills a fresh list.
    built.swap(built_);
    // Released together, so a parent's activation carries its built children along in hierarchy order.
    for (SceneObject* o : built) o->awaitingBuild_ = false;
    for (SceneObject* o : built) {
        // Objects destroyed during the build never wake.
        if (o->destroyPending_) continue;
        o->Propagate(o->parent_ ? o->parent_->activeInHierarchy_ : true);
    }
}

// Moves live entries down in order and rewrites each slot to its new index: A, null, B, null, C
// becomes A, B, C with slots 0, 1, 2. Leave finds a component by its slot, so the two must always
// agree.
void SceneManager::Compact(std::vector<Component*>& list, size_t& holes, int Component::*slot) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->*slot = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    holes = 0;
}

void SceneManager::RunFirstFrame() {
    // Components enabled by these calls wait for the next frame's first-frame phase.
    const size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = startQueue_[i]) c->RunStart();
    // Entries queued meanwhile move to the front and need new slots: after a pass over 3, those at
    // 3 and 4 become 0 and 1.
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < startQueue_.size(); ++i)
        if (startQueue_[i]) startQueue_[i]->startSlot_ = static_cast<int>(i);
}

void SceneManager::RunUpdate() {
    // Fixed before the loop: components enabled by an update are appended and wait for the next
    // frame. The index survives the vector growing.
    const size_t n = update_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = update_[i];
        // A component that has not started keeps its place and is passed over.
        if (!c || !c->started_) continue;
        c->OnUpdate();
        // The call may have turned the component off and on again, which gives it a later slot;
        // then entry i is no longer its own and must be left alone.
        if (c->noUpdate_ && c->updateSlot_ == static_cast<int>(i)) {
            update_[i] = nullptr;
            ++updateHoles_;
            c->updateSlot_ = -1;
        }
    }
    Compact(update_, updateHoles_, &Component::updateSlot_);
}

void SceneManager::RunAfterUpdate() {
    const size_t n = after_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = after_[i];
        if (!c || !c->started_) continue;
        c->OnAfterUpdate();
        if (c->noAfterUpdate_ && c->afterSlot_ == static_cast<int>(i)) {
            after_[i] = nullptr;
            ++afterHoles_;
            c->afterSlot_ = -1;
        }
    }
    Compact(after_, afterHoles_, &Component::afterSlot_);
}

void SceneManager::QueueDestroy(SceneObject* o) {
    o->destroyPending_ = true;
    destroyQueue_.push_back(o);
}

std::unique_ptr<SceneObject> SceneManager::Detach(SceneObject* o) {
    // ListOf picks the list from parent_ and persistentRoot_, so both may change only after the
    // object is taken.
    std::unique_ptr<SceneObject> out = ListOf(o).Take(o);
    o->parent_ = nullptr;
    o->persistentRoot_ = false;
    return out;
}

void SceneManager::Attach(std::unique_ptr<SceneObject> o, SceneObject* parent) {
    o->parent_ = parent;
    o->persistentRoot_ = false;
    if (parent) parent->children_.Add(std::move(o));
    else roots_.Add(std::move(o));
}

void SceneManager::FlushDestroyed() {
    // Destroy callbacks may queue more objects, so this repeats until a round adds none.
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        // Only the top-most pending objects: their subtrees go with them. An object is queued
        // once (Destroy() ignores a pending one), so no search for duplicates is needed.
        std::vector<SceneObject*> tops;
        tops.reserve(queue.size());
        for (SceneObject* o : queue) {
            bool covered = false;
            // If a parent and its child are both queued, the child finds the pending parent above
            // it and only the parent is kept; freeing both would free the child twice.
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyPending_) { covered = true; break; }
            if (!covered) tops.push_back(o);
        }
        // All callbacks run before anything is freed, so one dying object can still reach another.
        for (SceneObject* o : tops) o->DestroyNow();
        for (SceneObject* o : tops) Detach(o);  // freed here
    }
}

void SceneManager::RunEndOfFrame() {
    FlushDestroyed();
    if (!pending_.empty()) {
        std::string name;
        // Emptied before the load, so a Load called by the builder is kept for the end of the next
        // frame.
        name.swap(pending_);
        PerformLoad(name, false);
    }
}

void SceneManager::PerformLoad(const std::string& name, bool rethrow) {
    auto it = builders_.find(name);
    // An unknown name leaves the current scene as it is.
    if (it == builders_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return;
    }
    FlushDestroyed();
    std::vector<std::unique_ptr<SceneObject>> old = roots_.TakeAll();
    for (auto& o : old) o->DestroyNow();
    // Callbacks may have created objects in the dying scene; they go too.
    while (!roots_.Empty()) {
        std::vector<std::unique_ptr<SceneObject>> more = roots_.TakeAll();
        for (auto& o : more) o->DestroyNow();
        for (auto& o : more) old.push_back(std::move(o));
    }
    // Must come before old is freed: a queued object may hang below an old root, and the flush
    // walks up its parents.
    FlushDestroyed();
    old.clear();
    // Set before the builder runs, so the new name and count stand even if it fails.
    current_ = name;
    ++loadCount_;
    SceneBuilder builder = it->second;  // the builder may register scenes
    std::exception_ptr failure;
    {
        auto scope = Build();
        try {
            builder(*this);
        } catch (...) {
            failure = std::current_exception();
            // Switched off and marked before the scope ends, so none of the half-built objects wakes up.
            roots_.ForEach([](SceneObject* o) {
                // Destroy marks only the root. Its children stay asleep because EndBuild passes
                // them the parent's inactive state. All of them are freed by the next flush.
                o->SetActive(false);
                o->Destroy();
            });
        }
    }
    if (!failure) return;
    // LoadNow's caller (start-up, a test) gets the error; a load at the end of a frame has no
    // caller to give it to, so it is logged and the handler decides.
    if (rethrow) std::rethrow_exception(failure);
    std::string what = "unknown error";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Scene \"" + name + "\" could not be built: " + what);
    if (loadFailed_) loadFailed_(name, what);
}

void SceneManager::Clear() {
    // A callback run from here may call Clear again; the inner call does nothing.
    if (clearing_) return;
    clearing_ = true;
    FlushDestroyed();
    // Destroy callbacks can create new objects, so one pass may not be enough; the bound stops a
    // callback that creates one each time from looping forever.
    for (int pass = 0; pass < 4 && (!roots_.Empty() || !persistent_.Empty()); ++pass) {
        std::vector<std::unique_ptr<SceneObject>> all = roots_.TakeAll();
        for (auto& p : persistent_.TakeAll()) {
            p->persistentRoot_ = false;
            all.push_back(std::move(p));
        }
        for (auto& o : all) o->DestroyNow();
        FlushDestroyed();
        all.clear();
    }
    // Every component left its lists when it was destroyed; only holes remain.
    update_.clear();
    after_.clear();
    startQueue_.clear();
    updateHoles_ = afterHoles_ = 0;
    clearing_ = false;
}

}  // namespace Engine
