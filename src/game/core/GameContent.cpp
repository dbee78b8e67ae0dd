/*
 * Turns the JSON catalogues into typed game data, checking each value as it is read. Load runs the
 * readers one after another into local variables and assigns the members only when all have
 * succeeded. A bad field or material ends the reading with a ContentError that names the file and
 * field, whereas an unreadable picture or clip only logs a warning and gets a substitute. Level
 * pictures and sound clips that are still arriving are not read here: their paths are kept for
 * later.
 */
#include "game/core/GameContent.h"

#include <cctype>

#include "engine/assets/ContentLimits.h"
#include "engine/core/Log.h"
#include "engine/core/PlainFormat.h"
#include "engine/platform/WebOpener.h"
#include "game/core/GeneralPool.h"
#include "game/core/TuftRules.h"

namespace Kesto {

using Engine::ContentError;
using Engine::ContentReader;
using Engine::JsonField;
using namespace MasterData;

namespace {

// The most gold one price or one reward may name: a balance counts in 32 bits.
constexpr int kMostGold = 1000000;

// JsonField carries this path along, so errors and warnings show the file with its content root
// and forward slashes on every platform.
std::string Shown(const ContentReader& reader, const std::string& file) {
    return (reader.Root() / file).generic_string();
}

// A value that is not a string still fails here, because f.String() runs before ReadPicture and
// outside its try block.
Engine::TexturePtr Picture(ContentReader& reader, const JsonField& f) {
    return GameContent::ReadPicture(reader, f.String(), f.File() + ": " + f.Path());
}

// Null means the key is absent. A picture that is named but unreadable comes back as the grey
// texture, so callers can tell the two apart.
Engine::TexturePtr OptionalPicture(ContentReader& reader, const JsonField& parent, const std::string& key) {
    return parent.Has(key) ? Picture(reader, parent[key]) : nullptr;
}

// A level's picture, or a note to read it once its file has arrived.
void LevelPicture(ContentReader& reader, const JsonField& f, LevelDetail& d, Engine::TexturePtr LevelDetail::*slot) {
    // The note keeps the path, the text for a warning and the member to fill, which is all a later
    // read needs. The slot itself stays as it was until then.
    const std::string path = f.String();
    if (reader.Arriving(path)) d.laterPictures.push_back({path, f.File() + ": " + f.Path(), slot});
    else d.*slot = Picture(reader, f);
}

// A folder name made of letters, digits, '_' and '-' (nothing that could leave the content folder).
bool IsPlainName(const std::string& name) {
    // Without this test the loop would accept an empty name, and the level's folder would become
    // "Levels/" itself.
    if (name.empty()) return false;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes. Dots and slashes are refused, so "../x" fails at its first character.
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    return true;
}

// A material by content path ("Levels/L01/Rug.mat.json") or by name, looked up in the
// listed folders and then in Materials/.
Engine::MaterialPtr MaterialOf(ContentReader& reader, const JsonField& f, const std::vector<std::string>& folders) {
    const std::string ref = f.String();
    try {
        static const std::string kExt = ".mat.json";
        // A reference counts as a path only if something precedes the extension: "Rug.mat.json"
        // has 12 characters, so its last 9 are compared from position 3. Anything else, even
        // ".mat.json" alone, is looked up as a name.
        if (ref.size() > kExt.size() && ref.compare(ref.size() - kExt.size(), kExt.size(), kExt) == 0)
            return reader.ReadMaterial(ref);
        return reader.FindMaterial(ref, folders);
    } catch (const ContentError& e) {
        // The reader's error knows only the material, so it is raised again with the field that
        // named it. Fail throws, which is why no return follows.
        f.Fail("cannot read the material \"" + ref + "\": " + e.what());
    }
}

// Serves two shapes of reward. Typed entries, from the reward catalogue, must also carry a type
// and a condition; a level's reward has just the amount and the thumbnail.
RewardItem ReadReward(ContentReader& reader, const JsonField& f, bool typed) {
    RewardItem r;
    if (!f.Raw().is_object()) f.Fail("expected an object");
    if (typed) {
        JsonField t = f["type"];
        auto type = ParseItemType(t.String());
        if (!type) t.Fail("unknown item type \"" + t.String() + "\" (GOLD, ART, GUN, SCISSORS, SHAVER, TABLE, INTERIOR, EXTERIOR)");
        r.Type(*type);
        JsonField c = f["conditionType"];
        auto cond = ParseConditionType(c.String());
        if (!cond) c.Fail("unknown condition type \"" + c.String() + "\" (GOLD, LEVEL, RETENTION)");
        r.ConditionType(*cond);
        // The same upper limit applies to every condition type, not just to gold prices.
        r.Condition(f["condition"].IntIn(0, kMostGold));
        r.ConditionDescriptionFormat(f.String("conditionDescriptionFormat", ""));
        // Checking the format while loading reports a bad one under its own field instead of at
        // its first use.
        if (std::string problem = Engine::PlainFormat::Check(r.ConditionDescriptionFormat(), 1); !problem.empty())
            f["conditionDescriptionFormat"].Fail(problem);
    }
    r.amountToGive = f.IntIn("amountToGive", 0, 0, kMostGold);
    r.thumbnail = OptionalPicture(reader, f, "thumbnail");
    return r;
}

}  // namespace

// Catches ContentError alone, so other exceptions still end the load. The substitute is a single
// grey texel that keeps the requested path as its name.
Engine::TexturePtr GameContent::ReadPicture(ContentReader& reader, const std::string& path, const std::string& where) {
    try {
        return reader.ReadTexture(path);
    } catch (const ContentError& e) {
        Engine::Log::Warning(where + ": cannot read the picture \"" + path + "\", shown as a plain colour: " + e.what());
        return std::make_shared<Engine::Texture>(path, 1, 1, glm::u8vec4{160, 160, 160, 255});
    }
}

// Returns null on failure, so whoever plays the clip has to expect a null pointer.
Engine::AudioClipPtr GameContent::ReadClip(ContentReader& reader, const std::string& path, const std::string& where) {
    try {
        return reader.ReadClip(path);
    } catch (const ContentError& e) {
        Engine::Log::Warning(where + ": cannot read the clip \"" + path + "\", it stays silent: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<LevelDetailMasterData> GameContent::ReadLevels(ContentReader& reader, const std::string& file) {
    const nlohmann::json doc = reader.ReadJson(file);
    JsonField root(doc, Shown(reader, file));
    if (!doc.is_object()) root.Fail("expected an object");
    auto out = std::make_shared<LevelDetailMasterData>();
    out->assetPathFormat = root.String("assetPathFormat", LevelDetailMasterData::kDefaultAssetPathFormat);
    if (std::string problem = Engine::PlainFormat::Check(out->assetPathFormat, 2); !problem.empty())
        root["assetPathFormat"].Fail("not a usable format: " + problem);
    // These four materials are required and belong to no level, so the folder list is empty and a
    // bare name is searched for in Materials/ only.
    out->rugBackgroundMaterial = MaterialOf(reader, root["rugBackgroundMaterial"], {});
    out->rugOutlineMaterial = MaterialOf(reader, root["rugOutlineMaterial"], {});
    out->colorToRead = MaterialOf(reader, root["colorToRead"], {});
    out->perfectCutout = MaterialOf(reader, root["perfectCutout"], {});
    JsonField levels = root["levels"];
    if (levels.Size() == 0) levels.Fail("the catalogue needs at least one level");
    for (size_t i = 0; i < levels.Size(); ++i) {
        JsonField l = levels[i];
        if (!l.Raw().is_object()) l.Fail("expected an object");
        LevelDetail d;
        d.folder = l["folder"].String();
        // Must come before the name is joined into a path below. "L01" passes and gives
        // "Levels/L01", the folder searched first for this level's materials.
        if (!IsPlainName(d.folder)) l["folder"].Fail("must be letters, digits, '_' and '-' only");
        const std::vector<std::string> folders{"Levels/" + d.folder};
        d.rugMaterial = MaterialOf(reader, l["rugMaterial"], folders);
        d.skipPixelsHolders = l.Bool("skipPixelsHolders", true);
        d.projectorRadius = l.FloatIn("projectorRadius", 4.5f, 0.01f, Engine::ContentLimits::kDistance);
        d.projectorOpacity = l.FloatIn("projectorOpacity", 0.6f, 0.f, 1.f);
        LevelPicture(reader, l["outlineTex"], d, &LevelDetail::outlineTex);
        LevelPicture(reader, l["cutoutTex"], d, &LevelDetail::cutoutTex);
        // Optional: when the key is absent the member keeps its default and no later read is
        // noted.
        if (l.Has("perfectCutoutTexture")) LevelPicture(reader, l["perfectCutoutTexture"], d, &LevelDetail::perfectCutoutTexture);
        JsonField colors = l["colors"];
        if (colors.Size() == 0) colors.Fail("a level needs at least one yarn colour");
        for (size_t c = 0; c < colors.Size(); ++c) d.colors.push_back(colors[c].Color());
        if (l.Has("glueColor")) d.glueColor = l["glueColor"].Color();
        d.reward = ReadReward(reader, l["reward"], false);
        // Looked up only for its effect: indexing a missing key fails with the field's name. The
        // thumbnail is null only when the key is absent, since an unreadable picture has already
        // become grey.
        if (!d.reward.thumbnail) l["reward"]["thumbnail"];  // the target picture is required
        // Reached only once the whole entry has passed its checks, so a level is never added half
        // filled. Entries keep the order of the file.
        out->entries.push_back(std::move(d));
    }
    return out;
}

std::shared_ptr<RewardItemMasterData> GameContent::ReadRewards(ContentReader& reader, const std::string& file) {
    const nlohmann::json doc = reader.ReadJson(file);
    JsonField root(doc, Shown(reader, file));
    auto out = std::make_shared<RewardItemMasterData>();
    JsonField rewards = root["rewards"];
    for (size_t i = 0; i < rewards.Size(); ++i) out->entries.push_back(ReadReward(reader, rewards[i], true));
    return out;
}

std::shared_ptr<SeAndBgmMasterData> GameContent::ReadSounds(ContentReader& reader, const std::string& file) {
    const nlohmann::json doc = reader.ReadJson(file);
    JsonField root(doc, Shown(reader, file));
    auto out = std::make_shared<SeAndBgmMasterData>();
    // Reads one sound into the member its field entry points to, so the required and optional
    // tables share the same checks.
    auto read = [&](const SeAndBgmMasterData::Field& field) {
        JsonField s = root[field.name];
        if (!s.Raw().is_object()) s.Fail("expected an object");
        SoundSetting& setting = (*out).*(field.member);
        JsonField clip = s["clip"];
        const std::string path = clip.String();
        // The path is stored in every case. A null clip therefore means either that it is still
        // arriving or that it could not be read.
        setting.clipPath = path;
        // A clip on its way is read by whoever plays it, once it is there.
        if (!reader.Arriving(path)) setting.clip = ReadClip(reader, path, clip.File() + ": " + clip.Path());
        const std::string track = s.String("track", "master");
        if (track == "master") setting.playOptions.track = Engine::SoundTrack::Master;
        else if (track == "music") setting.playOptions.track = Engine::SoundTrack::Music;
        else s["track"].Fail("expected \"master\" or \"music\"");
        setting.playOptions.volume = s.Float("volume", 1.f);
        if (setting.playOptions.volume < 0.f || setting.playOptions.volume > 1.f) s["volume"].Fail("expected 0..1");
        setting.playOptions.loop = s.Bool("loop", false);
        setting.playOptions.id = s.String("id", "");
        setting.playOptions.pitch = s.FloatIn("pitch", 1.f, 0.1f, 10.f);
        setting.playOptions.ducksMusic = s.Bool("ducksMusic", false);
        setting.playOptions.fadeIn = s.FloatIn("fadeIn", 0.f, 0.f, Engine::ContentLimits::kSeconds);
        // Without this key the sound keeps the default variation; inside it, a missing semitones
        // or volume counts as 0.
        if (s.Has("variation")) {
            JsonField v = s["variation"];
            setting.variation.semitones = v.Float("semitones", 0.f);
            setting.variation.volume = v.Float("volume", 0.f);
            if (setting.variation.semitones < 0.f || setting.variation.semitones > 12.f) v["semitones"].Fail("expected 0..12");
            if (setting.variation.volume < 0.f || setting.variation.volume > 1.f) v["volume"].Fail("expected 0..1");
        }
    };
    // Required sounds are looked up without asking first, so a missing one fails the load.
    // Optional ones are skipped when absent and checked just as strictly when present.
    for (const auto& field : SeAndBgmMasterData::Fields()) read(field);
    for (const auto& field : SeAndBgmMasterData::OptionalFields())
        if (root.Has(field.name)) read(field);
    return out;
}

void GameContent::ReadTools(ContentReader& reader, Config::PenLikeDraggableConfig& pen, Config::TuftGunConfig& gun,
                            const std::string& file) {
    const nlohmann::json doc = reader.ReadJson(file);
    JsonField root(doc, Shown(reader, file));
    // The current value of each field is its default, so a key left out keeps what the caller's
    // configuration already held.
    auto readPen = [](const JsonField& f, Config::PenLikeDraggableConfig& c) {
        if (!f.Raw().is_object()) f.Fail("expected an object");
        c.stableThreshold = f.FloatIn("stableThreshold", c.stableThreshold, 0.f, Engine::ContentLimits::kDistance);
        c.delayFrames = f.IntIn("delayFrames", c.delayFrames, 0, 600);
        c.dropAnimLength = f.FloatIn("dropAnimLength", c.dropAnimLength, 0.f, 10.f);
        c.releaseAnimLength = f.FloatIn("releaseAnimLength", c.releaseAnimLength, 0.f, 10.f);
    };
    if (root.Has("penLikeDraggable")) readPen(root["penLikeDraggable"], pen);
    JsonField g = root["tuftGun"];
    // The gun's shared pen values come from its own object, not from penLikeDraggable. If that one
    // sets delayFrames to 20 and tuftGun leaves it out, a fresh gun configuration keeps 10.
    readPen(g, gun);
    // The gun punches every paintInterval along its way: 0 would never stop punching.
    // (and a tiny one lays a level's yarn in a stitch): a level holds at most kMaxYarnPixels.
    gun.paintInterval = g["paintInterval"].FloatIn(Tools::kMinPaintInterval, Engine::ContentLimits::kDistance);
    if (g.Has("pixelScale")) gun.pixelScale = g["pixelScale"].Vec3In(Engine::ContentLimits::kScale);
    // Tests the final value, not just what was read: a fresh configuration starts with a zero
    // scale, so leaving pixelScale out fails as well.
    if (gun.pixelScale.x == 0.f || gun.pixelScale.y == 0.f || gun.pixelScale.z == 0.f)
        g["pixelScale"].Fail("must not be zero along any axis");
    gun.pixelMaterial = MaterialOf(reader, g["pixelMaterial"], {});
    gun.colorParamName = g.String("colorParamName", "_BaseColor");
    gun.stopAnimIfStable = g.Bool("stopAnimIfStable", true);
}

Config::WebPages GameContent::ReadSettings(ContentReader& reader, const std::string& file) {
    const nlohmann::json doc = reader.ReadJson(file);
    JsonField root(doc, Shown(reader, file));
    if (!doc.is_object()) root.Fail("expected an object");
    Config::WebPages pages;
    // Pairs each key with the member it fills, so both addresses are required and go through the
    // same test. A further page needs one more pair here and a member in WebPages.
    for (auto [name, member] : {std::pair{"privacyPolicyUrl", &Config::WebPages::privacyPolicyUrl},
                                std::pair{"termsOfUseUrl", &Config::WebPages::termsOfUseUrl}}) {
        JsonField f = root[name];
        pages.*member = f.String();
        if (!Engine::WebOpener::IsAllowed(pages.*member)) f.Fail("expected an https address");
    }
    return pages;
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const std::vector<std::string>& GameContent::PoolTemplates() {
    static const std::vector<std::string> names{GeneralPool::YarnPixel, GeneralPool::YarnPixelCollider};
    return names;
}

// Any reader may throw, so nothing is assigned until all five are done. A failed first load leaves
// Loaded() false, and a failed repeat leaves the earlier catalogues in place.
void GameContent::Load(ContentReader& reader) {
    auto l = ReadLevels(reader);
    auto r = ReadRewards(reader);
    auto s = ReadSounds(reader);
    auto pen = std::make_shared<Config::PenLikeDraggableConfig>();
    auto gun = std::make_shared<Config::TuftGunConfig>();
    ReadTools(reader, *pen, *gun);
    Config::WebPages pages = ReadSettings(reader);
    // From here on there are only moves, so the members change together. Pointers taken from an
    // earlier load still refer to the old catalogues, because the shared pointers are replaced and
    // not refilled.
    levels = std::move(l);
    rewards = std::move(r);
    sounds = std::move(s);
    penLikeDraggable = std::move(pen);
    tuftGun = std::move(gun);
    webPages = std::move(pages);
}

}  // namespace Kesto
