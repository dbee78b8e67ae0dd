#include "engine/assets/AssetLoader.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Runtime.h"

namespace Engine {

AssetLoader::AssetLoader(Runtime& runtime) : runtime_(runtime), registry_(ComponentRegistry::Of(runtime)) {
    // Between frames nothing holds on to a picture's pixels: a safe point to give some back.
    trimHook_ = runtime.AddHook(FramePhase::EndOfFrame, [this] {
        if (content_) content_->TrimPictures();
    });
}

AssetLoader::~AssetLoader() { runtime_.RemoveHook(trimHook_); }

AssetLoader& AssetLoader::Of(Runtime& runtime) { return runtime.Service<AssetLoader>(); }

ContentReader& AssetLoader::Content() {
    if (!content_) content_ = std::make_shared<ContentReader>(ContentReader::DefaultRoot());
    return *content_;
}

void AssetLoader::SetContent(std::shared_ptr<ContentReader> reader) {
    content_ = std::move(reader);
    templates_.clear();
}

std::string AssetLoader::FileOf(const std::string& address) {
    static const std::string ext = ".json";
    if (address.size() >= ext.size() && address.compare(address.size() - ext.size(), ext.size(), ext) == 0)
        return address;
    return address + ext;
}

bool AssetLoader::IsCached(const std::string& address) const { return templates_.count(FileOf(address)) != 0; }

ObjectTemplatePtr AssetLoader::ReadNow(const std::string& address) {
    std::string file = FileOf(address);
    if (auto it = templates_.find(file); it != templates_.end()) return it->second;
    // Resolve refuses "..", absolute paths and links leaving the content folder.
    nlohmann::json doc = Content().ReadJson(file);
    auto made = std::make_shared<ObjectTemplate>(ObjectTemplate::Parse(doc, file));
    made->CheckTypes(registry_);
    templates_[file] = made;
    return made;
}

Task<ObjectTemplatePtr> AssetLoader::LoadTemplate(std::string address) {
    // A load never completes inside the call that asked for it, cached or not.
    co_await NextFrame();
    co_return ReadNow(address);
}

Task<SceneObject*> AssetLoader::Instantiate(std::string address, SceneObject* parent) {
    ObjectTemplatePtr t = co_await LoadTemplate(address);
    co_return t->Instantiate(runtime_.Scenes(), parent, registry_, &Content());
}

}  // namespace Engine
