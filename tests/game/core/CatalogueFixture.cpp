/*
 * Builds a small content folder on disk for tests, and lets them alter single JSON files in it.
 * Materials, pictures and clips are written next to the catalogues that refer to them, and both
 * sides use the same paths relative to the root. Level entries are gathered in a loop and written
 * as one catalogue at the end, while rewards, sounds, templates and settings are fixed data.
 */
#include "game/core/CatalogueFixture.h"

#include <fstream>

#include <stb_image_write.h>

#include "engine/assets/WavWriter.h"
#include "game/core/MasterData.h"

namespace Testing {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Creates missing parent folders, since opening an output stream does not. The stream is a
// temporary, so the file is flushed and closed when the statement ends and can be read at once.
void Write(const fs::path& p, const json& j) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << j.dump(2);
}
// Writes a 2 by 2 opaque RGBA image, top row red and bottom row green, both at the given shade.
// The row stride is 8 bytes: 2 pixels of 4 channels.
void Picture(const fs::path& p, unsigned char shade) {
    fs::create_directories(p.parent_path());
    const unsigned char px[16] = {shade, 0, 0, 255, shade, 0, 0, 255, 0, shade, 0, 255, 0, shade, 0, 255};
    stbi_write_png(p.c_str(), 2, 2, 4, px, 8);
}
}  // namespace

void WriteTestCatalogue(const fs::path& root, int levels) {
    for (const char* m : {"RugBackground", "RugOutline", "ColorToRead", "PerfectCutout", "YarnPixel"})
        Write(root / "Materials" / (std::string(m) + ".mat.json"), {{"shader", "unlit"}});
    // Starts as an explicit array so that zero levels are written as an empty list and not as
    // null.
    json levelList = json::array();
    for (int i = 0; i < levels; ++i) {
        char folder[16];
        // Folder numbers start at 1 and are padded to two digits: i = 0 gives L01 and i = 9 gives
        // L10.
        std::snprintf(folder, sizeof folder, "L%02d", i + 1);
        const std::string base = std::string("Levels/") + folder + "/";
        // The shade depends on the level, 10 for the first and 12 for the third, so target
        // pictures differ between levels while the outline and cutout shades stay fixed.
        Picture(root / (base + "target.png"), static_cast<unsigned char>(10 + i));
        Picture(root / (base + "outline.png"), 1);
        Picture(root / (base + "cutout.png"), 2);
        Write(root / (base + "Rug.mat.json"), {{"textures", {{"_BaseMap", base + "target.png"}}}});
        // Every level has its four content objects; paths and holders are empty (tests write their own).
        for (const char* object : {"Draw_Paths", "Tuft_Paths"}) Write(root / (base + object + ".json"), {{"name", object}});
        Write(root / (base + "Tuft_PixelHolders.json"), {{"name", "Tuft_PixelHolders"}, {"euler", {-90, 0, 0}}});
        // A short cut along the bottom of the rug, in front of it once the frame has turned.
        Write(root / (base + "Cutout_Paths.json"),
              {{"name", "Cutout_Paths"},
               {"position", {0, -5.5, -0.6}},
               {"components", {{{"type", "TweenPath"}, {"waypoints", {{0, -4.6, -0.6}, {1, -4.6, -0.6}}},
                                {"duration", 0.5}, {"pathType", "Linear"}, {"autoPlay", false}}}}});
        // The first colour has four components and the second only three, so the catalogue holds
        // colours both with and without alpha.
        levelList.push_back({{"folder", folder},
                             {"rugMaterial", "Rug"},
                             {"outlineTex", base + "outline.png"},
                             {"cutoutTex", base + "cutout.png"},
                             {"colors", {{1, 0, 0, 1}, {0, 0, 1}}},
                             // authored values the catalogue's set-up overwrites
                             {"reward", {{"thumbnail", base + "target.png"}, {"amountToGive", 3}}}});
    }
    // Three materials are given by bare name and the last by its full path, so both ways of
    // referring to a material appear.
    Write(root / "Catalogue/levels.json", {{"rugBackgroundMaterial", "RugBackground"},
                                           {"rugOutlineMaterial", "RugOutline"},
                                           {"colorToRead", "ColorToRead"},
                                           {"perfectCutout", "Materials/PerfectCutout.mat.json"},
                                           {"levels", levelList}});
    Picture(root / "Rewards/item.png", 200);
    // Builds one reward entry. The amount stays 0 unless given, which here only the GOLD entries
    // do, and every entry shares the one thumbnail written above.
    auto item = [](const char* type, const char* cond, int c, int amount = 0) {
        return json{{"type", type}, {"conditionType", cond}, {"condition", c}, {"amountToGive", amount},
                    {"thumbnail", "Rewards/item.png"}, {"conditionDescriptionFormat", "Lv - {0}"}};
    };
    // The RETENTION conditions cover 0 to 6 once each: GUN takes 1 and GOLD takes the rest.
    Write(root / "Catalogue/rewards.json",
          {{"rewards",
            {item("GUN", "LEVEL", 0), item("GUN", "LEVEL", 2), item("GUN", "RETENTION", 1), item("SCISSORS", "LEVEL", 0),
             item("SCISSORS", "LEVEL", 5), item("SHAVER", "LEVEL", 1), item("SHAVER", "LEVEL", 3),
             item("TABLE", "GOLD", 100), item("TABLE", "LEVEL", 0), item("GOLD", "RETENTION", 0, 50),
             item("GOLD", "RETENTION", 2, 100), item("GOLD", "RETENTION", 3, 150), item("GOLD", "RETENTION", 4, 200),
             item("GOLD", "RETENTION", 5, 250), item("GOLD", "RETENTION", 6, 300)}}});
    Engine::AudioClip clip;
    clip.sampleRate = 8000;
    clip.samples.assign(80, 0);   // 10 ms of silence
    fs::create_directories(root / "Sounds");
    json sounds;
    // Walks the field list of the sound master data, so a field added there gets a clip file and a
    // table entry here without further changes.
    for (const auto& f : Kesto::MasterData::SeAndBgmMasterData::Fields()) {
        const std::string path = std::string("Sounds/") + f.name + ".wav";
        Engine::WriteWav(root / path, clip);
        sounds[f.name] = {{"clip", path}};
    }
    // These assignments replace the whole entry, so they come after the loop, which would
    // otherwise put back entries holding nothing but a clip.
    sounds["mainBgm"] = {{"clip", "Sounds/mainBgm.wav"}, {"track", "music"}, {"loop", true}, {"id", "main_bgm"}};
    sounds["shaverSfx"] = {{"clip", "Sounds/shaverSfx.wav"}, {"loop", true}, {"id", "shaver"}, {"volume", 0.7}};
    Write(root / "Catalogue/sounds.json", sounds);
    // The level scene's pool entries.
    Write(root / "Templates/YarnPixel.json",
          {{"name", "YarnPixel"}, {"tag", "YarnPixel"}, {"components", {{{"type", "YarnPixel"}}}}});
    // Differs from the template above in its name and the collider flag; the tag is the same for
    // both.
    Write(root / "Templates/YarnPixel_COL.json",
          {{"name", "YarnPixel_COL"}, {"tag", "YarnPixel"}, {"components", {{{"type", "YarnPixel"}, {"collider", true}}}}});
    Write(root / "Catalogue/settings.json",
          {{"privacyPolicyUrl", "https://kesto.example/privacy"}, {"termsOfUseUrl", "https://kesto.example/terms"}});
    Write(root / "Catalogue/tools.json",
          {{"tuftGun", {{"paintInterval", 0.05}, {"pixelScale", {0.1, 0.1, 0.1}}, {"pixelMaterial", "YarnPixel"}}}});
}

// The input stream is closed by its inner scope before the same file is reopened, which truncates
// it. A missing or malformed file makes the parse throw before the edit runs, and an edit that
// throws also leaves the file as it was.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    json j;
    {
        std::ifstream in(file);
        in >> j;
    }
    edit(j);
    std::ofstream(file) << j.dump(2);
}

}  // namespace Testing
