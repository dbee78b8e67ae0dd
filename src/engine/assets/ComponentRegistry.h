#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class Runtime;

// What a component factory may use while an object template is being instantiated:
// the content it references (textures and materials by name or content path) and
// the template's other objects (resolved once every object of the template exists).
class ComponentContext {
public:
    ComponentContext(std::string file, ContentReader* content) : file_(std::move(file)), content_(content) {}

    // The template's root object as instantiated.
    SceneObject& Root() const { return *root_; }
    // The content file of the template ("Levels/L01/Tuft_Paths.json"), for errors.
    const std::string& File() const { return file_; }
    // The folder of that file ("Levels/L01"), where names are looked up first.
    std::string Folder() const;
    // Null when the template was not read from content (built in code).
    ContentReader* Content() const { return content_; }

    // A texture by content path ("Levels/L01/target.png") or by name ("target": the
    // template's folder, then "Textures/"). Throws ContentError naming the field.
    TexturePtr Texture(const JsonField& field) const;
    // A material by content path ("Levels/L01/Yarn.mat.json") or by name (the
    // template's folder, then "Materials/"). Shared: instantiate before changing it.
    MaterialPtr Material(const JsonField& field) const;

    // Runs fn once every object of the template exists, before any lifecycle call.
    void AfterBuild(std::function<void()> fn) { after_.push_back(std::move(fn)); }
    // An object of the template by path from its root ("Paths/Path_0"; "" is the root).
    // Only meaningful from an AfterBuild callback. Throws ContentError naming the field.
    SceneObject* FindObject(const JsonField& field) const;

    // Set by the instantiation once the root exists; runs the AfterBuild callbacks.
    void SetRoot(SceneObject* root) { root_ = root; }
    void RunAfterBuild();

private:
    SceneObject* root_ = nullptr;
    std::string file_;
    ContentReader* content_;
    std::vector<std::function<void()>> after_;
};

// Type name -> factory that adds the component to an object and reads its fields from
// the template's entry ({"type": "...", ...fields}). Layers and the game register their
// factories explicitly (RegisterXxxComponents(registry)) before content is instantiated.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(SceneObject& object, const JsonField& entry, ComponentContext& ctx)>;

    ComponentRegistry() = default;
    explicit ComponentRegistry(Runtime&) {}
    // The registry the asset loader uses for this runtime.
    static ComponentRegistry& Of(Runtime& runtime);

    // Registers or replaces the factory of a type.
    void Register(const std::string& type, Factory factory);
    // Shorthand for a component whose fields are read by read(component, entry, ctx).
    template <class T>
    void Register(const std::string& type, std::function<void(T&, const JsonField&, ComponentContext&)> read);

    bool Has(const std::string& type) const { return factories_.count(type) != 0; }
    std::vector<std::string> Types() const;

    // Adds the component named by entry["type"] to object. Throws ContentError naming the
    // entry's type field for an unknown type, or whatever field the factory refuses.
    Component* Create(SceneObject& object, const JsonField& entry, ComponentContext& ctx) const;

private:
    std::map<std::string, Factory> factories_;
};

template <class T>
void ComponentRegistry::Register(const std::string& type,
                                 std::function<void(T&, const JsonField&, ComponentContext&)> read) {
    Register(type, [read = std::move(read)](SceneObject& o, const JsonField& entry, ComponentContext& ctx) -> Component* {
        T* c = o.AddComponent<T>();
        if (read) read(*c, entry, ctx);
        return c;
    });
}

}  // namespace Engine
