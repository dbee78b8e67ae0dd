/*
 * Turns a JSON description of nested objects into a checked tree, and that tree into scene
 * objects. Parsing recurses through the document, refuses unknown members and bad values, and
 * keeps component entries as JSON along with their field paths. Creating the objects walks the
 * same tree and hands each entry to the registry, the stored file and path letting late errors
 * still point into the document. CheckTypes can run between the two steps, to find unknown
 * component types before anything is created.
 */
#include "engine/assets/ObjectTemplate.h"

#include <cctype>

#include <fmt/core.h>

#include "engine/assets/ContentLimits.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// A member that ParseObject reads must be listed here too, or documents using it are refused.
// ToJson writes these same names, so its output passes the check.
const char* const kMembers[] = {"name", "active", "tag", "layer", "position", "euler", "scale", "components", "children"};

nlohmann::json Vec3Json(glm::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

std::string Join(const std::string& path, const std::string& member) {
    return path.empty() ? member : path + "." + member;
}

}  // namespace

bool ObjectTemplate::ValidName(const std::string& name) {
    if (name.empty()) return false;
    // The characters are taken as unsigned because isalnum is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

ObjectTemplate ObjectTemplate::Parse(const nlohmann::json& json, const std::string& file) {
    size_t objects = 0;
    return ParseObject(JsonField(json, file), objects);
}

ObjectTemplate ObjectTemplate::ParseObject(const JsonField& f, size_t& objects) {
    if (!f.Raw().is_object()) f.Fail("expected an object");
    // The counter is passed by reference through the whole recursion, so the limit covers the tree
    // and not one level. Counting before the children are parsed stops an oversized document
    // early.
    if (++objects > ContentLimits::kTemplateObjects)
        f.Fail(fmt::format("more than {} objects in one template", ContentLimits::kTemplateObjects));
    for (auto it = f.Raw().begin(); it != f.Raw().end(); ++it) {
        bool known = false;
        for (const char* m : kMembers) known = known || it.key() == m;
        if (!known) JsonField(it.value(), f.File(), Join(f.Path(), it.key())).Fail("unknown member");
    }
    ObjectTemplate t;
    t.file_ = f.File();
    t.path_ = f.Path();
    JsonField name = f["name"];
    t.name = name.String();
    if (!ValidName(t.name))
        name.Fail(fmt::format("\"{}\" is not a valid name (letters, digits, '_' and '-' only)", t.name));
    t.active = f.Bool("active", true);
    t.tag = f.String("tag", "Untagged");
    // An empty tag can only come from the document, since the default is not empty, so f["tag"] is
    // sure to exist. The same holds for the layer below, whose default 0 is in range.
    if (t.tag.empty()) f["tag"].Fail("expected a non-empty tag");
    t.layer = f.Int("layer", 0);
    if (t.layer < 0 || t.layer > 31) f["layer"].Fail("expected a layer from 0 to 31");
    if (f.Has("position")) t.position = f["position"].Vec3In(ContentLimits::kDistance);
    if (f.Has("euler")) t.euler = f["euler"].Vec3In(ContentLimits::kDegrees);
    if (f.Has("scale")) t.scale = f["scale"].Vec3In(ContentLimits::kScale);
    if (f.Has("components")) {
        JsonField list = f["components"];
        for (size_t i = 0, n = list.Size(); i < n; ++i) {
            JsonField entry = list[i];
            if (!entry.Raw().is_object()) entry.Fail("expected an object");
            std::string type = entry["type"].String();
            if (type.empty()) entry["type"].Fail("expected a component type");
            t.components.push_back({type, entry.Raw(), entry.Path()});
        }
    }
    if (f.Has("children")) {
        JsonField list = f["children"];
        for (size_t i = 0, n = list.Size(); i < n; ++i) t.children.push_back(ParseObject(list[i], objects));
    }
    return t;
}

nlohmann::json ObjectTemplate::ToJson() const {
    nlohmann::json j;
    j["name"] = name;
    j["active"] = active;
    j["tag"] = tag;
    j["layer"] = layer;
    j["position"] = Vec3Json(position);
    j["euler"] = Vec3Json(euler);
    j["scale"] = Vec3Json(scale);
    j["components"] = nlohmann::json::array();
    for (auto& c : components) {
        nlohmann::json e = c.fields.is_object() ? c.fields : nlohmann::json::object();
        // The type member is written last so that the entry's own type wins over whatever the
        // fields hold.
        e["type"] = c.type;
        j["components"].push_back(std::move(e));
    }
    j["children"] = nlohmann::json::array();
    for (auto& c : children) j["children"].push_back(c.ToJson());
    return j;
}

void ObjectTemplate::CheckTypes(const ComponentRegistry& registry) const {
    for (auto& c : components)
        if (!registry.Has(c.type))
            JsonField(c.fields["type"], file_, Join(c.path, "type"))
                .Fail(fmt::format("unknown component type \"{}\"", c.type));
    for (auto& c : children) c.CheckTypes(registry);
}

// Name and active state are left to the caller: Instantiate for the root, the loop below for a
// child. An object's components are created in list order before its children exist.
void ObjectTemplate::Fill(SceneObject& o, const ComponentRegistry& registry, ComponentContext& ctx) const {
    o.SetTag(tag);
    o.SetLayer(layer);
    o.transform.SetLocalPosition(position);
    o.transform.SetLocalEulerAngles(euler);
    o.transform.SetLocalScale(scale);
    for (auto& c : components) registry.Create(o, JsonField(c.fields, file_, c.path), ctx);
    for (auto& c : children) {
        SceneObject* child = o.Scenes().CreateObject(c.name, &o);
        child->SetActive(c.active);
        c.Fill(*child, registry, ctx);
    }
}

SceneObject* ObjectTemplate::Instantiate(SceneManager& scenes, SceneObject* parent, const ComponentRegistry& registry,
                                         ContentReader* content) const {
    ComponentContext ctx(file_, content);
    // Declared after ctx, so it is destroyed first, while ctx still exists, on a return and on a
    // throw alike.
    auto build = scenes.Build();
    // The root stays inactive while it is filled in, so a failure leaves nothing that woke up.
    SceneObject* root = scenes.CreateObject(name, parent);
    root->SetActive(false);
    ctx.SetRoot(root);
    try {
        Fill(*root, registry, ctx);
        // Runs once the whole tree is filled, while the root is still inactive, so an exception
        // from it also ends in the root being destroyed.
        ctx.RunAfterBuild();
    } catch (...) {
        root->Destroy();
        throw;
    }
    root->SetActive(active);
    return root;
}

}  // namespace Engine
