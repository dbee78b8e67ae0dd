#include "engine/assets/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <stb_image.h>

#include "engine/assets/ContentLimits.h"
#include "engine/assets/VorbisDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::string Describe(const std::string& file, const std::string& field, const std::string& problem) {
    std::string s = file;
    if (!field.empty()) s += ": " + field;
    return s + ": " + problem;
}

// Whole file as bytes; the caller has already resolved the path. Only regular files are
// read: a folder or a FIFO named by content is an error, not a hang or an exception.
std::vector<unsigned char> ReadBytes(const fs::path& path, const std::string& shown) {
    RegularFile::Result r = RegularFile::Read(path);
    if (r.status == RegularFile::Status::Missing) throw ContentError(shown, "", "file not found");
    if (!r.Ok()) throw ContentError(shown, "", "cannot be read: " + r.problem);
    return std::vector<unsigned char>(r.bytes.begin(), r.bytes.end());
}

std::uint32_t BigU32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The picture decoder trusts chunk lengths and sizes; check the chunk structure first so a
// damaged file fails here with a reason (and never asks for gigabytes).
constexpr std::uint32_t kMaxPictureSide = 8192;

void CheckPng(const std::vector<unsigned char>& b, const std::string& shown) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) throw ContentError(shown, "", "not a PNG picture (no PNG signature)");
    size_t pos = 8;
    bool first = true, haveData = false, haveEnd = false;
    while (!haveEnd) {
        if (b.size() - pos < 12) throw ContentError(shown, "", "PNG truncated (chunk at byte " + std::to_string(pos) + ")");
        const std::uint32_t length = BigU32(&b[pos]);
        const std::string type(reinterpret_cast<const char*>(&b[pos + 4]), 4);
        const std::string field = "chunk " + type + " at byte " + std::to_string(pos);
        if (length > 0x7FFFFFFFu) throw ContentError(shown, field, "chunk length " + std::to_string(length) + " is over 2^31 - 1");
        if (length > b.size() - pos - 12) throw ContentError(shown, field, "chunk runs past the end of the file");
        if (first) {
            if (type != "IHDR" || length != 13) throw ContentError(shown, field, "a PNG starts with a 13-byte IHDR chunk");
            const std::uint32_t w = BigU32(&b[pos + 8]), h = BigU32(&b[pos + 12]);
            if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide)
                throw ContentError(shown, "IHDR", "size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." +
                                                      std::to_string(kMaxPictureSide));
            first = false;
        }
        haveData = haveData || type == "IDAT";
        haveEnd = type == "IEND";
        pos += 12 + size_t(length);
    }
    if (!haveData) throw ContentError(shown, "", "PNG has no image data (IDAT)");
}

// "a/b/name.mat.json" -> "name"; "a/b/pic.png" -> "pic".
std::string StemOf(const std::string& relative) {
    std::string name = fs::path(relative).filename().string();
    static const std::string kMat = ".mat.json";
    if (name.size() > kMat.size() && name.compare(name.size() - kMat.size(), kMat.size(), kMat) == 0)
        return name.substr(0, name.size() - kMat.size());
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsInside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // a trailing separator
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// An Ogg Vorbis clip stays encoded; every page is checked first so damage shows now, not mid-song.
AudioClipPtr ReadVorbisClip(std::vector<unsigned char> bytes, const std::string& shown) {
    if (std::string problem = VorbisDecoder::CheckPages(bytes.data(), bytes.size()); !problem.empty())
        throw ContentError(shown, "", problem);
    if (std::string problem = VorbisDecoder::CheckHeaders(bytes.data(), bytes.size()); !problem.empty())
        throw ContentError(shown, "", problem);
    auto encoded = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    auto clip = std::make_shared<AudioClip>();
    try {
        const VorbisDecoder::Info info = VorbisDecoder::ReadInfo(encoded->data(), encoded->size());
        clip->sampleRate = info.sampleRate;
        clip->channels = info.channels;
        clip->vorbisFrames = info.frames;
    } catch (const std::runtime_error& e) {
        throw ContentError(shown, "", e.what());
    }
    if (clip->vorbisFrames == 0) throw ContentError(shown, "", "the stream holds no samples");
    clip->vorbis = std::move(encoded);
    return clip;
}

}  // namespace

ContentError::ContentError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error(Describe(file, field, problem)), file_(std::move(file)), field_(std::move(field)) {}

ContentReader::ContentReader(fs::path root) : root_(std::move(root)) {}

fs::path ContentReader::Resolve(const std::string& relative) const {
    const std::string shown = (root_ / relative).generic_string();
    if (relative.empty()) throw ContentError(root_.generic_string(), "", "empty content path");
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        throw ContentError(relative, "", "absolute paths are refused; content paths are relative to the content folder");
    for (const auto& part : rel)
        if (part == "..") throw ContentError(shown, "", "a content path may not contain \"..\"");
    std::error_code ec;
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

bool ContentReader::ArrivingUnder(const std::string& folder) const {
    const std::string prefix = folder + "/";
    for (auto it = later_.lower_bound(prefix); it != later_.end() && it->compare(0, prefix.size(), prefix) == 0; ++it)
        if (!Exists(*it)) return true;
    return false;
}

bool ContentReader::Exists(const std::string& relative) const {
    // What was read already is there for the run, without asking the file system again.
    if (textures_.count(relative) || materials_.count(relative) || clips_.count(relative)) return true;
    try {
        std::error_code ec;
        return fs::is_regular_file(Resolve(relative), ec);
    } catch (const ContentError&) {
        return false;
    }
}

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
    try {
        auto bytes = ReadBytes(path, shown);
        if (bytes.size() > size_t(std::numeric_limits<int>::max())) throw ContentError(shown, "", "picture too large");
        CheckPng(bytes, shown);
        int fw = 0, fh = 0, n = 0;
        stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &fw, &fh, &n, 4);
        if (!data) {
            const char* reason = stbi_failure_reason();
            throw ContentError(shown, "", std::string("not a readable PNG picture (") + (reason ? reason : "the decoder gave no reason") + ")");
        }
        if (fw != w || fh != h) {
            stbi_image_free(data);
            throw ContentError(shown, "", "the picture changed size since the content was read");
        }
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
    auto tex = Texture::Deferred(StemOf(relative), w, h, [path, shown, w, h](std::vector<std::uint8_t>& rgba) {
        return DecodePicture(path, shown, w, h, rgba);
    });
    textures_[relative] = tex;
    return tex;
}

void ContentReader::TrimPictures() {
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
    std::sort(resident.begin(), resident.end(), [](Texture* a, Texture* b) { return a->LastUse() < b->LastUse(); });
    for (Texture* t : resident) {
        if (bytes <= pictureBudget_) break;
        const size_t size = size_t(t->Width()) * t->Height() * 4;
        if (t->Release()) bytes -= size;
    }
}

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
    auto bad = [&](const std::string& field, const std::string& problem) -> ContentError {
        return ContentError(shown, field, problem);
    };
    if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) {
        auto clip = ReadVorbisClip(std::move(b), shown);
        clip->name = StemOf(relative);
        clips_[relative] = clip;
        return clip;
    }
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw bad("", "not a WAV file (no RIFF/WAVE header)");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + pos;
        const std::uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        if (size > b.size() - body) throw bad(std::string(reinterpret_cast<const char*>(chunk), 4), "chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) throw bad("fmt", "format chunk too short");
            const unsigned char* f = b.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = int(U32(f + 4));
            bits = U16(f + 14);
            if (format == 0xFFFE && size >= 40) format = U16(f + 24);  // extensible: the sub-format's tag
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = size;
        }
        pos = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFmt) throw bad("fmt", "missing format chunk");
    if (!data) throw bad("data", "missing data chunk");
    if (format != 1) throw bad("fmt.format", "only uncompressed PCM is supported (format " + std::to_string(format) + ")");
    if (channels != 1 && channels != 2) throw bad("fmt.channels", "only mono or stereo is supported (" + std::to_string(channels) + ")");
    if (bits != 8 && bits != 16) throw bad("fmt.bitsPerSample", "only 8- or 16-bit samples are supported (" + std::to_string(bits) + ")");
    if (rate <= 0 || rate > 384000) throw bad("fmt.sampleRate", "implausible sample rate " + std::to_string(rate));
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    if (dataSize % frameBytes != 0) throw bad("data", "length is not a whole number of sample frames");

    auto clip = std::make_shared<AudioClip>();
    clip->name = StemOf(relative);
    clip->sampleRate = rate;
    clip->channels = channels;
    const size_t count = dataSize / size_t(bits / 8);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (bits == 8)
            clip->samples[i] = std::int16_t((int(data[i]) - 128) * 256);  // 8-bit WAV is unsigned
        else
            clip->samples[i] = std::int16_t(U16(data + 2 * i));
    }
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
    materials_[relative] = mat;
    return mat;
}

MaterialPtr ContentReader::FindMaterial(const std::string& name, const std::vector<std::string>& folders) {
    // Every spawn of a template asks again; the answer stays the same for the run.
    std::string key = name;
    for (const auto& f : folders) key += '\n' + f;
    if (auto it = foundMaterials_.find(key); it != foundMaterials_.end()) return it->second;
    MaterialPtr found = LookForMaterial(name, folders);
    foundMaterials_[key] = found;
    return found;
}

MaterialPtr ContentReader::LookForMaterial(const std::string& name, const std::vector<std::string>& folders) {
    std::vector<std::string> tried;
    auto attempt = [&](const std::string& folder) -> MaterialPtr {
        std::string rel = folder.empty() ? name + ".mat.json" : folder + "/" + name + ".mat.json";
        tried.push_back(rel);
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
    if (const char* env = std::getenv("KESTO_CONTENT_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const char* rel : {"../content", "content"}) {
            fs::path candidate = exe.parent_path() / rel;
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
        }
    }
#ifdef KESTO_ENGINE_SOURCE_CONTENT
    return fs::path(KESTO_ENGINE_SOURCE_CONTENT);
#else
    return fs::path("content");
#endif
}

// ---- JsonField ----

JsonField JsonField::operator[](const std::string& key) const {
    const std::string sub = path_.empty() ? key : path_ + "." + key;
    if (!value_->is_object()) Fail("expected an object with member \"" + key + "\"");
    auto it = value_->find(key);
    if (it == value_->end()) throw ContentError(file_, sub, "missing");
    return JsonField(*it, file_, sub);
}

JsonField JsonField::operator[](size_t index) const {
    const std::string sub = path_ + "[" + std::to_string(index) + "]";
    if (!value_->is_array()) Fail("expected an array");
    if (index >= value_->size()) throw ContentError(file_, sub, "missing (the array has " + std::to_string(value_->size()) + " elements)");
    return JsonField((*value_)[index], file_, sub);
}

bool JsonField::Has(const std::string& key) const {
    if (!value_->is_object()) return false;
    auto it = value_->find(key);
    return it != value_->end() && !it->is_null();
}

size_t JsonField::Size() const {
    if (!value_->is_array()) Fail("expected an array");
    return value_->size();
}

std::string JsonField::String() const {
    if (!value_->is_string()) Fail("expected a text");
    return value_->get<std::string>();
}

int JsonField::Int() const {
    if (value_->is_number_integer()) {
        const auto v = value_->get<std::int64_t>();
        if (value_->is_number_unsigned() && value_->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            Fail("integer out of range");
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail("integer out of range");
        return int(v);
    }
    if (value_->is_number_float()) {
        const double d = value_->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return int(d);
    }
    Fail("expected a whole number");
}

float JsonField::Float() const {
    if (!value_->is_number()) Fail("expected a number");
    const double d = value_->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) Fail("expected a finite number");
    return float(d);
}

bool JsonField::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

glm::vec4 JsonField::Color() const {
    if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4))
        Fail("expected an array of 3 or 4 numbers (r, g, b[, a] in 0..1)");
    glm::vec4 c(1.f);
    for (size_t i = 0; i < value_->size(); ++i) {
        float v = (*this)[i].Float();
        if (v < 0.f || v > 1.f) (*this)[i].Fail("colour components are in 0..1");
        c[int(i)] = v;
    }
    return c;
}

glm::vec3 JsonField::Vec3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("expected an array of 3 numbers");
    return {(*this)[size_t(0)].Float(), (*this)[size_t(1)].Float(), (*this)[size_t(2)].Float()};
}

std::vector<float> JsonField::Floats() const {
    std::vector<float> out;
    out.reserve(Size());
    for (size_t i = 0; i < value_->size(); ++i) out.push_back((*this)[i].Float());
    return out;
}

float JsonField::FloatIn(float lo, float hi) const {
    const float v = Float();
    if (v < lo || v > hi) Fail(fmt::format("expected a number from {:g} to {:g}", lo, hi));
    return v;
}

int JsonField::IntIn(int lo, int hi) const {
    const int v = Int();
    if (v < lo || v > hi) Fail(fmt::format("expected a whole number from {} to {}", lo, hi));
    return v;
}

glm::vec3 JsonField::Vec3In(float limit) const {
    if (!value_->is_array() || value_->size() != 3) Fail("expected an array of 3 numbers");
    return {(*this)[size_t(0)].FloatIn(-limit, limit), (*this)[size_t(1)].FloatIn(-limit, limit),
            (*this)[size_t(2)].FloatIn(-limit, limit)};
}

std::string JsonField::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}
int JsonField::Int(const std::string& key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
float JsonField::Float(const std::string& key, float fallback) const {
    return Has(key) ? (*this)[key].Float() : fallback;
}
bool JsonField::Bool(const std::string& key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
float JsonField::FloatIn(const std::string& key, float fallback, float lo, float hi) const {
    return Has(key) ? (*this)[key].FloatIn(lo, hi) : fallback;
}
int JsonField::IntIn(const std::string& key, int fallback, int lo, int hi) const {
    return Has(key) ? (*this)[key].IntIn(lo, hi) : fallback;
}

void JsonField::Fail(const std::string& problem) const { throw ContentError(file_, path_, problem); }

}  // namespace Engine
