/*
 * Turns the component entries of an object template into live components by looking up a factory
 * under the type name, and gives those factories a context for finding textures, materials and
 * other objects of the template. References that are plain names are tried in the template's own
 * folder before the common one, and failures are rethrown against the template field that held the
 * reference. Object lookups need the root, so SetRoot has to come before RunAfterBuild, whose
 * callbacks are the place to call FindObject.
 */
#include "engine/assets/ComponentRegistry.h"

#include <fmt/core.h>

#include "engine/core/Runtime.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::Of(Runtime& runtime) { return runtime.Service<ComponentRegistry>(); }

void ComponentRegistry::Register(const std::string& type, Factory factory) { factories_[type] = std::move(factory); }

// Names come out sorted, because the map keeps its keys in order.
std::vector<std::string> ComponentRegistry::Types() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    for (auto& [name, f] : factories_) out.push_back(name);
    return out;
}

Component* ComponentRegistry::Create(SceneObject& object, const JsonField& entry, ComponentContext& ctx) const {
    JsonField typeField = entry["type"];
    std::string type = typeField.String();
    auto it = factories_.find(type);
    // Fail throws, so the call below never runs on the end iterator.
    if (it == factories_.end()) typeField.Fail(fmt::format("unknown component type \"{}\"", type));
    return it->second(object, entry, ctx);
}

// ---- ComponentContext ----

std::string ComponentContext::Folder() const {
    auto slash = file_.rfind('/');
    return slash == std::string::npos ? std::string() : file_.substr(0, slash);
}

namespace {
// "Levels/L01/target" and "target.png" count as paths and "target" as a name. ".png" alone has
// nothing before the extension, so it is a name too.
bool LooksLikePath(const std::string& s, const char* ext) {
    return s.find('/') != std::string::npos ||
           (s.size() > std::string(ext).size() && s.compare(s.size() - std::string(ext).size(), std::string::npos, ext) == 0);
}
}  // namespace

TexturePtr ComponentContext::Texture(const JsonField& field) const {
    std::string ref = field.String();
    if (ref.empty()) field.Fail("expected a texture name or content path");
    if (!content_) field.Fail("textures need the content folder");
    try {
        if (LooksLikePath(ref, ".png")) return content_->ReadTexture(ref);
        std::string folder = Folder();
        std::string local = folder.empty() ? ref + ".png" : folder + "/" + ref + ".png";
        if (content_->Exists(local)) return content_->ReadTexture(local);
        std::string shared = "Textures/" + ref + ".png";
        if (content_->Exists(shared)) return content_->ReadTexture(shared);
    } catch (const ContentError& e) {
        // Rethrown so that the message names the template's field as well as the picture that
        // failed.
        field.Fail(e.what());
    }
    field.Fail(fmt::format("no texture named \"{}\"", ref));
}

MaterialPtr ComponentContext::Material(const JsonField& field) const {
    std::string ref = field.String();
    if (ref.empty()) field.Fail("expected a material name or content path");
    if (!content_) field.Fail("materials need the content folder");
    MaterialPtr m;
    try {
        if (LooksLikePath(ref, ".json")) return content_->ReadMaterial(ref);
        std::vector<std::string> folders;
        if (!Folder().empty()) folders.push_back(Folder());
        m = content_->FindMaterial(ref, folders);
    } catch (const ContentError& e) {
        field.Fail(e.what());
    }
    if (!m) field.Fail(fmt::format("no material named \"{}\"", ref));
    return m;
}

SceneObject* ComponentContext::FindObject(const JsonField& field) const {
    std::string path = field.String();
    if (!root_) field.Fail("objects can only be found once the template is built");
    if (path.empty()) return root_;
    SceneObject* o = root_;
    size_t start = 0;
    while (o && start <= path.size()) {
        // "Paths/Path_0" looks for a child "Paths" with start 0, then for "Path_0" with start 6. A
        // part that is not found leaves o null, which ends the loop.
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        SceneObject* next = nullptr;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (o->Child(i)->Name() == part) { next = o->Child(i); break; }
        o = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!o) field.Fail(fmt::format("no object \"{}\" in the template", path));
    return o;
}

void ComponentContext::RunAfterBuild() {
    // Callbacks may queue more; run until none are left.
    for (size_t i = 0; i < after_.size(); ++i) {
        // Moved out before the call: fn may call AfterBuild, and the growing vector could then
        // move its elements while one of them runs. Looping by index with a fresh size() copes
        // with the same growth.
        auto fn = std::move(after_[i]);
        fn();
    }
    after_.clear();
}

}  // namespace Engine
