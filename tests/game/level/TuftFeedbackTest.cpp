#include <gtest/gtest.h>

#include <set>

#include "engine/audio/SoundManager.h"
#include "engine/fx/Haptics.h"
#include "engine/paint/Projector.h"
#include "game/level/TuftFixture.h"
#include "game/tools/TuftingPath.h"
#include "game/tools/YarnPixel.h"

using namespace Kesto;
using Testing::TuftLevel;

// What the tuft step shows and plays for a player: the yarn in its colour, the aim in the
// colour of the yarn, the taps on the selector, the gun's way to a holder.
namespace {

std::vector<TuftLevel::Path> SideBySide(const std::vector<int>& colors) {
    std::vector<TuftLevel::Path> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        const float y = -3.f + 0.6f * static_cast<float>(i);
        out.push_back({{-1.5f, y, 0.f}, {{1.5f, y, 0.f}}, 0.4f, colors[i]});
    }
    return out;
}

// A column of holder pixels at local x, 0.18 apart.
std::vector<glm::vec3> HolderColumn(int n, float x) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({x, 0.f, 0.18f * static_cast<float>(i)});
    return out;
}

int ShownPixels(const Tools::PixelsHolder& holder) {
    int n = 0;
    for (auto* p : holder.pixles) n += p->Object().ActiveSelf();
    return n;
}

// Holds the frame until the gun has finished path `index` and waits at the next one.
bool HoldThroughPath(TuftLevel& t, int index) {
    const bool ok = t.HoldUntil([&] { return t.gun->PathIndex() == index + 1; });
    t.h.Release();
    t.h.Step();
    return ok;
}

TEST(TuftFeedbackTest, EachPathLaysYarnInItsOwnColourAndTheAimTakesIt) {
    TuftLevel t(3);
    t.Write(SideBySide({2, 0, 1}));
    ASSERT_TRUE(t.Reach());
    const auto& colors = t.Level()->LevelDetail().Colors();
    const std::string param = t.gun->Config()->ColorParameterName();
    std::set<int> seen;
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(path);
        const int color = t.gun->Paths()[static_cast<size_t>(path)]->Object().GetComponent<Tools::TuftingPath>()->ColorIndex;
        EXPECT_EQ(t.gun->aim->color, colors[static_cast<size_t>(color)]) << "the aim shows the yarn taken up";
        ASSERT_TRUE(t.TapHighlighted());
        t.h.StepSeconds(t.selector->animLength + 0.05);
        ASSERT_TRUE(HoldThroughPath(t, path));
        // The pieces of this path are the ones whose row is the path's.
        const float y = t.gun->Paths()[static_cast<size_t>(path)]->Object().transform.Position().y;
        int pieces = 0;
        for (YarnPixel* p : t.h.Scenes().FindComponents<YarnPixel>()) {
            if (std::abs(p->GetTransform().Position().y - y) > 0.05f || !p->Material()) continue;
            ++pieces;
            EXPECT_EQ(p->Material()->GetColor(param), colors[static_cast<size_t>(color)]);
        }
        EXPECT_GT(pieces, 3);
        seen.insert(color);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(TuftFeedbackTest, TheRightYarnPicksWhileThePanelStillRisesWithItsSoundAndTick) {
    TuftLevel t(3);
    t.Write(SideBySide({1}));
    t.Boot();
    t.h.Step(2);
    t.h.Press(TuftLevel::kFree);
    t.h.Step();
    t.h.Release();
    // The first frame the panel shows, halfway up or not, its yarn takes a tap.
    ASSERT_TRUE(t.h.StepUntil([&] { return t.step->Object().ActiveSelf() && t.selector->PrevIndex() == 1; }, 240));
    t.h.Step(3);
    ASSERT_LT(t.selector->scrollView->AnchoredPosition().y, t.selector->targetY) << "still sliding in";
    auto* right = t.selector->YarnButtons()[1];
    auto* backend = Engine::SoundManager::Of(t.h.Runtime()).NullBackend();
    auto clicks = [&] {
        return std::count_if(backend->Calls().begin(), backend->Calls().end(),
                             [](const auto& c) { return c.op == "start" && c.clip.find("buttonSfx") != std::string::npos; });
    };
    auto ticks = [&] {
        const auto& played = Engine::Haptics::Of(t.h.Runtime()).Played();
        return std::count(played.begin(), played.end(), std::string("RigidImpact"));
    };
    const auto clicksBefore = clicks();
    const auto ticksBefore = ticks();
    Testing::Tap(t.h, right->Object());
    EXPECT_FALSE(t.selector->guardImage->RaycastTarget()) << "picked: the panel goes";
    EXPECT_FALSE(right->IsInteractable());
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(ticks(), ticksBefore + 1);
    t.h.StepSeconds(t.selector->animLength + 0.05);
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 0.f);
}

TEST(TuftFeedbackTest, AnotherYarnShakesItsHeadAndTheRightOneBeckons) {
    TuftLevel t(3);
    t.Write(SideBySide({2}));
    ASSERT_TRUE(t.Reach());
    t.h.StepSeconds(t.selector->animLength + 0.05);
    auto* wrong = t.selector->YarnButtons()[0];
    auto* right = t.selector->YarnButtons()[2];
    t.h.Press(Testing::ScreenCenter(wrong->Object()));
    t.h.Step();
    t.h.Release();
    // Over the next frames the wrong one swings from side to side and the right one swells.
    float swing = 0.f, swell = 0.f;
    for (int i = 0; i < 12; ++i) {
        t.h.Step();
        swing = std::max(swing, std::abs(wrong->GetTransform().LocalPosition().x));
        swell = std::max(swell, right->GetTransform().LocalScale().x - 1.f);
    }
    EXPECT_GT(swing, 5.f);
    EXPECT_GT(swell, 0.05f);
    t.h.StepSeconds(1.0);
    EXPECT_EQ(wrong->GetTransform().LocalPosition().x, 0.f) << "back in its place";
    EXPECT_FLOAT_EQ(right->GetTransform().LocalScale().x, 1.f);
    EXPECT_TRUE(t.selector->guardImage->RaycastTarget()) << "nothing was picked";
    EXPECT_TRUE(right->IsInteractable());
    // A tap beside the panel points at the right one as well.
    Testing::TapAt(t.h, TuftLevel::kFree);
    swell = 0.f;
    for (int i = 0; i < 12; ++i) {
        t.h.Step();
        swell = std::max(swell, right->GetTransform().LocalScale().x - 1.f);
    }
    EXPECT_GT(swell, 0.05f);
    ASSERT_TRUE(t.TapHighlighted());   // and it still picks
    EXPECT_FALSE(t.selector->guardImage->RaycastTarget());
}

TEST(TuftFeedbackTest, ANewColourWhileThePanelSlidesAwayBringsItBackForGood) {
    TuftLevel t(3);
    t.Write(SideBySide({0, 1}));
    ASSERT_TRUE(t.Reach());
    t.selector->animLength = 2.f;   // slides long enough for the first path to end within one
    ASSERT_TRUE(t.TapHighlighted());
    const double tapped = t.h.Runtime().Time();
    ASSERT_TRUE(t.HoldUntil([&] { return t.selector->PrevIndex() == 1; }, 60 * 2));
    t.h.Release();
    ASSERT_LT(t.h.Runtime().Time() - tapped, 2.0) << "the first slide-out is not over yet";
    t.h.StepSeconds(2.5);
    EXPECT_EQ(t.selector->scrollView->AnchoredPosition().y, t.selector->targetY);
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 1.f);
    EXPECT_TRUE(t.selector->guardImage->RaycastTarget());
}

// No paths, two holders of two colours: the gun goes to the second holder once the first is done.
struct TwoHolders {
    TwoHolders() {
        t.Write({}, {{0, HolderColumn(6, -1.f)}, {1, HolderColumn(6, 1.5f)}});
    }
    Tools::PixelsHolder& Holder(size_t i) { return *t.gun->PixelsHolders()[i]; }
    // Picks the first yarn and holds through the first holder; the selector asks for the second.
    bool ThroughFirst() {
        if (!t.Reach() || !t.TapHighlighted()) return false;
        t.h.Press(TuftLevel::kFree);
        return t.h.StepUntil([&] { return t.selector->PrevIndex() == 1; }, 60 * 5);
    }
    TuftLevel t{2};
};

TEST(TuftFeedbackTest, TheGunGlidesToTheNextHolderInHalfASecondEasingOut) {
    TwoHolders r;
    ASSERT_TRUE(r.ThroughFirst());   // the glide began this frame and took its first step
    const glm::vec3 from = r.Holder(0).pixles.back()->GetTransform().Position();
    const glm::vec3 to = r.Holder(1).pixles.front()->GetTransform().Position();
    auto share = [&] { return glm::distance(from, r.t.gun->GetTransform().Position()) / glm::distance(from, to); };
    // Out-cubic over 30 frames; the frame that began it was its first.
    auto outCubic = [](int frames) { return 1.f - std::pow(1.f - static_cast<float>(frames) / 30.f, 3.f); };
    int elapsed = 1;
    for (int at : {6, 15, 24}) {
        r.t.h.Step(at - elapsed);
        elapsed = at;
        EXPECT_NEAR(share(), outCubic(at), 0.01f) << at << " frames in";
    }
    r.t.h.Step(30 - elapsed);
    EXPECT_NEAR(share(), 1.f, 1e-4f);
}

TEST(TuftFeedbackTest, TheTapOnTheYarnDoesNotStartTheNextHolder) {
    TwoHolders r;
    ASSERT_TRUE(r.ThroughFirst());
    r.t.h.StepSeconds(1.0);   // arrived at the second holder, still holding: the guard is up
    r.t.h.Release();
    r.t.h.Step();
    ASSERT_TRUE(r.t.TapHighlighted());
    r.t.h.Step(10);
    EXPECT_EQ(ShownPixels(r.Holder(1)), 0) << "the finger on the button was over the UI";
    EXPECT_FALSE(r.t.gun->IsTouching());
    r.t.h.Press(TuftLevel::kFree);
    EXPECT_TRUE(r.t.h.StepUntil([&] { return ShownPixels(r.Holder(1)) > 0; }, 30));
}

}  // namespace
