#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"

namespace Engine {

class Runtime;
class SceneObject;

// Loads content by address ("Levels/L01/Tuft_Paths" -> <content>/Levels/L01/Tuft_Paths.json)
// asynchronously: results arrive no earlier than the routines phase of the next frame and
// stay cached for the run. Addresses that would leave the content folder, missing files and
// malformed templates fail the task with a ContentError naming the file and the field.
// At the end of every frame it keeps the reader's decoded pictures within their budget.
class AssetLoader {
public:
    explicit AssetLoader(Runtime& runtime);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;
    static AssetLoader& Of(Runtime& runtime);

    // The reader content comes through; defaults to ContentReader::DefaultRoot().
    ContentReader& Content();
    void SetContent(std::shared_ptr<ContentReader> reader);
    // Factories used to instantiate templates: ComponentRegistry::Of(runtime).
    ComponentRegistry& Registry() { return registry_; }

    // The content path of an address: ".json" appended unless it is already there.
    static std::string FileOf(const std::string& address);

    // The parsed, type-checked template at address (shared, never changed once loaded).
    Task<ObjectTemplatePtr> LoadTemplate(std::string address);
    // The same, read now: for templates the game needs before play (read at boot, so a
    // damaged one stops the start, not a later tap). Throws ContentError.
    ObjectTemplatePtr TemplateNow(const std::string& address) { return ReadNow(address); }
    // Loads the template and creates its objects under parent (nullptr: a scene root).
    // parent must outlive the load.
    Task<SceneObject*> Instantiate(std::string address, SceneObject* parent = nullptr);

    bool IsCached(const std::string& address) const;
    size_t CachedCount() const { return templates_.size(); }
    // Forgets cached templates (the content changed, tests).
    void ClearCache() { templates_.clear(); }

private:
    ObjectTemplatePtr ReadNow(const std::string& address);

    Runtime& runtime_;
    ComponentRegistry& registry_;
    std::shared_ptr<ContentReader> content_;
    std::map<std::string, ObjectTemplatePtr> templates_;
    int trimHook_ = 0;
};

}  // namespace Engine
