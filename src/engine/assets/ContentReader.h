#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AudioClip.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/JsonField.h"
#include "engine/core/Material.h"
#include "engine/core/Texture.h"

namespace Engine {

// Reads the game's content folder: JSON documents, PNG pictures, material files and
// WAV or Ogg Vorbis clips, addressed by paths relative to the content root ("Levels/L01/target.png").
// A path that would leave the root (.., absolute, a symbolic link out of it) is refused.
// Pictures, materials and clips are cached for the run. A picture's header is checked when
// it is read; its pixels are decoded when first used, and TrimPictures gives back the least
// recently used ones beyond a budget (they decode again on their next use).
class ContentReader {
public:
    explicit ContentReader(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // The checked absolute path of a relative content path (throws ContentError).
    std::filesystem::path Resolve(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Files that arrive after the start (a page fetches them once its first frame is on show).
    void ExpectLater(const std::vector<std::string>& relatives) { later_.insert(relatives.begin(), relatives.end()); }
    // True for such a file while it is not there yet; readers of it wait instead of failing.
    bool Arriving(const std::string& relative) const { return later_.count(relative) && !Exists(relative); }
    // Whether the file was named to come later (there by now or not).
    bool ComesLater(const std::string& relative) const { return later_.count(relative) > 0; }
    // True while any such file under the folder ("Levels/L03") is not there yet.
    bool ArrivingUnder(const std::string& folder) const;

    nlohmann::json ReadJson(const std::string& relative) const;
    TexturePtr ReadTexture(const std::string& relative);        // PNG, decoded on first use
    AudioClipPtr ReadClip(const std::string& relative);         // WAV (PCM 8/16-bit) or Ogg Vorbis
    // A material file: {"shader": "...", "floats": {...}, "colors": {"_BaseColor": [r,g,b,a]},
    //  "textures": {"_BaseMap": "Levels/L01/target.png"}, "transparent": false, "renderQueue": 0}
    // Its name is the file's stem. Materials are shared: instantiate before changing one.
    MaterialPtr ReadMaterial(const std::string& relative);
    // A material by name: the first "<name>.mat.json" under the listed folders, then "Materials/".
    MaterialPtr FindMaterial(const std::string& name, const std::vector<std::string>& folders = {});

    // Keeps the decoded pictures within the budget (bytes of RGBA), least recently used out
    // first; pictures someone changed stay. Call it where no pixel reference is held (the
    // asset loader does, at the end of every frame).
    void TrimPictures();
    void SetPictureBudget(size_t bytes) { pictureBudget_ = bytes; trimmedAt_ = ~0ull; }
    size_t PictureBudget() const { return pictureBudget_; }
    // Bytes of pixels held by the pictures this reader read.
    size_t ResidentPictureBytes() const;

    // The folder holding the shipped content: $KESTO_CONTENT_DIR, else next to the executable
    // ("../content" or "content"), else the source tree's content folder.
    static std::filesystem::path DefaultRoot();

private:
    MaterialPtr LookForMaterial(const std::string& name, const std::vector<std::string>& folders);

    std::filesystem::path root_;
    mutable std::filesystem::path canonicalRoot_;   // the root with its links resolved, on first use
    std::map<std::string, TexturePtr> textures_;
    size_t pictureBudget_ = 16u << 20;   // four levels' pictures
    std::uint64_t trimmedAt_ = ~0ull;    // decode count at the last trim
    std::map<std::string, AudioClipPtr> clips_;
    std::map<std::string, MaterialPtr> materials_;
    std::map<std::string, MaterialPtr> foundMaterials_;   // by name and folders
    std::set<std::string> later_;
};

}  // namespace Engine
