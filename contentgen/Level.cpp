// A level built from a design and written as content: pictures, materials, object templates.
#include "Level.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "LevelParts.h"

namespace ContentGen {

// Rounding is done in double, so 0.28f is written as 0.28 and not with its float tail. A tiny
// negative such as -0.00001 rounds to -0.0, which equals 0.0, and the last line then returns plain
// 0.0 so no "-0.0" reaches the file.
double Round4(float v) {
    double r = std::round(double(v) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;
}

nlohmann::json Vec3Json(glm::vec3 v) { return nlohmann::json::array({Round4(v.x), Round4(v.y), Round4(v.z)}); }
nlohmann::json ColorJson(glm::vec4 c) {
    return nlohmann::json::array({Round4(c.r), Round4(c.g), Round4(c.b), Round4(c.a)});
}

// Binary mode keeps the line ends the same on every platform, which with the rounded numbers and
// nlohmann's sorted keys makes repeated runs give equal files.
void WriteJson(const nlohmann::json& j, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    out << j.dump(1, '\t') << "\n";
}

namespace {

// The start becomes the object's position and is not repeated as a waypoint, so the first stretch
// runs from the position to waypoint 1. Only tufting paths carry a colour index.
nlohmann::json PathObject(const Path& p, bool tufting, bool autoPlay) {
    nlohmann::json wp = nlohmann::json::array();
    for (auto w : p.waypoints) wp.push_back(Vec3Json(w));
    nlohmann::json comps = nlohmann::json::array();
    comps.push_back({{"type", "TweenPath"}, {"waypoints", wp}, {"duration", Round4(p.duration)},
                     {"ease", "Linear"}, {"pathType", "Linear"}, {"autoPlay", autoPlay}});
    if (tufting) comps.push_back({{"type", "TuftingPath"}, {"colorIndex", p.colorIndex}, {"isOneWay", false}});
    return {{"name", p.name}, {"position", Vec3Json(p.start)}, {"components", comps}};
}

// Names both the material file and the reference to it in the holder pixels, so the two cannot
// drift apart.
std::string YarnMaterialName(const Level& lv, int c) { return fmt::format("{}_Yarn{}", lv.folder, c); }

}  // namespace

// The order matters: the path and holder builders receive the level as filled so far, so colours,
// raster and silhouette must be in place before them.
Level BuildLevel(const Design& design, int index) {
    Level lv;
    lv.index = index;
    lv.folder = design.folder;
    lv.title = design.title;
    lv.skipPixelsHolders = design.skipPixelsHolders;
    for (auto& c : design.colors) {
        lv.colors.push_back(c.rgba);
        lv.holderColors.push_back(c.holders);
    }
    lv.raster = Rasterise(design, Layout::kTexture);
    lv.silhouette.resize(lv.raster.coverage.size());
    for (size_t i = 0; i < lv.silhouette.size(); ++i) lv.silhouette[i] = lv.raster.coverage[i] >= 0.5f;
    for (int c = 0; c < int(lv.colors.size()); ++c) {
        // Looks at the finished raster, so a colour whose shapes are wholly covered by later ones
        // also counts as never drawn.
        bool used = std::find(lv.raster.index.begin(), lv.raster.index.end(), c) != lv.raster.index.end();
        if (!used) throw std::runtime_error(fmt::format("{}: colour {} is never drawn", design.file, c));
    }
    lv.outline = BuildOutline(lv);
    lv.tufting = BuildTufting(lv);
    lv.holders = BuildHolders(lv);
    lv.cut = BuildCut(lv);
    return lv;
}

void WriteLevel(const Level& lv, const std::string& contentRoot) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(contentRoot) / "Levels" / lv.folder;
    fs::create_directories(dir);
    // Content files refer to each other relative to the content root with forward slashes, while
    // `dir` is the place on disk.
    std::string rel = "Levels/" + lv.folder + "/";
    lv.raster.picture.WritePng((dir / "target.png").string());
    OutlinePicture(lv).WritePng((dir / "outline.png").string());
    CutoutPicture(lv).WritePng((dir / "cutout.png").string());
    PerfectPicture(lv).WritePng((dir / "perfect_cutout.png").string());

    WriteJson({{"shader", "rug"}, {"transparent", true}, {"colors", {{"_BaseColor", ColorJson({1, 1, 1, 1})}}},
               {"textures", {{"_BaseMap", rel + "target.png"}}}},
              (dir / (lv.folder + "_Rug.mat.json")).string());
    for (int c = 0; c < int(lv.colors.size()); ++c)
        WriteJson({{"shader", "yarn"}, {"colors", {{"_BaseColor", ColorJson(lv.colors[size_t(c)])}}}},
                  (dir / (YarnMaterialName(lv, c) + ".mat.json")).string());

    auto root = [](const std::string& name) {
        return nlohmann::json{{"name", name}, {"position", Vec3Json({0, 0, 0})}, {"children", nlohmann::json::array()}};
    };
    nlohmann::json draw = root("Draw_Paths");
    for (auto& p : lv.outline) draw["children"].push_back(PathObject(p, false, false));
    WriteJson(draw, (dir / "Draw_Paths.json").string());

    nlohmann::json tuft = root("Tuft_Paths");
    for (auto& p : lv.tufting) tuft["children"].push_back(PathObject(p, true, false));
    WriteJson(tuft, (dir / "Tuft_Paths.json").string());

    // The holders stand in the cloth's turn, so their pixels lie at local (x, 0, z).
    nlohmann::json holders = root("Tuft_PixelHolders");
    // The turn brings local z to the cloth's height: a pixel at (1, 0, 2) stands at (1, 2, 0) in
    // front of the camera.
    holders["euler"] = Vec3Json({-90, 0, 0});
    for (auto& h : lv.holders) {
        nlohmann::json pixels = nlohmann::json::array();
        for (size_t i = 0; i < h.pixels.size(); ++i)
            pixels.push_back({{"name", fmt::format("Pixel_{:03}", i)}, {"tag", "YarnPixel"},
                              {"position", Vec3Json({h.pixels[i].x, 0.f, h.pixels[i].y})},
                              {"components", nlohmann::json::array({{{"type", "YarnPixel"},
                                                                     {"material", YarnMaterialName(lv, h.colorIndex)}}})}});
        // The extra braces make the component array hold one object. Without them each key and
        // value would become a small array of its own.
        holders["children"].push_back({{"name", h.name},
                                       {"components", nlohmann::json::array({{{"type", "PixelsHolder"},
                                                                              {"colorIndex", h.colorIndex}}})},
                                       {"children", pixels}});
    }
    WriteJson(holders, (dir / "Tuft_PixelHolders.json").string());

    // The cut path has no parent object: it is itself the root of its template, and LevelCheck
    // looks for the TweenPath right there.
    nlohmann::json cut = PathObject(lv.cut, false, false);
    WriteJson(cut, (dir / "Cutout_Paths.json").string());
}

}  // namespace ContentGen
