#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "engine/input/Touch.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/level/TuftFixture.h"
#include "game/tools/YarnPixel.h"

using namespace Kesto;
using Testing::TuftLevel;

namespace {

// A column of pixels at local x, rows from z0 `step` apart.
std::vector<glm::vec3> Column(int n, float x = 0.f, float z0 = 0.f, float step = 0.18f) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({x, 0.f, z0 + step * static_cast<float>(i)});
    return out;
}

int Shown(const Tools::PixelsHolder& holder) {
    int n = 0;
    for (auto* p : holder.pixles) n += p->Object().ActiveSelf();
    return n;
}

// No paths: the gun goes straight to the holders. Reaches the first holder's selector.
struct Reveal {
    explicit Reveal(const std::vector<TuftLevel::Holder>& holders, int level = 0, int levels = 1) : t(2, levels) {
        t.Write({}, holders, level);
        if (level > 0) {
            PlayerData data = PlayerData::Load();
            data.Level = level;
            data.MaxLevelUnlocked = level + 1;
            data.Save(false);
        }
    }
    bool Start() { return t.Reach() && t.TapHighlighted(); }
    Tools::PixelsHolder& Holder(size_t i) { return *t.gun->PixelsHolders()[i]; }
    // Holds until holder i is done; counts the frames of its run and those with the gun raised.
    struct Run {
        int frames = 0, raised = 0;
        bool done = false;
    };
    Run HoldThrough(size_t i) {
        Run run;
        t.h.Press(TuftLevel::kFree);
        if (!t.h.StepUntil([&] { return Shown(Holder(i)) > 0; }, 120)) return run;
        const int count = static_cast<int>(Holder(i).pixles.size());
        while (Shown(Holder(i)) < count && run.frames < 600) {
            t.h.Step();
            ++run.frames;
            run.raised += !t.gun->IsTouching() && Shown(Holder(i)) < count;
        }
        run.done = Shown(Holder(i)) == count;
        return run;
    }
    TuftLevel t;
};

TEST(TuftGunRevealTest, TheGunGlidesOnlyToPixelsThatAreNotNextInTheColumn) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> pixels;
        int level;    // levels from the seventh on (reward condition above 5) allow row steps of 0.4
        bool glides;
    };
    std::vector<glm::vec3> gap = Column(3);
    for (const glm::vec3& p : Column(3, 0.f, 0.36f + 0.3f)) gap.push_back(p);
    std::vector<glm::vec3> newColumn = Column(3);
    for (const glm::vec3& p : Column(3, 0.33f)) newColumn.push_back(p);
    std::vector<glm::vec3> lastInNewColumn = Column(5);
    lastInNewColumn.push_back({0.33f, 0.f, 0.f});
    const Case cases[] = {
        {"rows 0.18 apart", Column(8), 0, false},
        {"a gap of 0.3 at row step 0.2", gap, 0, true},
        {"a gap of 0.3 at row step 0.4", gap, 6, false},
        {"a new column", newColumn, 0, true},
        {"only the last pixel in a new column", lastInNewColumn, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reveal r({{0, c.pixels}}, c.level, 7);
        ASSERT_TRUE(r.Start());
        const Reveal::Run run = r.HoldThrough(0);
        ASSERT_TRUE(run.done);
        const int count = static_cast<int>(c.pixels.size());
        if (c.glides) {
            EXPECT_GE(run.raised, 29);   // raised for the 0.5 s glide
            EXPECT_GE(run.frames, count - 1 + 30);
        } else {
            EXPECT_EQ(run.raised, 0);
            EXPECT_EQ(run.frames, count - 1);   // one pixel a frame after the first
        }
    }
}

TEST(TuftGunRevealTest, FortyPixelsHeldThroughTakeAtLeastThirtyNineSteps) {
    Reveal r({{0, Column(40)}});
    ASSERT_TRUE(r.Start());
    const Reveal::Run run = r.HoldThrough(0);
    ASSERT_TRUE(run.done);
    EXPECT_GE(run.frames / 60.0, 39 * 0.016 - 1e-9);
    EXPECT_FLOAT_EQ(r.t.Hud()->StepProgressBar()->Percentage(), 1.f);
}

TEST(TuftGunRevealTest, LiftingStopsTheRunAndTouchingAnywhereGoesOnWithTheNextPixel) {
    Reveal r({{0, Column(20)}});
    ASSERT_TRUE(r.Start());
    r.t.h.Press(TuftLevel::kFree);
    ASSERT_TRUE(r.t.h.StepUntil([&] { return Shown(r.Holder(0)) >= 6; }, 120));
    r.t.h.Release();
    r.t.h.Step(2);
    const int stopped = Shown(r.Holder(0));
    EXPECT_LE(stopped, 8);
    EXPECT_FALSE(r.t.gun->IsTouching());
    EXPECT_FALSE(r.t.gun->IsPunching());
    const std::string sound = GameDirector::Instance()->SeAndBgm()->TuftingSfx().playOptions.id;
    auto& sounds = Engine::SoundManager::Of(r.t.h.Runtime());
    if (!sound.empty()) EXPECT_FALSE(sounds.IsPlaying(sound));
    r.t.h.StepSeconds(1.0);
    EXPECT_EQ(Shown(r.Holder(0)), stopped);
    // Over the selector's panel counts too: the break ends on any touch.
    r.t.h.Press({540.f, 300.f});
    r.t.h.Step(3);
    EXPECT_TRUE(r.t.gun->IsTouching());
    EXPECT_GT(Shown(r.Holder(0)), stopped);
    // In reveal order: every shown pixel comes before every hidden one.
    const auto& pixels = r.Holder(0).pixles;
    const int shown = Shown(r.Holder(0));
    for (int i = 0; i < static_cast<int>(pixels.size()); ++i) EXPECT_EQ(pixels[i]->Object().ActiveSelf(), i < shown) << i;
}

TEST(TuftGunRevealTest, TheLastPixelIsShownWhateverTheFingerDoes) {
    Reveal r({{0, Column(6)}, {0, Column(6, 1.f)}});
    ASSERT_TRUE(r.Start());
    r.t.h.Press(TuftLevel::kFree);
    ASSERT_TRUE(r.t.h.StepUntil([&] { return r.t.gun->PixelIndex() == 5; }, 120));
    r.t.h.Release();
    r.t.h.Step(3);
    EXPECT_EQ(Shown(r.Holder(0)), 6);
    EXPECT_EQ(r.t.gun->PixelsHolderIndex(), 1);   // on its way to the next holder
}

TEST(TuftGunRevealTest, ATouchDuringAGlideGoesOnWithTheSameRun) {
    std::vector<glm::vec3> pixels = Column(4);
    for (const glm::vec3& p : Column(12, 0.33f)) pixels.push_back(p);
    Reveal r({{0, pixels}});
    ASSERT_TRUE(r.Start());
    r.t.h.Press(TuftLevel::kFree);
    ASSERT_TRUE(r.t.h.StepUntil([&] { return r.t.gun->PixelIndex() == 3 && !r.t.gun->IsTouching(); }, 120));
    // Lift and touch again while the gun glides to the next column.
    r.t.h.Step(5);
    r.t.h.Release();
    r.t.h.Step(5);
    r.t.h.Press(TuftLevel::kFree);
    int last = Shown(r.Holder(0));
    for (int frame = 0; frame < 120 && last < static_cast<int>(pixels.size()); ++frame) {
        r.t.h.Step();
        const int now = Shown(r.Holder(0));
        ASSERT_LE(now - last, 1) << "two runs at once at frame " << frame;
        last = now;
    }
    EXPECT_EQ(last, static_cast<int>(pixels.size()));
}

TEST(TuftGunRevealTest, ASmallHolderLetsGoOfTheFingerWhenItEnds) {
    // The first holder is too short to reach its own let-go; a lift on the way to the second
    // must not leave a second run behind.
    Reveal r({{0, Column(2)}, {0, Column(12, 1.f)}});
    ASSERT_TRUE(r.Start());
    r.t.h.Press(TuftLevel::kFree);
    ASSERT_TRUE(r.t.h.StepUntil([&] { return r.t.gun->PixelsHolderIndex() == 1; }, 120));
    r.t.h.Release();
    r.t.h.StepSeconds(1.0);
    EXPECT_EQ(Shown(r.Holder(1)), 0);
    r.t.h.Press(TuftLevel::kFree);
    int last = 0;
    for (int frame = 0; frame < 120 && last < 12; ++frame) {
        r.t.h.Step();
        const int now = Shown(r.Holder(1));
        ASSERT_LE(now - last, 1) << "two runs at once at frame " << frame;
        last = now;
    }
    EXPECT_EQ(last, 12);
}

TEST(TuftGunRevealTest, AHolderOfAnotherColourWaitsForItsYarn) {
    Reveal r({{0, Column(4)}, {1, Column(4, 1.f)}});
    ASSERT_TRUE(r.Start());
    ASSERT_TRUE(r.HoldThrough(0).done);
    ASSERT_TRUE(r.t.h.StepUntil([&] { return r.t.selector->PrevIndex() == 1; }, 60));
    EXPECT_EQ(r.t.Cameras()->CurrentCamName(), "focus_vcam");   // the reveal keeps the close-up
    r.t.h.StepSeconds(1.5);   // still holding: the guard is up
    EXPECT_EQ(Shown(r.Holder(1)), 0);
    r.t.h.Release();
    ASSERT_TRUE(r.t.TapHighlighted());
    EXPECT_TRUE(r.HoldThrough(1).done);
}

}  // namespace

namespace {

TEST(TuftGunRevealTest, ACleanUpInTheMiddleOfARunEndsIt) {
    std::vector<glm::vec3> pixels = Column(4);
    for (const glm::vec3& p : Column(8, 0.33f)) pixels.push_back(p);
    for (int stopAt : {2, 3}) {   // inside a step's wait, inside a glide's wait
        SCOPED_TRACE(stopAt);
        Reveal r({{0, pixels}});
        ASSERT_TRUE(r.Start());
        r.t.h.Press(TuftLevel::kFree);
        ASSERT_TRUE(r.t.h.StepUntil([&] { return r.t.gun->PixelIndex() == stopAt; }, 120));
        Tools::PixelsHolder& holder = r.Holder(0);
        const int shown = Shown(holder);
        r.t.step->CleanUp();
        r.t.h.StepSeconds(1.0);
        EXPECT_EQ(Shown(holder), shown);
        EXPECT_TRUE(r.t.step->Object().ActiveSelf());   // no finish after the clean-up
    }
}

}  // namespace
