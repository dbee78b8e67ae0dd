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
#include "engine/assets/AssetLoader.h"
#include "game/Game.h"
#include "support/MutantRun.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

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
        if (i < 2) {
            EXPECT_LE(d.Colors().size(), 2u) << "early levels stay simple";
        }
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

// Silhouette of a level (cut-out picture, alpha at least one half) as texel flags.
struct Silhouette {
    int n = 0;
    std::vector<bool> in;
    std::vector<glm::vec2> edge;  // cloth positions of texels on the silhouette's edge
    bool Inside(glm::vec2 p) const {
        int x = int(std::floor((p.x + kHalf) / (2 * kHalf) * n)), y = int(std::floor((p.y + kHalf) / (2 * kHalf) * n));
        return x >= 0 && y >= 0 && x < n && y < n && in[size_t(y) * n + x];
    }
    float Distance(glm::vec2 p) const {
        float best = 1e9f;
        for (auto e : edge) best = std::min(best, glm::distance(e, p));
        return best;
    }
};

Silhouette ReadSilhouette(Engine::ContentReader& reader, const std::string& folder, bool turned) {
    auto tex = reader.ReadTexture("Levels/" + folder + "/cutout.png");
    Silhouette s;
    s.n = tex->Width();
    s.in.assign(size_t(s.n) * s.n, false);
    float texel = 2 * kHalf / s.n;
    // The rug surface lies on the frame's back, mirrored in the frame's own space so the
    // camera sees it unmirrored once the frame has turned to (0, 180, 0).
    glm::quat turn = Engine::EulerToQuat({0.f, turned ? 180.f : 0.f, 0.f});
    std::vector<bool> raw(s.in.size());
    for (int y = 0; y < s.n; ++y)
        for (int x = 0; x < s.n; ++x) raw[size_t(y) * s.n + x] = tex->GetPixel(x, y).a >= 128;
    for (int y = 0; y < s.n; ++y)
        for (int x = 0; x < s.n; ++x) {
            glm::vec3 local{turned ? kHalf - texel * (x + 0.5f) : -kHalf + texel * (x + 0.5f), -kHalf + texel * (y + 0.5f), 0.f};
            glm::vec3 world = turn * local;
            int wx = int(std::floor((world.x + kHalf) / texel)), wy = int(std::floor((world.y + kHalf) / texel));
            if (wx < 0 || wy < 0 || wx >= s.n || wy >= s.n) continue;
            s.in[size_t(wy) * s.n + wx] = raw[size_t(y) * s.n + x];
        }
    for (int y = 1; y + 1 < s.n; ++y)
        for (int x = 1; x + 1 < s.n; ++x) {
            size_t i = size_t(y) * s.n + x;
            if (s.in[i] && (!s.in[i - 1] || !s.in[i + 1] || !s.in[i - s.n] || !s.in[i + s.n]))
                s.edge.push_back({-kHalf + texel * (x + 0.5f), -kHalf + texel * (y + 0.5f)});
        }
    return s;
}

// The scissors: played through the real path tween from the start, they pause at waypoint 1
// on the edge of the turned rug, then run all the way round just outside it and end there.
TEST_F(LevelContent, CutPathRunsJustOutsideTheTurnedRug) {
    for (const auto& lv : levels_) {
        SCOPED_TRACE(lv.folder);
        Silhouette rug = ReadSilhouette(*reader_, lv.folder, true);
        ASSERT_FALSE(rug.edge.empty());
        SceneObject* cut = Load(lv, "Cutout_Paths");
        auto* path = cut->GetComponent<Engine::TweenPath>();
        ASSERT_NE(path, nullptr);
        EXPECT_FALSE(path->autoPlay);
        EXPECT_EQ(path->GetPathType(), Engine::PathType::Linear);
        ASSERT_GE(path->WaypointCount(), 3);
        harness_.Step();
        // The cutout step parents the path to its own untransformed object; its own tween
        // moves it from where it stands.
        glm::vec3 start = cut->transform.Position();
        EXPECT_FALSE(rug.Inside(start));
        EXPECT_GT(rug.Distance(start), 0.5f) << "starts off the rug";
        const auto& wp = path->Waypoints();
        EXPECT_LE(rug.Distance(wp.front()), kCutBand) << "waypoint 1 is at the rug's edge";
        EXPECT_EQ(wp.front(), wp.back()) << "ends back at waypoint 1";
        std::vector<int> reports;
        bool paused = false;
        glm::vec3 pausedAt{0.f};
        path->Play();
        Engine::Tween tween = path->GetTween();
        ASSERT_TRUE(tween.IsActive());
        tween.OnWaypointChange([&](int index) {
            reports.push_back(index);
            if (index == 1 && !paused) { paused = true; pausedAt = cut->transform.Position(); }
        });
        float maxOut = 0.f;
        std::vector<bool> edgeSeen(rug.edge.size(), false);
        for (int frame = 0; frame < 60 * 120 && tween.IsActive(); ++frame) {
            harness_.Step();
            glm::vec3 p = cut->transform.Position();
            if (!paused) continue;
            glm::vec2 q{p.x, p.y};
            EXPECT_FALSE(rug.Inside(q)) << "cuts into the rug at frame " << frame;
            float d = rug.Distance(q);
            maxOut = std::max(maxOut, d);
            for (size_t e = 0; e < rug.edge.size(); ++e)
                if (!edgeSeen[e] && glm::distance(rug.edge[e], q) <= kCutBand + 0.1f) edgeSeen[e] = true;
        }
        EXPECT_TRUE(paused);
        EXPECT_LE(rug.Distance({pausedAt.x, pausedAt.y}), kCutBand);
        EXPECT_LE(maxOut, kCutBand);
        // All the way round; only the bottoms of narrow notches may be cut across.
        float seen = float(std::count(edgeSeen.begin(), edgeSeen.end(), true)) / float(edgeSeen.size());
        EXPECT_GE(seen, 0.95f) << "goes all the way round";
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), 0);
        EXPECT_EQ(reports.back(), path->WaypointCount());
        std::printf("  %s cut: %d waypoints, %.1f s, farthest %.3f from the rug, edge followed %.3f\n", lv.folder.c_str(),
                    path->WaypointCount(), path->Duration(), maxOut, seen);
        cut->Destroy();
        harness_.Step();
    }
}

// Holders stand in the cloth's turn; their pixels are direct children, one exact x per
// column, rows ascending in local z below the row step, each colour on one shared material.
// Run through the reveal's adjacency rule, the gun glides exactly where a column changes.
TEST_F(LevelContent, HolderRevealGlidesOnlyBetweenColumns) {
    const glm::quat cloth = Engine::EulerToQuat({-90.f, 0.f, 0.f});
    int revealLevels = 0;
    for (const auto& lv : levels_) {
        SCOPED_TRACE(lv.folder);
        const float rowStep = Kesto::Tools::RevealRowStep(lv.index);
        SceneObject* root = Load(lv, "Tuft_PixelHolders");
        auto holders = root->GetComponentsInChildren<PixelsHolder>(true);
        std::map<int, Engine::MaterialPtr> materials;
        int glides = 0;
        for (PixelsHolder* h : holders) {
            SCOPED_TRACE(h->Object().Name());
            EXPECT_LT(1.f - std::fabs(glm::dot(h->GetTransform().Rotation(), cloth)), 1e-6f);
            ASSERT_GE(h->pixles.size(), 3u);
            EXPECT_EQ(h->pixles.size(), h->Object().ChildCount()) << "pixels are direct children";
            std::vector<float> columnsSeen;
            for (size_t i = 0; i < h->pixles.size(); ++i) {
                YarnPixel* px = h->pixles[i];
                EXPECT_EQ(px->Object().Parent(), &h->Object());
                EXPECT_FALSE(px->Object().ActiveSelf()) << "hidden until revealed";
                EXPECT_EQ(px->GetTransform().LocalPosition().y, 0.f);
                ASSERT_NE(px->Material(), nullptr);
                EXPECT_EQ(px->Material()->MainColor(), lv.colors[size_t(h->colorIndex)]);
                auto [it, fresh] = materials.emplace(h->colorIndex, px->Material());
                EXPECT_EQ(it->second, px->Material()) << "one shared material per colour";
                float x = px->GetTransform().Position().x;
                if (columnsSeen.empty() || columnsSeen.back() != x) {
                    EXPECT_EQ(std::count(columnsSeen.begin(), columnsSeen.end(), x), 0) << "a column comes back";
                    columnsSeen.push_back(x);
                }
                if (i + 1 >= h->pixles.size()) continue;
                YarnPixel* next = h->pixles[i + 1];
                float nx = next->GetTransform().Position().x;
                float z = px->GetTransform().LocalPosition().z, nz = next->GetTransform().LocalPosition().z;
                if (nx == x) {
                    EXPECT_GT(nz, z) << "rows ascend";
                    EXPECT_LT(nz - z, rowStep) << "row spacing below the row step";
                }
                if (i + 1 < h->pixles.size() - 1) {
                    bool glide = !Kesto::Tools::IsAdjacentPixel(x, z, nx, nz, rowStep);
                    EXPECT_EQ(glide, nx != x) << "pixel " << i;
                    glides += glide;
                }
            }
        }
        if (!holders.empty()) {
            auto levelsCat = Kesto::GameContent::ReadLevels(*reader_);
            if (!levelsCat->Entries()[size_t(lv.index)].SkipPixelsHolders()) ++revealLevels;
        }
        std::printf("  %s holders: %zu, glides %d, row step %.1f\n", lv.folder.c_str(), holders.size(), glides, rowStep);
        root->Destroy();
        harness_.Step();
    }
    EXPECT_GE(revealLevels, 4);
}

// The outline: closed contours of the silhouette on the cloth, at one z, each path object
// standing at its start, evenly spaced points, drawn at a comfortable speed.
TEST_F(LevelContent, OutlineFollowsTheRugEdge) {
    for (const auto& lv : levels_) {
        SCOPED_TRACE(lv.folder);
        Silhouette rug = ReadSilhouette(*reader_, lv.folder, false);
        SceneObject* root = Load(lv, "Draw_Paths");
        auto paths = root->GetComponentsInChildren<Engine::TweenPath>(true);
        ASSERT_FALSE(paths.empty());
        for (Engine::TweenPath* p : paths) {
            glm::vec3 at = p->GetTransform().Position();
            EXPECT_EQ(p->Waypoints().back(), at) << "closed";
            float length = 0.f;
            std::vector<float> segments;
            for (glm::vec3 w : p->Waypoints()) {
                EXPECT_EQ(w.z, 0.f);
                EXPECT_LE(rug.Distance({w.x, w.y}), 0.08f);
                segments.push_back(glm::distance(at, w));
                length += segments.back();
                at = w;
            }
            // Evenly spaced along the edge: chords only shorten where the edge turns sharply.
            std::vector<float> sorted = segments;
            std::sort(sorted.begin(), sorted.end());
            float median = sorted[sorted.size() / 2];
            EXPECT_LE(sorted.back(), 1.05f * median);
            size_t even = size_t(std::count_if(segments.begin(), segments.end(), [&](float v) { return v >= 0.8f * median; }));
            EXPECT_GE(float(even) / float(segments.size()), 0.9f) << "evenly spaced";
            float speed = length / p->Duration();
            EXPECT_GT(speed, 1.5f);
            EXPECT_LT(speed, 5.f);
        }
        root->Destroy();
        harness_.Step();
    }
}

}  // namespace

// The level manager's way of reading a level template (load, build, check the colour
// indices) takes 1,000 damaged copies of the shipped ones: each is built or refused with a
// ContentError naming the file, never a crash, a hang or another exception.
TEST(LevelTemplateHostileInput, MutatedTemplatesAreBuiltOrRefusedCleanly) {
    Testing::TempDir content;
    Testing::CopyShippedContent(content.Path());
    Testing::SceneHarness h;
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    Kesto::Game::RegisterComponents(loader.Registry());
    loader.SetContent(std::make_shared<Engine::ContentReader>(content.Path()));
    Engine::SceneObject* holder = nullptr;
    h.Build("Hostile", [&](Engine::SceneManager& s) {
        holder = s.CreateObject("Holder");
        holder->SetActive(false);
    });
    const int colors = static_cast<int>(Kesto::GameContent::ReadLevels(loader.Content())->Entries()[0].Colors().size());
    for (const char* name : {"Draw_Paths", "Tuft_Paths", "Cutout_Paths"}) {
        const std::string file = std::string("Levels/L01/") + name + ".json";
        Testing::Mutator mutator(Testing::FileText(content.Path() / file), Testing::Mutator::Kind::Text);
        Testing::RunMutants(std::string("level template ") + name, mutator, 1000 / 3 + (name[0] == 'D'), [&](const std::string& m) {
            Testing::WriteText(content.Path() / file, m);
            loader.ClearCache();
            try {
                auto tpl = loader.TemplateNow(file);
                Engine::SceneObject* root = tpl->Instantiate(h.Scenes(), holder, loader.Registry(), &loader.Content());
                Kesto::CheckColorIndices(*root, colors, file);
                root->Destroy();
                return true;
            } catch (const Engine::ContentError& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
                return false;
            }
        });
        h.Step();
    }
}
