/*
 * Loads a written level into a headless engine and measures whether it plays as it should. Tufting
 * and cutting are run frame by frame, while the holders and the outline are examined as loaded.
 * Run calls the four checks in turn, and each adds failures and measures to one report. They share
 * the runtime, reader and registry in Impl, so a check that reaches its end destroys what it
 * loaded before the next one starts. Pictures become grids of texels over the rug's square, and
 * yarn, scissors and outline are compared with those grids.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/tween/TweenComponents.h"
#include "game/core/GameContent.h"
#include "game/core/TuftRules.h"
#include "game/tools/ContentComponents.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"

namespace ContentGen {

namespace {

using Engine::SceneObject;
using Kesto::Tools::PixelsHolder;
using Kesto::Tools::TuftingPath;

// Half the side of the rug's square, so a picture n texels wide has texels of 9 / n units, about
// 0.0176 at 512.
constexpr float kHalf = 4.5f;

// Marks the texels under a yarn piece centred at p whose length runs along `along`.
void Stamp(std::vector<std::uint8_t>& mask, int n, int color, glm::vec2 p, glm::vec2 along, glm::vec2 size) {
    // u runs along the piece and v across it, so size.y is its length and size.x its width;
    // `along` must not be zero. r is half the diagonal, which makes the box below hold the piece
    // at any angle. With texels of 1 unit, p.x = 0 and r = 1 it spans columns 3 to 5.
    glm::vec2 u = glm::normalize(along), v{-u.y, u.x};
    float texel = 2 * kHalf / n, r = 0.5f * glm::length(size);
    int x0 = std::max(0, int((p.x - r + kHalf) / texel)), x1 = std::min(n - 1, int((p.x + r + kHalf) / texel));
    int y0 = std::max(0, int((p.y - r + kHalf) / texel)), y1 = std::min(n - 1, int((p.y + r + kHalf) / texel));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // A texel counts as covered when its centre lies within the piece.
            glm::vec2 q = glm::vec2(-kHalf + texel * (x + 0.5f), -kHalf + texel * (y + 0.5f)) - p;
            if (std::fabs(glm::dot(q, u)) <= size.y * 0.5f && std::fabs(glm::dot(q, v)) <= size.x * 0.5f)
                mask[size_t(y) * n + x] |= std::uint8_t(1u << color);
        }
}

// Silhouette of a level (cut-out picture, alpha at least one half) as texel flags.
struct Silhouette {
    int n = 0;
    std::vector<bool> in;
    std::vector<glm::vec2> edge;  // cloth positions of texels on the silhouette's edge
    bool Inside(glm::vec2 p) const {
        // Floor and not a plain cast, which rounds toward zero: at n = 512, x = -4.51 gives -0.57,
        // which a cast would turn into column 0 and floor turns into -1, outside.
        int x = int(std::floor((p.x + kHalf) / (2 * kHalf) * n)), y = int(std::floor((p.y + kHalf) / (2 * kHalf) * n));
        return x >= 0 && y >= 0 && x < n && y < n && in[size_t(y) * n + x];
    }
    // Distance to the nearest edge texel's centre, without a sign: a point deep inside the rug is
    // as far from the edge as one well off it, so callers ask Inside as well. With no edge texels
    // it stays at 1e9.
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
    // The flags are first taken in picture order and then moved to where each texel lies in the
    // world, so the grid can be asked with world positions.
    std::vector<bool> raw(s.in.size());
    for (int y = 0; y < s.n; ++y)
        for (int x = 0; x < s.n; ++x) raw[size_t(y) * s.n + x] = tex->GetPixel(x, y).a >= 128;
    for (int y = 0; y < s.n; ++y)
        for (int x = 0; x < s.n; ++x) {
            // For a turned frame x is mirrored here and mirrored back by the half turn: column 0
            // of 512 lies at local x 4.4912, turns to -4.4912 and lands in column 0 again. Using
            // texel centres leaves half a texel of room for rounding in the turn.
            glm::vec3 local{turned ? kHalf - texel * (x + 0.5f) : -kHalf + texel * (x + 0.5f), -kHalf + texel * (y + 0.5f), 0.f};
            glm::vec3 world = turn * local;
            int wx = int(std::floor((world.x + kHalf) / texel)), wy = int(std::floor((world.y + kHalf) / texel));
            if (wx < 0 || wy < 0 || wx >= s.n || wy >= s.n) continue;
            s.in[size_t(wy) * s.n + wx] = raw[size_t(y) * s.n + x];
        }
    // An edge texel is inside and has at least one of its four neighbours outside. The outermost
    // rows and columns are left out because they lack a neighbour to look at.
    for (int y = 1; y + 1 < s.n; ++y)
        for (int x = 1; x + 1 < s.n; ++x) {
            size_t i = size_t(y) * s.n + x;
            if (s.in[i] && (!s.in[i - 1] || !s.in[i + 1] || !s.in[i - s.n] || !s.in[i + s.n]))
                s.edge.push_back({-kHalf + texel * (x + 0.5f), -kHalf + texel * (y + 0.5f)});
        }
    return s;
}

}  // namespace

class LevelCheck::Impl {
public:
    // The component types are registered here because Load needs the registry to build objects
    // from templates. The scene's setup function adds nothing, so the checks meet only objects
    // they made themselves.
    explicit Impl(const std::filesystem::path& root)
        : reader(std::make_shared<Engine::ContentReader>(root)), platform(runtime) {
        levels = Kesto::GameContent::ReadLevels(*reader);
        Engine::RegisterTweenComponents(registry);
        Kesto::RegisterContentComponents(registry);
        Kesto::GameContent::ReadTools(*reader, pen, gun);
        runtime.Scenes().Register("LevelCheck", [](Engine::SceneManager&) {});
        runtime.Scenes().LoadNow("LevelCheck");
    }

    // at() throws for an index outside the catalogue, a negative one included, since that becomes
    // a huge size_t.
    const Kesto::MasterData::LevelDetail& Entry(int index) const { return levels->Entries().at(size_t(index)); }
    std::string Folder(int index) const { return Entry(index).FolderName(); }
    int Colors(int index) const { return int(Entry(index).Colors().size()); }

    // Builds the object tree from one of the level's templates, with `file` doubling as the name
    // used in error messages. The caller destroys the returned root when its check is done.
    SceneObject* Load(int index, const std::string& name) {
        std::string file = "Levels/" + Folder(index) + "/" + name + ".json";
        auto tpl = Engine::ObjectTemplate::Parse(reader->ReadJson(file), file);
        SceneObject* root = tpl.Instantiate(runtime.Scenes(), nullptr, registry, reader.get());
        Kesto::CheckColorIndices(*root, Colors(index), file);
        return root;
    }

    void Step() { platform.Frame(); }

    // Colour index per texel of the target picture (nearest yarn colour), -1 outside the rug.
    std::vector<int> Regions(int index, int& n) {
        auto tex = reader->ReadTexture("Levels/" + Folder(index) + "/target.png");
        const auto& colors = Entry(index).Colors();
        n = tex->Width();
        std::vector<int> out(size_t(n) * n, -1);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                glm::u8vec4 p = tex->GetPixel(x, y);
                if (p.a < 128) continue;
                float best = 1e9f;
                for (size_t c = 0; c < colors.size(); ++c) {
                    // The squared distance is enough to find the nearest yarn. Softened texels
                    // between two colours go to the closer one: a grey of 0.4 is 0.48 from black
                    // and 1.08 from white, so it counts as black. On a tie the lower index stays.
                    glm::vec3 d = glm::vec3(p) / 255.f - glm::vec3(colors[c]);
                    float dd = glm::dot(d, d);
                    if (dd < best) { best = dd; out[size_t(y) * n + x] = int(c); }
                }
            }
        return out;
    }

    std::shared_ptr<Engine::ContentReader> reader;
    Engine::Runtime runtime;
    // Members are built in the order they are declared, so the runtime must stand before the
    // platform that is constructed from it.
    Engine::HeadlessPlatform platform;
    Engine::ComponentRegistry registry;
    std::shared_ptr<Kesto::MasterData::LevelDetailMasterData> levels;
    Kesto::Config::PenLikeDraggableConfig pen;
    Kesto::Config::TuftGunConfig gun;
};

LevelCheck::LevelCheck(const std::filesystem::path& contentRoot) : impl_(std::make_unique<Impl>(contentRoot)) {}
LevelCheck::~LevelCheck() = default;

int LevelCheck::LevelCount() const { return int(impl_->levels->Entries().size()); }

LevelCheck::Report LevelCheck::Run(int index) {
    Report report;
    // An index outside the catalogue throws here, outside `guarded`, and so reaches the caller
    // instead of becoming a failure.
    report.folder = impl_->Folder(index);
    // A file the game cannot read fails the check it belongs to and lets the others run.
    auto guarded = [&](const char* check, void (LevelCheck::*run)(int, Report&)) {
        try {
            (this->*run)(index, report);
        } catch (const std::exception& e) {
            report.failures.push_back(fmt::format("{}: {}", check, e.what()));
        }
    };
    guarded("coverage", &LevelCheck::Coverage);
    guarded("cut path", &LevelCheck::CutPath);
    guarded("holder reveal", &LevelCheck::HolderReveal);
    guarded("outline", &LevelCheck::Outline);
    return report;
}

// Moves a bare object along every tufting path, stamps yarn where the gun would punch, adds the
// holder pixels, and then compares the yarn with the target picture texel by texel.
void LevelCheck::Coverage(int index, Report& report) {
    Impl& m = *impl_;
    const std::string folder = m.Folder(index);
    auto fail = [&](const std::string& what) { report.failures.push_back(what); };
    const glm::vec2 piece = Kesto::Tools::kYarnPieceSize * glm::vec2(m.gun.pixelScale.x, m.gun.pixelScale.z);
    int n = 0;
    auto regions = m.Regions(index, n);
    // One bit per colour, so yarns that overlap are both kept: a texel under colours 0 and 2 holds
    // 5. The eight bits have room for colours 0 to 7.
    std::vector<std::uint8_t> yarn(regions.size(), 0);
    SceneObject* paths = m.Load(index, "Tuft_Paths");
    SceneObject* holders = m.Load(index, "Tuft_PixelHolders");
    SceneObject* gunObject = m.runtime.Scenes().CreateObject("Gun");
    m.Step();
    for (TuftingPath* tp : paths->GetComponentsInChildren<TuftingPath>(true)) {
        const std::string name = tp->Object().Name();
        Engine::TweenPath* path = tp->Path();
        if (!path) { fail("coverage: " + name + " has no path"); continue; }
        if (path->GetPathType() != Engine::PathType::Linear) fail("coverage: " + name + " is not a linear path");
        if (path->autoPlay) fail("coverage: " + name + " plays by itself");
        Engine::Transform& t = gunObject->transform;
        t.SetPosition(tp->GetTransform().Position());
        // `previous` is the gun position from which new punches are measured, `prev` the last
        // punch itself. A piece is turned toward the punch before it, so the first punch of a
        // path, having none, should only set `prev`. Both are set anew for each path, so no piece
        // joins two paths.
        glm::vec3 previous = t.Position(), prev{0.f};
        Engine::Tween tween = path->PlayOn(t);
        // Ten minutes at 60 frames a second, a bound that keeps a tween that never ends from
        // hanging the check.
        for (int frame = 0; frame < 60 * 600; ++frame) {
            glm::vec3 now = t.Position();
            auto points = Kesto::Tools::PunchPoints(previous, now, m.gun.paintInterval);
            if (!points.empty()) {
                for (glm::vec3 p : points) {
                    if (Kesto::Tools::HasPunchPoint(prev))
                        Stamp(yarn, n, tp->ColorIndex, {p.x, p.y}, {prev.x - p.x, prev.y - p.y}, piece);
                    prev = p;
                }
                // Moves on only when a punch has fallen, so short steps add up. At Layout's
                // tufting speed of 5 a frame covers about 0.083 units, less than the punch spacing
                // of 0.15; measured frame by frame, no punch would be due.
                previous = now;
            }
            m.Step();
            if (!tween.IsActive()) break;
        }
        if (tween.IsActive()) fail("coverage: " + name + " does not end within ten minutes");
    }
    auto all = holders->GetComponentsInChildren<PixelsHolder>(true);
    for (PixelsHolder* h : all)
        for (YarnPixel* px : h->pixles) {
            glm::vec3 p = px->GetTransform().Position();
            // Holder pixels stand upright: the holder's turn brings local z to world y, so the z
            // scale gives the length along (0, 1).
            Stamp(yarn, n, h->colorIndex, {p.x, p.y}, {0.f, 1.f},
                  Kesto::Tools::kYarnPieceSize * glm::vec2(px->GetTransform().LocalScale().x, px->GetTransform().LocalScale().z));
        }
    for (int c = 0; c < m.Colors(index); ++c) {
        // Both counts are later divided by the colour's own area. With 1000 texels of its own, 950
        // of them under its yarn and 50 texels of that yarn elsewhere, coverage is 0.95 and spill
        // 0.05. Yarn off the rug counts as spill too.
        size_t area = 0, covered = 0, spill = 0;
        for (size_t i = 0; i < regions.size(); ++i) {
            bool mine = (yarn[i] >> c) & 1u;
            if (regions[i] == c) { ++area; covered += mine; }
            else if (mine) ++spill;
        }
        // Leaves before the divisions below, which need an area above zero.
        if (area == 0) {
            fail(fmt::format("coverage: colour {} is nowhere in the picture", c));
            continue;
        }
        float cov = float(covered) / float(area), sp = float(spill) / float(area);
        bool byHolders = std::any_of(all.begin(), all.end(), [&](PixelsHolder* h) { return h->colorIndex == c; });
        // Texels to square cloth units: at 512 a side, 10000 texels are about 3.1.
        float units = float(area) * (2 * kHalf / n) * (2 * kHalf / n);
        bool large = units >= kLargeArea;
        std::string what = fmt::format("colour {} ({}, {:.1f} u2)", c, byHolders ? "holders" : "paths", units);
        report.measures.push_back(fmt::format("{} {}: coverage {:.3f} spill {:.3f}", folder, what, cov, sp));
        // Small areas have limits of their own, because their border is long for their size and
        // the same overhang weighs more.
        float minCov = large ? kMinCoverage : kMinDetailCoverage, maxSpill = large ? kMaxSpill : kMaxDetailSpill;
        if (cov < minCov) fail(fmt::format("coverage: {} is {:.3f} under its own yarn, below {:.2f}", what, cov, minCov));
        if (sp > maxSpill) fail(fmt::format("spill: {} spills {:.3f} of its area outside it, above {:.2f}", what, sp, maxSpill));
    }
    size_t rug = 0, agree = 0;
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i] >= 0) { ++rug; agree += (yarn[i] >> regions[i]) & 1u; }
    // A texel agrees when its own colour is among the yarns there, even if another lies over it
    // too. A picture without any rug gives 0 instead of a division by zero.
    float share = rug ? float(agree) / float(rug) : 0.f;
    report.measures.push_back(fmt::format("{} whole rug: {:.3f} under its own colour", folder, share));
    if (share < kMinRugAgreement)
        fail(fmt::format("coverage: the whole rug is {:.3f} under its own colour, below {:.2f}", share, kMinRugAgreement));
    paths->Destroy();
    holders->Destroy();
    gunObject->Destroy();
    m.Step();
}

void LevelCheck::CutPath(int index, Report& report) {
    Impl& m = *impl_;
    const std::string folder = m.Folder(index);
    auto fail = [&](const std::string& what) { report.failures.push_back("cut path: " + what); };
    // Cutting is done with the frame turned round, so the silhouette is read for the turned frame.
    Silhouette rug = ReadSilhouette(*m.reader, folder, true);
    if (rug.edge.empty()) return fail("the cut-out picture has no edge");
    SceneObject* cut = m.Load(index, "Cutout_Paths");
    auto* path = cut->GetComponent<Engine::TweenPath>();
    if (!path || path->WaypointCount() < 3) {
        cut->Destroy();
        return fail("expected a path of at least 3 waypoints");
    }
    if (path->autoPlay) fail("plays by itself");
    if (path->GetPathType() != Engine::PathType::Linear) fail("is not a linear path");
    m.Step();
    // The cutout step parents the path to its own untransformed object; its own tween moves
    // it from where it stands.
    glm::vec3 start = cut->transform.Position();
    // Inside is asked too because Distance has no sign: the middle of a large rug is also more
    // than 0.5 from its edge.
    if (rug.Inside(start) || rug.Distance(start) <= 0.5f) fail("the scissors do not start off the rug");
    const auto& wp = path->Waypoints();
    if (rug.Distance(wp.front()) > kCutBand) fail("waypoint 1 is not at the rug's edge");
    // The loop closes on waypoint 1, not on the start, which lies off the rug. The comparison is
    // exact.
    if (wp.front() != wp.back()) fail("does not end back at waypoint 1");
    std::vector<int> reports;
    bool paused = false;
    glm::vec3 pausedAt{0.f};
    path->Play();
    Engine::Tween tween = path->GetTween();
    if (!tween.IsActive()) {
        cut->Destroy();
        return fail("does not play");
    }
    // Waypoint 0 is the start, so a path of 40 waypoints reports 0 first and 40 last. Nothing
    // stops the tween here: `paused` marks that waypoint 1 has been reached, and the measuring
    // begins from then on. The approach from off the rug would otherwise count as running away
    // from it.
    tween.OnWaypointChange([&](int w) {
        reports.push_back(w);
        if (w == 1 && !paused) { paused = true; pausedAt = cut->transform.Position(); }
    });
    float maxOut = 0.f;
    int inside = 0;
    glm::vec2 firstInside{0.f};
    std::vector<bool> edgeSeen(rug.edge.size(), false);
    for (int frame = 0; frame < 60 * 120 && tween.IsActive(); ++frame) {
        m.Step();
        glm::vec3 p = cut->transform.Position();
        if (!paused) continue;
        glm::vec2 q{p.x, p.y};
        // Counts each frame spent inside the rug but keeps only the first position, so the message
        // can point to where the cut goes wrong.
        if (rug.Inside(q) && inside++ == 0) firstInside = q;
        maxOut = std::max(maxOut, rug.Distance(q));
        // Marks the edge texels the scissors have passed. The extra 0.1 allows for positions being
        // seen once a frame: at Layout's cutting speed of 3.5 they lie about 0.06 apart.
        for (size_t e = 0; e < rug.edge.size(); ++e)
            if (!edgeSeen[e] && glm::distance(rug.edge[e], q) <= kCutBand + 0.1f) edgeSeen[e] = true;
    }
    float seen = float(std::count(edgeSeen.begin(), edgeSeen.end(), true)) / float(edgeSeen.size());
    report.measures.push_back(fmt::format("{} cut: {} waypoints, {:.1f} s, farthest {:.3f} from the rug, edge followed {:.3f}",
                                          folder, path->WaypointCount(), path->Duration(), maxOut, seen));
    if (tween.IsActive()) fail("does not end within two minutes");
    if (!paused) fail("never reaches waypoint 1");
    else if (rug.Distance({pausedAt.x, pausedAt.y}) > kCutBand) fail("waypoint 1 is not at the rug's edge");
    if (inside) fail(fmt::format("cuts into the rug near ({:.1f}, {:.1f}) on {} frames", firstInside.x, firstInside.y, inside));
    if (maxOut > kCutBand) fail(fmt::format("runs {:.2f} away from the rug, above {:.2f}", maxOut, kCutBand));
    if (seen < kMinEdgeFollowed)
        fail(fmt::format("follows {:.3f} of the rug's edge, below {:.2f} (a notch too narrow to cut round?)", seen, kMinEdgeFollowed));
    if (reports.empty() || reports.front() != 0 || reports.back() != path->WaypointCount())
        fail("does not report every waypoint from the first to the last");
    cut->Destroy();
    m.Step();
}

void LevelCheck::HolderReveal(int index, Report& report) {
    Impl& m = *impl_;
    const std::string folder = m.Folder(index);
    auto fail = [&](const std::string& what) { report.failures.push_back("holder reveal: " + what); };
    const glm::quat cloth = Engine::EulerToQuat({-90.f, 0.f, 0.f});
    const float rowStep = Kesto::Tools::RevealRowStep(index);
    SceneObject* root = m.Load(index, "Tuft_PixelHolders");
    auto holders = root->GetComponentsInChildren<PixelsHolder>(true);
    std::map<int, Engine::MaterialPtr> materials;
    // Filled by the holders first and by the tufting paths further down; a colour still false
    // after both can never be tufted.
    std::vector<bool> colorHeld(size_t(m.Colors(index)), false);
    int glides = 0;
    for (PixelsHolder* h : holders) {
        const std::string name = h->Object().Name();
        auto bad = [&](const std::string& what) { fail(name + " " + what); };
        if (h->colorIndex >= 0 && h->colorIndex < int(colorHeld.size())) colorHeld[size_t(h->colorIndex)] = true;
        // The dot product of two equal turns is 1 or -1, as q and -q are the same rotation, hence
        // the absolute value. The small tolerance takes up rounding.
        if (1.f - std::fabs(glm::dot(h->GetTransform().Rotation(), cloth)) >= 1e-6f) bad("does not stand in the cloth's turn");
        if (h->pixles.size() < 3) { bad(fmt::format("has {} pixels, too few to run the gun over", h->pixles.size())); continue; }
        if (h->pixles.size() != h->Object().ChildCount()) bad("has children that are not its pixels");
        std::vector<float> columnsSeen;
        for (size_t i = 0; i < h->pixles.size(); ++i) {
            YarnPixel* px = h->pixles[i];
            auto badPixel = [&](const std::string& what) { bad(fmt::format("pixel {} {}", i, what)); };
            if (px->Object().Parent() != &h->Object()) badPixel("is not a direct child");
            if (px->Object().ActiveSelf()) badPixel("shows before it is revealed");
            if (px->GetTransform().LocalPosition().y != 0.f) badPixel("stands off the cloth");
            if (!px->Material()) { badPixel("has no material"); continue; }
            if (px->Material()->MainColor() != m.Entry(index).Colors()[size_t(h->colorIndex)]) badPixel("is not its yarn's colour");
            // emplace leaves an existing entry alone, so `it` holds the first material met for
            // this colour, even from an earlier holder, and later pixels must point to that same
            // one.
            auto [it, fresh] = materials.emplace(h->colorIndex, px->Material());
            if (it->second != px->Material()) badPixel("does not share its colour's material");
            float x = px->GetTransform().Position().x;
            if (columnsSeen.empty() || columnsSeen.back() != x) {
                // A new x opens a column and must not have been seen before. With x running 0, 0,
                // 0.33, 0, the third pixel opens a column and the fourth is reported for going
                // back.
                if (std::count(columnsSeen.begin(), columnsSeen.end(), x)) badPixel("goes back to a column already done");
                columnsSeen.push_back(x);
            }
            if (i + 1 >= h->pixles.size()) continue;
            YarnPixel* next = h->pixles[i + 1];
            float nx = next->GetTransform().Position().x;
            float z = px->GetTransform().LocalPosition().z, nz = next->GetTransform().LocalPosition().z;
            // Within a column the next pixel must lie higher, by less than the row step.
            if (nx == x && !(nz > z)) badPixel("is not followed by a higher row");
            if (nx == x && !(nz - z < rowStep)) badPixel(fmt::format("is followed by a gap above the row step {:.1f}", rowStep));
            if (i + 1 < h->pixles.size() - 1) {
                // The gun should glide exactly where the column changes, so a glide within a
                // column and a missing one between columns both fail.
                bool glide = !Kesto::Tools::IsAdjacentPixel(x, z, nx, nz, rowStep);
                if (glide != (nx != x)) badPixel(glide ? "makes the gun glide within a column" : "runs on into the next column");
                glides += glide;
            }
        }
    }
    report.holders = int(holders.size());
    // A colour with neither a tufting path nor a holder could never be tufted: its areas are
    // too small for the holder grid.
    SceneObject* paths = m.Load(index, "Tuft_Paths");
    for (TuftingPath* tp : paths->GetComponentsInChildren<TuftingPath>(true))
        if (tp->ColorIndex >= 0 && tp->ColorIndex < int(colorHeld.size())) colorHeld[size_t(tp->ColorIndex)] = true;
    paths->Destroy();
    for (int c = 0; c < m.Colors(index); ++c)
        if (!colorHeld[size_t(c)]) fail(fmt::format("colour {} has no path and no holder: its areas are too small to reveal", c));
    report.measures.push_back(fmt::format("{} holders: {}, glides {}, row step {:.1f}", folder, holders.size(), glides, rowStep));
    root->Destroy();
    m.Step();
}

void LevelCheck::Outline(int index, Report& report) {
    Impl& m = *impl_;
    const std::string folder = m.Folder(index);
    auto fail = [&](const std::string& what) { report.failures.push_back("outline: " + what); };
    // The outline is drawn before the frame is turned, so the silhouette is read unturned here.
    Silhouette rug = ReadSilhouette(*m.reader, folder, false);
    SceneObject* root = m.Load(index, "Draw_Paths");
    auto paths = root->GetComponentsInChildren<Engine::TweenPath>(true);
    if (paths.empty()) fail("there is nothing to draw");
    for (Engine::TweenPath* p : paths) {
        const std::string name = p->Object().Name();
        // Starts at the object's position and then follows the waypoints, so the first segment
        // counts as well. The outline is closed when the last waypoint equals this position
        // exactly.
        glm::vec3 at = p->GetTransform().Position();
        if (p->Waypoints().empty() || p->Waypoints().back() != at) fail(name + " is not closed");
        float length = 0.f, off = 0.f;
        std::vector<float> segments;
        for (glm::vec3 w : p->Waypoints()) {
            if (w.z != 0.f) fail(name + " leaves the cloth");
            off = std::max(off, rug.Distance({w.x, w.y}));
            segments.push_back(glm::distance(at, w));
            length += segments.back();
            at = w;
        }
        // Without waypoints there is no median to take.
        if (segments.empty()) continue;
        if (off > 0.08f) fail(fmt::format("{} runs {:.2f} off the rug's edge", name, off));
        // Evenly spaced along the edge: chords only shorten where the edge turns sharply.
        std::vector<float> sorted = segments;
        std::sort(sorted.begin(), sorted.end());
        // The median stands for the normal step. At 0.35 no step may exceed 0.3675, and at least
        // nine in ten must reach 0.28; the rest may be shorter where the edge turns.
        float median = sorted[sorted.size() / 2];
        if (sorted.back() > 1.05f * median) fail(name + " has a step much longer than the others");
        size_t even = size_t(std::count_if(segments.begin(), segments.end(), [&](float v) { return v >= 0.8f * median; }));
        if (float(even) / float(segments.size()) < 0.9f) fail(name + " is not evenly spaced");
        // The average speed over the whole outline: 10.5 units in 3.5 seconds is 3, inside the
        // range.
        float speed = length / p->Duration();
        if (speed <= 1.5f || speed >= 5.f) fail(fmt::format("{} is drawn at {:.2f} units a second, outside 1.5..5", name, speed));
    }
    root->Destroy();
    m.Step();
}

}  // namespace ContentGen
