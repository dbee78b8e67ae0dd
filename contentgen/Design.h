#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace ContentGen {

// One filled shape of a rug design, in cloth units as the front camera sees the rug
// (x right, y up, the rug inside [-4.5, 4.5] on both axes).
class Shape {
public:
    virtual ~Shape() = default;
    virtual bool Contains(glm::vec2 p) const = 0;
    // Axis-aligned bounds; points outside are never inside.
    glm::vec2 lo{-1e9f}, hi{1e9f};
    int color = 0;        // index into the design's colours; -1 erases (cuts a hole)
};

struct DesignColor {
    glm::vec4 rgba{1.f};
    bool holders = false;   // this colour's areas are revealed from pixel holders, not tufted on paths
};

// A rug design: shapes drawn in order (later ones on top) and the yarn colours in tufting order.
struct Design {
    std::string file;      // the design file, for messages
    std::string title;
    std::string folder;    // the level's content folder ("L01")
    bool skipPixelsHolders = true;
    std::vector<DesignColor> colors;
    std::vector<std::unique_ptr<Shape>> shapes;

    // Colour index drawn at p, or -1 outside the rug.
    int ColorAt(glm::vec2 p) const;
};

// Reads a design; errors name the file and the shape.
Design ReadDesign(const std::string& path, const std::string& folder);
// The same from a parsed document (the item pictures are written this way in code).
Design DesignFromJson(const nlohmann::json& j, const std::string& folder);
// "#rrggbb" or "#rrggbbaa" to 0..1 floats.
glm::vec4 ParseHexColor(const std::string& hex);

}  // namespace ContentGen
