#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "Design.h"
#include "Raster.h"

namespace ContentGen {

// Layout values shared by the generated levels and the tool configuration.
struct Layout {
    static constexpr int kTexture = 512;            // target, outline and cut-out pictures
    static constexpr float kPaintInterval = 0.15f;  // gun punch spacing
    static constexpr float kPixelScaleXZ = 1.5f;    // punched and holder pixel scale (x and z)
    static constexpr float kRowSpacing = 0.28f;     // tufting rows, below the punched yarn's width
    static constexpr float kSpanInset = 0.08f;      // row ends stop this far inside the region
    static constexpr float kMinSpan = 0.2f;        // shorter row pieces are left to the neighbours
    static constexpr float kTuftSpeed = 5.0f;       // world units per second
    static constexpr float kDrawSpeed = 3.0f;
    static constexpr float kCutSpeed = 3.5f;
    static constexpr float kDrawSpacing = 0.35f;    // outline waypoint spacing
    static constexpr float kTuftSegment = 0.5f;     // longest tufting segment between waypoints
    static constexpr float kCutSpacing = 0.3f;
    static constexpr float kCutOffset = 0.15f;      // cut line outside the silhouette
    static constexpr float kCutApproach = 1.0f;     // scissors start this far off the rug
    static constexpr float kHolderColumn = 0.33f;   // holder grid: columns along x
    static constexpr float kHolderRow = 0.18f;      // rows along the cloth's local z, below the row step
};

struct Path {
    std::string name;
    int colorIndex = -1;
    glm::vec3 start{0.f};
    std::vector<glm::vec3> waypoints;
    float duration = 0.f;
};

struct Holder {
    std::string name;
    int colorIndex = 0;
    std::vector<glm::vec2> pixels;   // local (x, z) on the cloth, reveal order
};

// Everything generated for one level.
struct Level {
    int index = 0;
    std::string folder;
    std::string title;
    bool skipPixelsHolders = true;
    std::vector<glm::vec4> colors;
    std::vector<bool> holderColors;
    Raster raster;
    std::vector<bool> silhouette;
    std::vector<Path> outline;
    std::vector<Path> tufting;
    std::vector<Holder> holders;
    Path cut;
};

Level BuildLevel(const Design& design, int index);
// Writes the level's pictures, materials and the four object templates under out/Levels/<folder>.
void WriteLevel(const Level& level, const std::string& contentRoot);
// One picture with every level's target, outline, tufting paths, holders and cut path.
void WriteContactSheet(const std::vector<Level>& levels, const std::string& path);
// One level's pictures side by side: the target, the outline to draw, the tufting paths and
// holders, the cut path round the finished rug.
void WriteLevelPreview(const Level& level, const std::string& path);

// JSON numbers rounded so the output is stable.
double Round4(float v);
nlohmann::json Vec3Json(glm::vec3 v);
nlohmann::json ColorJson(glm::vec4 c);
void WriteJson(const nlohmann::json& j, const std::string& path);

}  // namespace ContentGen
