/*
 * Turns content paths relative to one root folder into parsed JSON, textures, sound clips and
 * materials. Paths go through Resolve, which keeps them inside the root, and ReadBytes then loads
 * the file; failures surface as ContentError. Textures, clips and materials are kept in maps keyed
 * by the path string as it was passed, so a second request returns the same shared object. A
 * texture is created from its header alone: DecodePicture fills in the pixels later, and
 * TrimPictures releases the longest unused ones once they exceed the budget.
 */
#include "engine/assets/ContentReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <stb_image.h>

#include "engine/assets/ContentLimits.h"
#include "engine/assets/OggClip.h"
#include "engine/assets/PngCheck.h"
#include "engine/assets/WavParser.h"
#include "engine/core/Log.h"
#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Whole file as bytes; the caller has already resolved the path. Only regular files are
// read: a folder or a FIFO named by content is an error, not a hang or an exception.
std::vector<unsigned char> ReadBytes(const fs::path& path, const std::string& shown) {
    RegularFile::Result r = RegularFile::Read(path);
    if (r.status == RegularFile::Status::Missing) throw ContentError(shown, "", "file not found");
    if (!r.Ok()) throw ContentError(shown, "", "cannot be read: " + r.problem);
    return std::vector<unsigned char>(r.bytes.begin(), r.bytes.end());
}

// "a/b/name.mat.json" -> "name"; "a/b/pic.png" -> "pic".
std::string StemOf(const std::string& relative) {
    std::string name = fs::path(relative).filename().string();
    static const std::string kMat = ".mat.json";
    // Tested before the plain extension: cutting "Yarn.mat.json" at its last dot would leave
    // "Yarn.mat".
    if (name.size() > kMat.size() && name.compare(name.size() - kMat.size(), kMat.size(), kMat) == 0)
        return name.substr(0, name.size() - kMat.size());
    auto dot = name.rfind('.');
    // A name whose only dot comes first, such as ".hidden", is kept whole rather than becoming
    // empty.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Compares whole path components, so "/data/content2" is not inside "/data/content", which a plain
// string prefix test would accept. Both paths must already be canonical, since links and dots are
// not resolved here.
bool IsInside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // a trailing separator
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

}  // namespace

ContentReader::ContentReader(fs::path root) : root_(std::move(root)) {}

// The checks on the text come first, before the file system is touched. A path to a file that does
// not exist still resolves, because weakly_canonical accepts a missing tail; ReadBytes then
// reports it as not found.
fs::path ContentReader::Resolve(const std::string& relative) const {
    const std::string shown = (root_ / relative).generic_string();
    if (relative.empty()) throw ContentError(root_.generic_string(), "", "empty content path");
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        throw ContentError(relative, "", "absolute paths are refused; content paths are relative to the content folder");
    // Refused even where the result would stay inside, as in "Levels/../Textures/a.png".
    for (const auto& part : rel)
        if (part == "..") throw ContentError(shown, "", "a content path may not contain \"..\"");
    std::error_code ec;
    // Worked out on the first call and kept. After a failure it stays empty, so the next call
    // tries again.
    if (canonicalRoot_.empty()) {
        fs::path canonical = fs::weakly_canonical(root_, ec);
        if (ec) throw ContentError(root_.generic_string(), "", "content folder unusable: " + ec.message());
        canonicalRoot_ = canonical;
    }
    const fs::path& canonicalRoot = canonicalRoot_;
    fs::path full = fs::weakly_canonical(root_ / rel, ec);
    if (ec) throw ContentError(shown, "", "path unusable: " + ec.message());
    // Symbolic links are followed by the canonical form: one that leads out of the root is refused.
    if (!IsInside(canonicalRoot, full)) throw ContentError(shown, "", "path leads outside the content folder");
    return full;
}

// True when at least one path listed in later_ under the folder is not there yet. The matching
// paths are neighbours in sorted order, so the walk starts at the prefix and stops at the first
// path without it. The slash keeps "Levels/L1" from matching "Levels/L10/a.png".
bool ContentReader::ArrivingUnder(const std::string& folder) const {
    const std::string prefix = folder + "/";
    for (auto it = later_.lower_bound(prefix); it != later_.end() && it->compare(0, prefix.size(), prefix) == 0; ++it)
        if (!Exists(*it)) return true;
    return false;
}

bool ContentReader::Exists(const std::string& relative) const {
    // What was read already is there for the run, without asking the file system again.
    if (textures_.count(relative) || materials_.count(relative) || clips_.count(relative)) return true;
    // A path that Resolve refuses counts as absent here, so callers can probe without handling
    // errors.
    try {
        std::error_code ec;
        return fs::is_regular_file(Resolve(relative), ec);
    } catch (const ContentError&) {
        return false;
    }
}

// Not cached: each call reads and parses the file again.
nlohmann::json ContentReader::ReadJson(const std::string& relative) const {
    const std::string shown = (root_ / relative).generic_string();
    fs::path path = Resolve(relative);
    auto bytes = ReadBytes(path, shown);
    try {
        return JsonText::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const JsonText::Error& e) {
        throw ContentError(shown, "", std::string("not valid JSON (") + e.what() + ")");
    }
}

namespace {

// Decodes the picture at path into rgba, bottom row first, each byte written once. The
// picture must still have the size its header had when the catalogue was read.
bool DecodePicture(const fs::path& path, const std::string& shown, int w, int h, std::vector<std::uint8_t>& rgba) {
    // Runs when the pixels are first needed, long after ReadTexture has returned, so a content
    // failure is logged and reported as false instead of thrown into whoever used the texture.
    try {
        auto bytes = ReadBytes(path, shown);
        if (bytes.size() > size_t(std::numeric_limits<int>::max())) throw ContentError(shown, "", "picture too large");
        // The file is read afresh from disk and may differ from the one ReadTexture checked, so it
        // is checked again.
        CheckPng(bytes, shown);
        int fw = 0, fh = 0, n = 0;
        // The last argument asks for four channels whatever the file holds; n receives the file's
        // own count and is not used.
        stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &fw, &fh, &n, 4);
        if (!data) {
            const char* reason = stbi_failure_reason();
            throw ContentError(shown, "", std::string("not a readable PNG picture (") + (reason ? reason : "the decoder gave no reason") + ")");
        }
        if (fw != w || fh != h) {
            // The decoder's buffer is freed by hand on each way out, so it has to go before the
            // throw.
            stbi_image_free(data);
            throw ContentError(shown, "", "the picture changed size since the content was read");
        }
        // For a 2 x 3 picture a row is 8 bytes, and the loop copies bytes 16-23, then 8-15, then
        // 0-7.
        const size_t row = size_t(w) * 4;
        rgba.reserve(row * size_t(h));
        // The file stores the top row first; our row 0 is the bottom one.
        for (int y = h - 1; y >= 0; --y) rgba.insert(rgba.end(), data + size_t(y) * row, data + size_t(y + 1) * row);
        stbi_image_free(data);
        return true;
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return false;
    }
}

}  // namespace

TexturePtr ContentReader::ReadTexture(const std::string& relative) {
    if (auto it = textures_.find(relative); it != textures_.end()) return it->second;
    const std::string shown = (root_ / relative).generic_string();
    fs::path path = Resolve(relative);
    auto bytes = ReadBytes(path, shown);
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) throw ContentError(shown, "", "picture too large");
    // The chunks and the header now; the pixels are decoded when something first needs them.
    CheckPng(bytes, shown);
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0) {
        const char* reason = stbi_failure_reason();
        throw ContentError(shown, "", std::string("not a readable PNG picture (") + (reason ? reason : "no usable header") + ")");
    }
    // The callback holds its own copies of the path and size and no pointer to this reader.
    auto tex = Texture::Deferred(StemOf(relative), w, h, [path, shown, w, h](std::vector<std::uint8_t>& rgba) {
        return DecodePicture(path, shown, w, h, rgba);
    });
    // Stored only once everything has succeeded, so a picture that failed is tried again on the
    // next request.
    textures_[relative] = tex;
    return tex;
}

void ContentReader::TrimPictures() {
    // Without a new decode since the last pass there is nothing to weigh, which keeps the call
    // cheap at the end of each frame.
    if (Texture::DecodeCount() == trimmedAt_) return;
    trimmedAt_ = Texture::DecodeCount();
    std::vector<Texture*> resident;
    size_t bytes = 0;
    for (auto& [path, tex] : textures_) {
        if (!tex->IsDeferred() || !tex->Resident()) continue;
        resident.push_back(tex.get());
        bytes += size_t(tex->Width()) * tex->Height() * 4;   // not Pixels(): that would count as a use
    }
    if (bytes <= pictureBudget_) return;
    // Longest unused first. With a budget of 8 MiB and three resident 1024 x 1024 pictures of 4
    // MiB each, the oldest is released and the loop stops at 8.
    std::sort(resident.begin(), resident.end(), [](Texture* a, Texture* b) { return a->LastUse() < b->LastUse(); });
    for (Texture* t : resident) {
        if (bytes <= pictureBudget_) break;
        const size_t size = size_t(t->Width()) * t->Height() * 4;
        // A picture that Release declines stays in the total, and the loop moves on to the next
        // oldest.
        if (t->Release()) bytes -= size;
    }
}

// Counts each resident texture, including those that are not deferred, which TrimPictures leaves
// out of its sum.
size_t ContentReader::ResidentPictureBytes() const {
    size_t bytes = 0;
    for (auto& [path, tex] : textures_)
        if (tex->Resident()) bytes += size_t(tex->Width()) * tex->Height() * 4;
    return bytes;
}

AudioClipPtr ContentReader::ReadClip(const std::string& relative) {
    if (auto it = clips_.find(relative); it != clips_.end()) return it->second;
    const std::string shown = (root_ / relative).generic_string();
    auto b = ReadBytes(Resolve(relative), shown);
    // The format is decided by the first four bytes, not the extension; anything else is parsed as
    // WAV. The size test keeps memcmp within the data.
    if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) {
        auto clip = ReadVorbisClip(std::move(b), shown);
        clip->name = StemOf(relative);
        clips_[relative] = clip;
        return clip;
    }
    auto clip = ParseWav(b, shown);
    clip->name = StemOf(relative);
    clips_[relative] = clip;
    return clip;
}

MaterialPtr ContentReader::ReadMaterial(const std::string& relative) {
    if (auto it = materials_.find(relative); it != materials_.end()) return it->second;
    const std::string shown = (root_ / relative).generic_string();
    nlohmann::json doc = ReadJson(relative);
    JsonField root(doc, shown);
    if (!doc.is_object()) root.Fail("a material file is a JSON object");
    auto mat = std::make_shared<Material>(StemOf(relative), root.String("shader", "lit"));
    if (root.Has("floats")) {
        JsonField floats = root["floats"];
        if (!floats.Raw().is_object()) floats.Fail("expected an object of named numbers");
        // The keys come from the raw document, but the values are read through the JsonField so
        // that an error names the exact field.
        for (auto it = doc["floats"].begin(); it != doc["floats"].end(); ++it)
            mat->SetFloat(it.key(), floats[it.key()].FloatIn(-ContentLimits::kCanvasUnits, ContentLimits::kCanvasUnits));
    }
    if (root.Has("colors")) {
        JsonField colors = root["colors"];
        if (!colors.Raw().is_object()) colors.Fail("expected an object of named colours");
        for (auto it = doc["colors"].begin(); it != doc["colors"].end(); ++it)
            mat->SetColor(it.key(), colors[it.key()].Color());
    }
    if (root.Has("textures")) {
        JsonField textures = root["textures"];
        if (!textures.Raw().is_object()) textures.Fail("expected an object of named picture paths");
        for (auto it = doc["textures"].begin(); it != doc["textures"].end(); ++it) {
            JsonField t = textures[it.key()];
            const std::string path = t.String();
            // A picture that cannot be read costs only itself: a plain colour and one warning
            // (the material is read once a run).
            try {
                mat->SetTexture(it.key(), ReadTexture(path));
            } catch (const ContentError& e) {
                Log::Warning(shown + ": " + t.Path() + ": cannot read the picture \"" + path + "\", shown as a plain colour: " + e.what());
                mat->SetTexture(it.key(), std::make_shared<Texture>(path, 1, 1, glm::u8vec4{160, 160, 160, 255}));
            }
        }
    }
    mat->transparent = root.Bool("transparent", false);
    mat->doubleSided = root.Bool("doubleSided", false);
    mat->renderQueue = root.IntIn("renderQueue", 0, -ContentLimits::kCount, ContentLimits::kCount);
    // Stored last, so a material that threw halfway is never handed out from the cache.
    materials_[relative] = mat;
    return mat;
}

MaterialPtr ContentReader::FindMaterial(const std::string& name, const std::vector<std::string>& folders) {
    // Every spawn of a template asks again; the answer stays the same for the run.
    std::string key = name;
    // Folder order is part of the key because it decides which file wins. The newline keeps name
    // and folders apart: "ab" with folder "c" and "a" with folder "bc" get different keys.
    for (const auto& f : folders) key += '\n' + f;
    if (auto it = foundMaterials_.find(key); it != foundMaterials_.end()) return it->second;
    // Throws when nothing is found, so a miss is not remembered and is searched for again.
    MaterialPtr found = LookForMaterial(name, folders);
    foundMaterials_[key] = found;
    return found;
}

MaterialPtr ContentReader::LookForMaterial(const std::string& name, const std::vector<std::string>& folders) {
    std::vector<std::string> tried;
    auto attempt = [&](const std::string& folder) -> MaterialPtr {
        std::string rel = folder.empty() ? name + ".mat.json" : folder + "/" + name + ".mat.json";
        tried.push_back(rel);
        // The first file that exists settles the search: if it is malformed, its error is thrown
        // and later folders are not tried.
        if (Exists(rel)) return ReadMaterial(rel);
        return nullptr;
    };
    for (const auto& f : folders)
        if (auto m = attempt(f)) return m;
    if (auto m = attempt("Materials")) return m;
    std::string list;
    for (const auto& t : tried) list += (list.empty() ? "" : ", ") + t;
    throw ContentError(root_.generic_string(), name, "no material of that name (looked for " + list + ")");
}

fs::path ContentReader::DefaultRoot() {
    // The variable wins without a check that the folder exists; an empty value counts as unset.
    if (const char* env = std::getenv("KESTO_CONTENT_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the search beside the program is
    // skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/kesto/bin/kesto this tries /opt/kesto/content, then
        // /opt/kesto/bin/content.
        for (const char* rel : {"../content", "content"}) {
            fs::path candidate = exe.parent_path() / rel;
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
        }
    }
#ifdef KESTO_ENGINE_SOURCE_CONTENT
    return fs::path(KESTO_ENGINE_SOURCE_CONTENT);
#else
    // Relative, so it depends on the working directory the program runs in.
    return fs::path("content");
#endif
}

}  // namespace Engine
