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
    pending_.clear();
    PerformLoad(name, true);
}

SceneObject* SceneManager::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    Attach(std::move(obj), parent);
    if (Building()) {
        raw->awaitingBuild_ = true;
        built_.push_back(raw);
    }
    return raw;
}

void SceneManager::MakePersistent(SceneObject* root) {
    if (!root || root->Parent()) return;
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return;
    persistent_.push_back(std::move(*it));
    roots_.erase(it);
}

bool SceneManager::IsPersistent(const SceneObject* object) const {
    const SceneObject* root = object;
    while (root && root->Parent()) root = root->Parent();
    return std::any_of(persistent_.begin(), persistent_.end(), [&](auto& p) { return p.get() == root; });
}

std::vector<SceneObject*> SceneManager::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(persistent_.size() + roots_.size());
    for (auto& p : persistent_) out.push_back(p.get());
    for (auto& p : roots_) out.push_back(p.get());
    return out;
}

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
    if (--buildDepth_ > 0) return;
    // Objects were created parents first, so creation order is hierarchy order.
    std::vector<SceneObject*> built;
    built.swap(built_);
    // Released together, so a parent's activation carries its built children along in hierarchy order.
    for (SceneObject* o : built) o->awaitingBuild_ = false;
    for (SceneObject* o : built) {
        if (o->destroyPending_) continue;
        o->Propagate(o->parent_ ? o->parent_->activeInHierarchy_ : true);
    }
}

void SceneManager::Enlist(Component* c) {
    c->updateSlot_ = static_cast<int>(live_.size());
    live_.push_back(c);
}

void SceneManager::Delist(Component* c) {
    if (c->updateSlot_ >= 0 && c->updateSlot_ < static_cast<int>(live_.size()) && live_[c->updateSlot_] == c) {
        live_[c->updateSlot_] = nullptr;
        ++liveHoles_;
    }
    c->updateSlot_ = -1;
    if (c->startQueued_) {
        auto it = std::find(startQueue_.begin(), startQueue_.end(), c);
        if (it != startQueue_.end()) *it = nullptr;
        c->startQueued_ = false;
    }
}

void SceneManager::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void SceneManager::Compact() {
    if (liveHoles_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[r]->updateSlot_ = static_cast<int>(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveHoles_ = 0;
}

void SceneManager::RunFirstFrame() {
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue)
        if (c) c->RunStart();
}

void SceneManager::RunUpdate() {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) c->OnUpdate();
    }
    Compact();
}

void SceneManager::RunAfterUpdate() {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) c->OnAfterUpdate();
    }
    Compact();
}

void SceneManager::QueueDestroy(SceneObject* o) {
    o->destroyPending_ = true;
    destroyQueue_.push_back(o);
}

std::unique_ptr<SceneObject> SceneManager::Detach(SceneObject* o) {
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) -> std::unique_ptr<SceneObject> {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == o; });
        if (it == v.end()) return nullptr;
        auto out = std::move(*it);
        v.erase(it);
        return out;
    };
    std::unique_ptr<SceneObject> out = o->parent_ ? take(o->parent_->children_) : take(roots_);
    if (!out && !o->parent_) out = take(persistent_);
    o->parent_ = nullptr;
    return out;
}

void SceneManager::Attach(std::unique_ptr<SceneObject> o, SceneObject* parent) {
    o->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(o));
    else roots_.push_back(std::move(o));
}

void SceneManager::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        // Only the top-most pending objects: their subtrees go with them.
        std::vector<SceneObject*> tops;
        for (SceneObject* o : queue) {
            bool covered = false;
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyPending_) { covered = true; break; }
            if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        for (SceneObject* o : tops) o->DestroyNow();
        for (SceneObject* o : tops) Detach(o);  // freed here
    }
}

void SceneManager::RunEndOfFrame() {
    FlushDestroyed();
    if (!pending_.empty()) {
        std::string name;
        name.swap(pending_);
        PerformLoad(name, false);
    }
}

void SceneManager::PerformLoad(const std::string& name, bool rethrow) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return;
    }
    FlushDestroyed();
    std::vector<std::unique_ptr<SceneObject>> old;
    old.swap(roots_);
    for (auto& o : old) o->DestroyNow();
    // Callbacks may have created objects in the dying scene; they go too.
    while (!roots_.empty()) {
        std::vector<std::unique_ptr<SceneObject>> more;
        more.swap(roots_);
        for (auto& o : more) o->DestroyNow();
        for (auto& o : more) old.push_back(std::move(o));
    }
    FlushDestroyed();
    old.clear();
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
            for (auto& o : roots_) {
                o->SetActive(false);
                o->Destroy();
            }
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
    if (clearing_) return;
    clearing_ = true;
    FlushDestroyed();
    for (int pass = 0; pass < 4 && (!roots_.empty() || !persistent_.empty()); ++pass) {
        std::vector<std::unique_ptr<SceneObject>> all;
        all.swap(roots_);
        for (auto& p : persistent_) all.push_back(std::move(p));
        persistent_.clear();
        for (auto& o : all) o->DestroyNow();
        FlushDestroyed();
        all.clear();
    }
    live_.clear();
    startQueue_.clear();
    liveHoles_ = 0;
    clearing_ = false;
}

}  // namespace Engine
