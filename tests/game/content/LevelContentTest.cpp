// Geometry checks on every shipped level, run on the committed content through the real
// asset layer, the real path tweens and the gun's own punch and reveal rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenComponents.h"
#include "game/core/GameContent.h"
#include "game/tools/ContentComponents.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/TuftRules.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"
#include "support/SceneHarness.h"

namespace {

using Engine::SceneObject;
using Kesto::Tools::PixelsHolder;
using Kesto::Tools::TuftingPath;

// Thresholds for the punched yarn against the picture's colour areas. A yarn piece is 0.33
// wide, so thin or small areas (details) cannot be matched as closely as large ones.
constexpr float kLargeArea = 5.f;          // square world units
constexpr float kMinCoverage = 0.86f;      // share of a large area under its own yarn
constexpr float kMaxSpill = 0.22f;         // yarn of a colour outside its area, relative to the area
constexpr float kMinDetailCoverage = 0.65f;
constexpr float kMaxDetailSpill = 0.45f;
constexpr float kMinRugAgreement = 0.9f;   // share of the whole rug under yarn of its own colour
constexpr float kCutBand = 0.3f;        // the cut line stays within this distance outside the rug

constexpr float kHalf = 4.5f;

struct LevelInfo {
    int index;
    std::string folder;
    std::vector<glm::vec4> colors;
};

class LevelContent : public ::testing::Test {
protected:
    void SetUp() override {
        reader_ = std::make_shared<Engine::ContentReader>(KESTO_SOURCE_CONTENT);
        auto levels = Kesto::GameContent::ReadLevels(*reader_);
        for (size_t i = 0; i < levels->Entries().size(); ++i) {
            const auto& d = levels->Entries()[i];
            levels_.push_back({int(i), d.FolderName(), std::vector<glm::vec4>(d.Colors().begin(), d.Colors().end())});
        }
        Engine::RegisterTweenComponents(registry_);
        Kesto::RegisterContentComponents(registry_);
        harness_.Build("Content", [](Engine::SceneManager&) {});
    }

    SceneObject* Load(const LevelInfo& lv, const std::string& name) {
        std::string file = "Levels/" + lv.folder + "/" + name + ".json";
        auto tpl = Engine::ObjectTemplate::Parse(reader_->ReadJson(file), file);
        SceneObject* root = tpl.Instantiate(harness_.Scenes(), nullptr, registry_, reader_.get());
        Kesto::CheckColorIndices(*root, int(lv.colors.size()), file);
        return root;
    }

    // Colour index per texel of the target picture (nearest yarn colour), -1 outside the rug.
    std::vector<int> Regions(const LevelInfo& lv, int& n) {
        auto tex = reader_->ReadTexture("Levels/" + lv.folder + "/target.png");
        n = tex->Width();
        std::vector<int> out(size_t(n) * n, -1);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                glm::u8vec4 p = tex->GetPixel(x, y);
                if (p.a < 128) continue;
                float best = 1e9f;
                for (size_t c = 0; c < lv.colors.size(); ++c) {
                    glm::vec3 d = glm::vec3(p) / 255.f - glm::vec3(lv.colors[c]);
                    float dd = glm::dot(d, d);
                    if (dd < best) { best = dd; out[size_t(y) * n + x] = int(c); }
                }
            }
        return out;
    }

    std::shared_ptr<Engine::ContentReader> reader_;
    Engine::ComponentRegistry registry_;
    Testing::SceneHarness harness_;
    std::vector<LevelInfo> levels_;
};

// Marks the texels under a yarn piece centred at p whose length runs along `along`.
void Stamp(std::vector<std::uint8_t>& mask, int n, int color, glm::vec2 p, glm::vec2 along, glm::vec2 size) {
    glm::vec2 u = glm::normalize(along), v{-u.y, u.x};
    float texel = 2 * kHalf / n, r = 0.5f * glm::length(size);
    int x0 = std::max(0, int((p.x - r + kHalf) / texel)), x1 = std::min(n - 1, int((p.x + r + kHalf) / texel));
    int y0 = std::max(0, int((p.y - r + kHalf) / texel)), y1 = std::min(n - 1, int((p.y + r + kHalf) / texel));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 q = glm::vec2(-kHalf + texel * (x + 0.5f), -kHalf + texel * (y + 0.5f)) - p;
            if (std::fabs(glm::dot(q, u)) <= size.y * 0.5f && std::fabs(glm::dot(q, v)) <= size.x * 0.5f)
                mask[size_t(y) * n + x] |= std::uint8_t(1u << color);
        }
}

TEST_F(LevelContent, ShipsTwelveLevelsWithRevealsLate) {
    ASSERT_GE(levels_.size(), 12u);
    auto levels = Kesto::GameContent::ReadLevels(*reader_);
    int revealsLate = 0;
    size_t maxColors = 0;
    for (size_t i = 0; i < levels->Entries().size(); ++i) {
        const auto& d = levels->Entries()[i];
        if (!d.SkipPixelsHolders() && i >= 6) ++revealsLate;
        maxColors = std::max(maxColors, d.Colors().size());
        if (i < 2) EXPECT_LE(d.Colors().size(), 2u) << "early levels stay simple";
    }
    EXPECT_GE(revealsLate, 2);
    EXPECT_EQ(maxColors, 6u);
}

// Punching at 60 frames a second along each tufting path, as the gun does, covers each colour
// area of the picture and spills little outside it; holder pixels cover the holder colours.
TEST_F(LevelContent, TuftingCoversEveryColourArea) {
    Kesto::Config::TuftGunConfig gun, unused;
    Kesto::Config::PenLikeDraggableConfig pen;
    Kesto::GameContent::ReadTools(*reader_, pen, gun);
    const glm::vec2 piece = Kesto::Tools::kYarnPieceSize * glm::vec2(gun.pixelScale.x, gun.pixelScale.z);
    for (const auto& lv : levels_) {
        SCOPED_TRACE(lv.folder);
        int n = 0;
        auto regions = Regions(lv, n);
        std::vector<std::uint8_t> yarn(regions.size(), 0);
        SceneObject* paths = Load(lv, "Tuft_Paths");
        SceneObject* holders = Load(lv, "Tuft_PixelHolders");
        SceneObject* gunObject = harness_.Scenes().CreateObject("Gun");
        harness_.Step();
        for (TuftingPath* tp : paths->GetComponentsInChildren<TuftingPath>(true)) {
            Engine::TweenPath* path = tp->Path();
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->GetPathType(), Engine::PathType::Linear);
            EXPECT_FALSE(path->autoPlay);
            Engine::Transform& t = gunObject->transform;
            t.SetPosition(tp->GetTransform().Position());
            glm::vec3 previous = t.Position(), prev{0.f};
            Engine::Tween tween = path->PlayOn(t);
            for (int frame = 0; frame < 60 * 600; ++frame) {
                glm::vec3 now = t.Position();
                auto points = Kesto::Tools::PunchPoints(previous, now, gun.paintInterval);
                if (!points.empty()) {
                    for (glm::vec3 p : points) {
                        if (Kesto::Tools::HasPunchPoint(prev))
                            Stamp(yarn, n, tp->ColorIndex, {p.x, p.y}, {prev.x - p.x, prev.y - p.y}, piece);
                        prev = p;
                    }
                    previous = now;
                }
                harness_.Step();
                if (!tween.IsActive()) break;
            }
            EXPECT_FALSE(tween.IsActive());
        }
        for (PixelsHolder* h : holders->GetComponentsInChildren<PixelsHolder>(true))
            for (YarnPixel* px : h->pixles) {
                glm::vec3 p = px->GetTransform().Position();
                Stamp(yarn, n, h->colorIndex, {p.x, p.y}, {0.f, 1.f},
                      Kesto::Tools::kYarnPieceSize * glm::vec2(px->GetTransform().LocalScale().x, px->GetTransform().LocalScale().z));
            }
        for (int c = 0; c < int(lv.colors.size()); ++c) {
            size_t area = 0, covered = 0, spill = 0;
            for (size_t i = 0; i < regions.size(); ++i) {
                bool mine = (yarn[i] >> c) & 1u;
                if (regions[i] == c) { ++area; covered += mine; }
                else if (mine) ++spill;
            }
            ASSERT_GT(area, 0u) << "colour " << c;
            float cov = float(covered) / float(area), sp = float(spill) / float(area);
            auto all = holders->GetComponentsInChildren<PixelsHolder>(true);
            bool byHolders = std::any_of(all.begin(), all.end(), [&](PixelsHolder* h) { return h->colorIndex == c; });
            float units = float(area) * (2 * kHalf / n) * (2 * kHalf / n);
            bool large = units >= kLargeArea;
            std::printf("  %s colour %d (%s, %.1f u2): coverage %.3f spill %.3f\n", lv.folder.c_str(), c,
                        byHolders ? "holders" : "paths", units, cov, sp);
            EXPECT_GE(cov, large ? kMinCoverage : kMinDetailCoverage) << "colour " << c;
            EXPECT_LE(sp, large ? kMaxSpill : kMaxDetailSpill) << "colour " << c;
        }
        size_t rug = 0, agree = 0;
        for (size_t i = 0; i < regions.size(); ++i)
            if (regions[i] >= 0) { ++rug; agree += (yarn[i] >> regions[i]) & 1u; }
        std::printf("  %s whole rug: %.3f under its own colour\n", lv.folder.c_str(), float(agree) / float(rug));
        EXPECT_GE(float(agree) / float(rug), kMinRugAgreement);
        paths->Destroy();
        holders->Destroy();
        gunObject->Destroy();
        harness_.Step();
    }
}

}  // namespace
