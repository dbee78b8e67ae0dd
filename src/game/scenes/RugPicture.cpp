#include "game/scenes/RugPicture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/PngEncoder.h"
#include "engine/render/DetailMaps.h"
#include "game/core/SceneLight.h"

namespace Kesto {

namespace {

// Proportions of the picture, as fractions of its side.
constexpr float kMargin = 0.09f;          // background round the rug
constexpr float kRim = 0.022f;            // the tufted back standing out round the cut
constexpr float kShadowBlur = 0.045f;
constexpr float kShadowX = 0.016f, kShadowY = -0.026f;   // down and to the right
constexpr float kShadowStrength = 0.34f;
constexpr float kEdgeShade = 0.006f;      // the pile curls down just inside the cut
constexpr int kMaxCells = 256;            // across the shape's grid

float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A grid of values sampled bilinearly between cell centres, clamped at the border.
struct Grid {
    int w = 0, h = 0;
    std::vector<float> v;
    float At(float x, float y) const {
        x = std::clamp(x, 0.f, float(w - 1));
        y = std::clamp(y, 0.f, float(h - 1));
        // Grids are never narrower than two cells: the shape has a border of cells round it.
        const int x0 = std::min(int(x), w - 2), y0 = std::min(int(y), h - 2);
        const int x1 = x0 + 1, y1 = y0 + 1;
        const float fx = x - x0, fy = y - y0;
        const float a = v[size_t(y0) * w + x0], b = v[size_t(y0) * w + x1];
        const float c = v[size_t(y1) * w + x0], d = v[size_t(y1) * w + x1];
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }
};

// Distance, in cells, from each cell to the nearest seed cell: seeds, then two chamfer
// passes (down the grid, then back up), each a stage of its own.
constexpr float kSide = 1.f, kDiagonal = 1.41421356f;

void Seed(Grid& g, const std::vector<std::uint8_t>& seed) {
    g.v.assign(size_t(g.w) * g.h, 1e9f);
    for (size_t i = 0; i < g.v.size(); ++i)
        if (seed[i]) g.v[i] = 0.f;
}

void ForwardPass(Grid& g) {
    const int w = g.w, h = g.h;
    auto at = [&](int x, int y) -> float& { return g.v[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& d = at(x, y);
            if (x > 0) d = std::min(d, at(x - 1, y) + kSide);
            if (y > 0) {
                d = std::min(d, at(x, y - 1) + kSide);
                if (x > 0) d = std::min(d, at(x - 1, y - 1) + kDiagonal);
                if (x + 1 < w) d = std::min(d, at(x + 1, y - 1) + kDiagonal);
            }
        }
}

void BackwardPass(Grid& g) {
    const int w = g.w, h = g.h;
    auto at = [&](int x, int y) -> float& { return g.v[size_t(y) * w + x]; };
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& d = at(x, y);
            if (x + 1 < w) d = std::min(d, at(x + 1, y) + kSide);
            if (y + 1 < h) {
                d = std::min(d, at(x, y + 1) + kSide);
                if (x + 1 < w) d = std::min(d, at(x + 1, y + 1) + kDiagonal);
                if (x > 0) d = std::min(d, at(x - 1, y + 1) + kDiagonal);
            }
        }
}

// Bilinear RGBA between texel centres, premultiplied (so see-through texels lend no colour).
glm::vec4 SamplePremultiplied(const Engine::Texture& t, const std::vector<std::uint8_t>& px, float u, float v) {
    const float x = std::clamp(u * t.Width() - 0.5f, 0.f, float(t.Width() - 1));
    const float y = std::clamp(v * t.Height() - 0.5f, 0.f, float(t.Height() - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, t.Width() - 1), y1 = std::min(y0 + 1, t.Height() - 1);
    const float fx = x - x0, fy = y - y0;
    auto texel = [&](int tx, int ty) {
        const std::uint8_t* p = &px[(size_t(ty) * t.Width() + tx) * 4];
        const float a = p[3] / 255.f;
        return glm::vec4(p[0] * a, p[1] * a, p[2] * a, a);
    };
    const glm::vec4 bottom = glm::mix(texel(x0, y0), texel(x1, y0), fx);
    const glm::vec4 top = glm::mix(texel(x0, y1), texel(x1, y1), fx);
    return glm::mix(bottom, top, fy);
}

float SampleAlpha(const Engine::Texture& t, const std::vector<std::uint8_t>& px, float u, float v) {
    return SamplePremultiplied(t, px, u, v).a;
}

}  // namespace

// Everything a row of the picture is made from, worked out once.
struct RugPicture::Plan {
    Engine::TexturePtr picture, cut, result;
    // Copies of the pictures' pixels: the content reader may give a picture's memory back
    // between frames, and decoding it again each slice would cost more than the slice.
    std::vector<std::uint8_t> picturePx, cutPx;
    bool ownCut = false;
    glm::vec4 tint{1.f};
    int size = 0;
    float s = 0.f, margin = 0.f, side = 0.f, rim = 0.f;
    float scaleU = 1.f, scaleV = 1.f;
    float gridW = 0.f, gridH = 0.f, cell = 0.f, solid = 0.f;
    int pad = 0, step = 1;
    Grid outside, inside;
    std::vector<float> bump, twist;
    int stage = 0;   // of the preparation, before the rows

    static constexpr int kStages = 7;
    void Prepare();   // the next stage

    float ToU(float px) const { return ((px - margin) / side - 0.5f) * scaleU + 0.5f; }
    float ToV(float py) const { return ((py - margin) / side - 0.5f) * scaleV + 0.5f; }
    void Row(int y);
};

RugPicture::RugPicture(const MasterData::LevelDetail& level, int size) {
    const Engine::MaterialPtr& rug = level.RugMaterial();
    Engine::TexturePtr picture = rug ? rug->MainTexture() : nullptr;
    if (!picture || picture->Empty()) picture = level.AlbedoTexture();
    if (!picture || picture->Empty() || size < 16) return;
    plan_ = std::make_unique<Plan>();
    Plan& p = *plan_;
    p.picture = picture;
    // The rug material's cut: its cut-out map where it has one, else the picture's own alpha.
    p.cut = rug ? rug->GetTexture("_CutoutMap") : nullptr;
    if (!p.cut || p.cut->Empty()) p.cut = picture;
    p.ownCut = p.cut != picture;
    p.tint = rug ? rug->MainColor() : glm::vec4(1.f);
    p.size = size;
    p.s = float(size);
    p.margin = std::round(p.s * kMargin);
    p.side = p.s - 2.f * p.margin;   // the rug's square, in pixels
    p.rim = p.s * kRim;

    // A picture that is not square fits the square by its longer side, centred.
    const int pw = picture->Width(), ph = picture->Height();
    p.scaleU = float(std::max(pw, ph)) / float(pw);
    p.scaleV = float(std::max(pw, ph)) / float(ph);
    // The rug's shape on a grid over the cut (a few pixels a cell), with room round it for the
    // rim and the shadow: distances outside the shape give both, distances inside the curl at
    // the cut. The edge itself comes from the cut's own texels, sampled per pixel.
    const int cw = p.cut->Width(), ch = p.cut->Height();
    const int step = std::max(1, (std::max(cw, ch) + kMaxCells - 1) / kMaxCells);   // texels a cell
    p.gridW = float(cw) / step;
    p.gridH = float(ch) / step;
    p.cell = p.side / (p.scaleU * p.gridW);   // pixels a cell
    p.pad = int(std::ceil((p.margin + p.rim) / p.cell)) + 2;
    p.outside.w = p.inside.w = int(std::ceil(p.gridW)) + 2 * p.pad;
    p.outside.h = p.inside.h = int(std::ceil(p.gridH)) + 2 * p.pad;
    p.step = step;
    // Cells this deep inside the shape are rug through and through: nothing below shows.
    p.solid = 2.f + p.s * kEdgeShade / p.cell;
}

// Each stage takes about as long as a few rows: each picture's pixels (decoded if they were
// not), the shape's grid, each distance pass, the patterns and the new picture's pixels.
void RugPicture::Plan::Prepare() {
    switch (stage++) {
        case 0: picturePx = picture->Pixels(); break;
        case 1: {
            if (ownCut) cutPx = cut->Pixels();
            const std::vector<std::uint8_t>& shape = ownCut ? cutPx : picturePx;
            const int cw = cut->Width(), ch = cut->Height();
            std::vector<std::uint8_t> in(size_t(outside.w) * outside.h, 0), out(in.size(), 1);
            for (int y = 0; y < int(std::ceil(gridH)); ++y)
                for (int x = 0; x < int(std::ceil(gridW)); ++x) {
                    const int tx = std::min(cw - 1, int((x + 0.5f) * step)), ty = std::min(ch - 1, int((y + 0.5f) * step));
                    const size_t g = size_t(y + pad) * outside.w + (x + pad);
                    in[g] = shape[(size_t(ty) * cw + tx) * 4 + 3] >= 128;
                    out[g] = !in[g];
                }
            Seed(outside, in);
            Seed(inside, out);
            break;
        }
        case 2: ForwardPass(outside); break;
        case 3: BackwardPass(outside); break;
        case 4: ForwardPass(inside); break;
        case 5: BackwardPass(inside); break;
        default: {
            // Repeating patterns of the rim's yarn, one table per axis. The picture is square,
            // so one table serves both axes.
            bump.resize(size);
            twist.resize(size_t(size) * 2);
            for (int i = 0; i < size; ++i) bump[i] = std::sin(i * (6.2831853f / (rim * 0.7f)));
            for (int i = 0; i < size * 2; ++i) twist[i] = 0.93f + 0.07f * std::sin(i * (6.2831853f / 7.f));
            result = std::make_shared<Engine::Texture>("RugPicture", size, size);
            break;
        }
    }
}

RugPicture::RugPicture(RugPicture&&) noexcept = default;
RugPicture& RugPicture::operator=(RugPicture&&) noexcept = default;
RugPicture::~RugPicture() = default;

void RugPicture::Plan::Row(int y) {
    std::vector<std::uint8_t>& dst = result->MutablePixels();
    const glm::vec3 top = glm::vec3(kBackgroundTop), bottom = glm::vec3(kBackgroundBottom);
    const glm::vec3 yarn = glm::vec3(kBackYarn);
    const glm::vec3 shadowTint{0.58f, 0.66f, 0.64f};
    // The scene's light as the rug, facing the viewer, meets it: x right, y up, z out of it.
    const glm::vec3 travel = SceneLight::Direction();
    const glm::vec3 toLight{-travel.x, -travel.y, travel.z};
    const float py = y + 0.5f;
    const float vy = py / s;
    const float v = ToV(py), gy = v * gridH + pad - 0.5f;
    const float sy = ToV(py - s * kShadowY) * gridH + pad - 0.5f;
    const glm::vec3 row = glm::mix(bottom, top, vy);
    std::uint8_t* o = &dst[size_t(y) * size * 4];
    for (int x = 0; x < size; ++x, o += 4) {
        const float px = x + 0.5f;
        // The rug's uv (v up, as the pictures keep their rows) and its grid cell.
        const float u = ToU(px);
        const float gx = u * gridW + pad - 0.5f;
        const float depth = inside.At(gx, gy);   // cells inside the shape
        glm::vec3 c(0.f);
        if (depth < solid) {
            // Background: lighter at the top, a glow behind the rug.
            const float dx = px / s - 0.5f, dy = vy - 0.5f;
            c = row + glm::vec3(10.f) * std::max(0.f, 1.f - 4.f * (dx * dx + dy * dy));
            const float sx = ToU(px - s * kShadowX) * gridW + pad - 0.5f;
            const float shadowBeyond = std::max(0.f, outside.At(sx, sy) - 0.5f) * cell;
            const float shadow = kShadowStrength * (1.f - Smooth(-rim * 0.5f, s * kShadowBlur, shadowBeyond - rim));
            c = glm::mix(c, c * shadowTint, shadow);
            const float beyond = std::max(0.f, outside.At(gx, gy) - 0.5f) * cell;   // pixels outside the shape
            if (beyond < rim + 1.f) {
                const float cover = std::clamp(rim - beyond + 0.5f, 0.f, 1.f);
                const float round = 1.f - 0.16f * (beyond / rim) * (beyond / rim);
                const float loops = 0.93f + 0.07f * bump[x] * bump[y];
                c = glm::mix(c, yarn * twist[size_t(x + y)] * loops * round, cover);
            }
        }
        if (u > -0.01f && u < 1.01f && v > -0.01f && v < 1.01f) {
            const glm::vec4 p = SamplePremultiplied(*picture, picturePx, u, v);
            const float cover = Smooth(0.3f, 0.7f, ownCut ? SampleAlpha(*cut, cutPx, u, v) : p.a);
            if (cover > 0.f) {
                const glm::vec3 albedo = p.a > 0.004f ? glm::vec3(p) / p.a : glm::vec3(p);
                const float curl = 1.f - 0.14f * (1.f - Smooth(0.f, s * kEdgeShade, (depth - 0.5f) * cell));
                // The pile shaved all over, lit as the rug shader lights it.
                const Engine::DetailMaps::PileSample pile = Engine::DetailMaps::PileAt({u, v}, 1.f);
                const float shadow = 1.f + (pile.shadow - 1.f) * Engine::DetailMaps::kShavedFibreShadow;
                const glm::vec3 light = SceneLight::kAmbient + SceneLight::kColor * std::max(0.f, glm::dot(pile.normal, toLight));
                c = glm::mix(c, albedo * glm::vec3(tint) * shadow * light * curl, cover);
            }
        }
        for (int k = 0; k < 3; ++k) o[k] = std::uint8_t(std::min(255.f, std::max(0.f, c[k]) + 0.5f));
        o[3] = 255;
    }
}

bool RugPicture::Step(int rows) {
    if (!plan_) return true;
    if (plan_->stage < Plan::kStages) {
        plan_->Prepare();
        return false;
    }
    for (; rows > 0 && row_ < plan_->size; --rows) plan_->Row(row_++);
    return Done();
}

bool RugPicture::Done() const { return !plan_ || row_ >= plan_->size; }

Engine::TexturePtr RugPicture::Picture() const { return plan_ && Done() ? plan_->result : nullptr; }

Engine::TexturePtr RugPicture::Compose(const MasterData::LevelDetail& level, int size) {
    RugPicture picture(level, size);
    while (!picture.Step(size)) {
    }
    return picture.Picture();
}

std::vector<std::uint8_t> RugPicture::Png(const MasterData::LevelDetail& level, int size) {
    const Engine::TexturePtr picture = Compose(level, size);
    if (!picture) return {};
    return Engine::PngEncoder::Encode(*picture, Engine::PngEncoder::Channels::Rgb);
}

std::string RugPicture::FileName(const MasterData::LevelDetail& level, const Engine::LocalDateTime* when) {
    std::string name = "kesto-rug-" + (level.FolderName().empty() ? std::string("rug") : level.FolderName());
    if (when)
        name += fmt::format("-{:04}{:02}{:02}-{:02}{:02}{:02}", when->year, when->month, when->day, when->hour,
                            when->minute, when->second);
    return name + ".png";
}

}  // namespace Kesto
