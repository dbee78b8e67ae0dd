#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Material.h"
#include "engine/core/Texture.h"

namespace Engine {

// Bad or missing content. what() names the file and, where there is one, the field:
//   "content/Catalogue/levels.json: levels[3].colors[1]: expected an array of 4 numbers"
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, const std::string& problem);
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

// A clip: a WAV file decoded to interleaved signed 16-bit samples, or an Ogg Vorbis file
// kept encoded (vorbis) and decoded as it plays, with its length in sample frames.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    std::shared_ptr<const std::vector<unsigned char>> vorbis;
    size_t vorbisFrames = 0;
    size_t Frames() const { return vorbis ? vorbisFrames : channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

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

// Typed field access with errors naming the file and the field path.
class JsonField {
public:
    JsonField(const nlohmann::json& value, std::string file, std::string path = "")
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    JsonField operator[](const std::string& key) const;   // a required member
    JsonField operator[](size_t index) const;             // a required element
    bool Has(const std::string& key) const;
    size_t Size() const;                                  // of an array (throws if not)
    const nlohmann::json& Raw() const { return *value_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }

    std::string String() const;
    int Int() const;
    float Float() const;          // finite numbers only
    bool Bool() const;
    glm::vec4 Color() const;      // [r,g,b,a] or [r,g,b] in 0..1
    glm::vec3 Vec3() const;       // [x,y,z]
    std::vector<float> Floats() const;
    // Numbers the game can use: outside lo..hi (each component of a vector, |v| <= limit)
    // the read fails naming the range, so a far or huge value stops at the file that holds it.
    float FloatIn(float lo, float hi) const;
    int IntIn(int lo, int hi) const;
    glm::vec3 Vec3In(float limit) const;
    // Optional members with a default.
    std::string String(const std::string& key, const std::string& fallback) const;
    int Int(const std::string& key, int fallback) const;
    float Float(const std::string& key, float fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    float FloatIn(const std::string& key, float fallback, float lo, float hi) const;
    int IntIn(const std::string& key, int fallback, int lo, int hi) const;

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace Engine
