// The levels' contact sheet and one level's preview, for designers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "LevelParts.h"

namespace ContentGen {

namespace {
// Draws levels as square tiles on one image: a cloth check, a picture sampled through the level's
// raster, then the chosen paths on top. DrawTile does this work for both the contact sheet and the
// preview, with Overlay bits choosing the paths, and sends path segments through Line, which
// blends them pixel by pixel. Picture and paths share one scale and margin within a tile, so a
// path lands on the part of the rug it belongs to.
void Line(Image& img, glm::vec2 a, glm::vec2 b, glm::vec4 c, float alpha = 1.f) {
    float len = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    // Two samples per pixel along the longer axis leave no gaps, and the minimum of one step keeps
    // a zero-length segment from dividing by zero. Neighbouring samples can hit the same pixel, so
    // an alpha below 1 builds up there.
    int steps = std::max(1, int(std::ceil(len * 2.f)));
    for (int i = 0; i <= steps; ++i) {
        glm::vec2 p = a + (b - a) * (float(i) / float(steps));
        img.Blend(int(std::floor(p.x)), int(std::floor(p.y)), c, alpha);
    }
}
}  // namespace

namespace {
enum Overlay : unsigned { kTufting = 1, kHolders = 2, kOutline = 4, kCut = 8, kAll = 15 };

// One tile: a picture of the rug square over a cloth check, with the chosen paths on top.
void DrawTile(Image& sheet, const Level& lv, const Image& picture, unsigned overlays, int ox, int oy, int tile) {
    // Cloth square of 9 units mapped onto the tile with a margin.
    const float margin = 10.f, scale = (tile - 2 * margin) / kRugSide;
    auto toTile = [&](glm::vec2 c) { return glm::vec2(ox + margin + (c.x + kRugHalf) * scale, oy + margin + (c.y + kRugHalf) * scale); };
    for (int y = 0; y < tile - 2 * int(margin); ++y)
        for (int x = 0; x < tile - 2 * int(margin); ++x) {
            bool check = ((x / 10) + (y / 10)) % 2 == 0;
            sheet.Set(ox + int(margin) + x, oy + int(margin) + y, check ? glm::u8vec4{214, 208, 196, 255} : glm::u8vec4{226, 221, 211, 255});
            // The inverse of toTile, taken at the pixel's centre; the nearest texel is then
            // clamped because the rug's edge can round to one past the picture.
            glm::vec2 cloth{-kRugHalf + (x + 0.5f) / scale, -kRugHalf + (y + 0.5f) / scale};
            glm::vec2 t = lv.raster.Texel(cloth);
            int tx = std::clamp(int(std::lround(t.x)), 0, picture.w - 1), ty = std::clamp(int(std::lround(t.y)), 0, picture.h - 1);
            glm::u8vec4 p = picture.Get(tx, ty);
            sheet.Blend(ox + int(margin) + x, oy + int(margin) + y, glm::vec4(p) / 255.f, 1.f);
        }
    if (overlays & kTufting)
        for (auto& p : lv.tufting) {
            glm::vec4 c = lv.colors[size_t(p.colorIndex)] * 0.55f;
            // The darkening scaled alpha as well, so it is put back to full.
            c.a = 1.f;
            glm::vec3 at = p.start;
            for (auto w : p.waypoints) { Line(sheet, toTile(at), toTile(w), c, 0.8f); at = w; }
        }
    if (overlays & kHolders)
        for (auto& h : lv.holders)
            for (auto q : h.pixels) {
                glm::vec2 t = toTile(q);
                // A dark pixel with a white one beside it shows up on both light and dark yarn.
                sheet.Blend(int(t.x), int(t.y), {0.1f, 0.1f, 0.1f, 1.f}, 0.9f);
                sheet.Blend(int(t.x) + 1, int(t.y), {1, 1, 1, 1.f}, 0.9f);
            }
    if (overlays & kOutline)
        for (auto& p : lv.outline) {
            glm::vec3 at = p.start;
            for (auto w : p.waypoints) { Line(sheet, toTile(at), toTile(w), {0.12f, 0.1f, 0.3f, 1.f}); at = w; }
        }
    if (overlays & kCut) {
        glm::vec3 at = lv.cut.start;
        for (auto w : lv.cut.waypoints) { Line(sheet, toTile(at), toTile(w), {0.85f, 0.1f, 0.1f, 1.f}); at = w; }
    }
}
}  // namespace

void WriteContactSheet(const std::vector<Level>& levels, const std::string& path) {
    const int tile = 320, perRow = 4;
    int rows = int((levels.size() + perRow - 1) / perRow);
    Image sheet(tile * perRow, tile * rows, {238, 234, 226, 255});
    for (size_t li = 0; li < levels.size(); ++li) {
        // Rows fill from the highest y down: with five levels there are two rows, level 0 gets oy
        // 320 and level 4 gets oy 0.
        int ox = int(li % perRow) * tile, oy = (rows - 1 - int(li / perRow)) * tile;
        DrawTile(sheet, levels[li], levels[li].raster.picture, kAll, ox, oy, tile);
    }
    sheet.WritePng(path);
}

void WriteLevelPreview(const Level& lv, const std::string& path) {
    const int tile = 320;
    Image sheet(tile * 4, tile, {238, 234, 226, 255});
    DrawTile(sheet, lv, lv.raster.picture, 0, 0, 0, tile);
    DrawTile(sheet, lv, OutlinePicture(lv), kOutline, tile, 0, tile);
    DrawTile(sheet, lv, lv.raster.picture, kTufting | kHolders, 2 * tile, 0, tile);
    DrawTile(sheet, lv, PerfectPicture(lv), kCut, 3 * tile, 0, tile);
    sheet.WritePng(path);
}

}  // namespace ContentGen
