#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"

namespace Engine {

class SceneManager;
class SceneObject;

// A tree of scene objects described by content (docs/content-format.md, "Object templates"):
//   { "name": "Tuft_Paths", "active": true, "tag": "Untagged", "layer": 0,
//     "position": [0,0,0], "euler": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "TweenPath", ...fields } ], "children": [ {...} ] }
// Transform values are local; everything but "name" is optional. Names are letters,
// digits, '_' and '-'. Component fields stay as JSON until instantiation, where the
// registry's factory reads them.
class ObjectTemplate {
public:
    struct ComponentEntry {
        std::string type;
        nlohmann::json fields;   // the whole entry, "type" included
        std::string path;        // field path inside the file ("children[1].components[0]")
    };

    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    glm::vec3 position{0.f};
    glm::vec3 euler{0.f};
    glm::vec3 scale{1.f};
    std::vector<ComponentEntry> components;
    std::vector<ObjectTemplate> children;

    // The content file it came from ("Levels/L01/Tuft_Paths.json"; empty when built in code).
    const std::string& File() const { return file_; }
    // Its field path inside that file ("" for the root, "children[2]" below).
    const std::string& Path() const { return path_; }

    // Parses and validates a template; throws ContentError naming file and field.
    static ObjectTemplate Parse(const nlohmann::json& json, const std::string& file);
    // The same document back (defaults included), for tools and round trips.
    nlohmann::json ToJson() const;
    // Throws ContentError naming the type field of the first component the registry lacks.
    void CheckTypes(const ComponentRegistry& registry) const;

    // Creates the objects under parent (nullptr: a root of the current scene) inside one
    // build, so lifecycle calls run after every object and field is set. On an error the
    // partial objects are destroyed unwoken and the ContentError is rethrown.
    SceneObject* Instantiate(SceneManager& scenes, SceneObject* parent, const ComponentRegistry& registry,
                             ContentReader* content = nullptr) const;

    // Whether a name is acceptable: non-empty, letters, digits, '_' and '-' only.
    static bool ValidName(const std::string& name);

private:
    static ObjectTemplate ParseObject(const JsonField& field, size_t& objects);
    void Fill(SceneObject& object, const ComponentRegistry& registry, ComponentContext& ctx) const;

    std::string file_;
    std::string path_;
};

using ObjectTemplatePtr = std::shared_ptr<const ObjectTemplate>;

}  // namespace Engine
