/*
 * Plays the scene shown after a finished level and checks what it does to the record and what the
 * player sees. On arrival the scene reports the completion, advances the record in one write and
 * picks a tool reward; the leave button appears after a delay and leads to the hub, directly or
 * through the claim popup and an advert. Most tests therefore write a record, boot, wait for the
 * button and tap it. The tests at the end measure geometry once the camera has settled: the tufted
 * back behind the rug and the easel on the screen.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>
#include <stb_image_write.h>

#include "engine/camera/Camera.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Publisher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/scenes/PerfectRugHolder.h"
#include "game/scenes/PopupForClaimItem.h"
#include "game/scenes/ResultSceneManager.h"
#include "game/ui/hud/CameraMan.h"
#include "game/tools/YarnPixel.h"
#include "game/scenes/SceneFixture.h"
#include "game/scenes/ScreenLayout.h"

using namespace Kesto;
using nlohmann::json;

namespace {

// Makes one catalogue entry. A condition of type "LEVEL" is the level at which the reward falls
// due.
json Reward(const char* type, int condition, const char* conditionType = "LEVEL") {
    return {{"type", type}, {"conditionType", conditionType}, {"condition", condition}};
}

class ResultSceneTest : public ::testing::Test {
protected:
    Testing::SceneFixture f;
    ResultSceneManager* Manager() { return ResultSceneManager::Instance(); }
    PlayerData Stored() { return PlayerData::Load(); }
    // Waits out the leave button's delay and taps it.
    void Leave() {
        ASSERT_TRUE(f.h.StepUntil([&] { return f.Find("LeaveButtonHolder")->ActiveInHierarchy(); }, 200));
        f.Tap("LeaveButton");
    }
    std::string Text(const char* name) { return f.Find(name)->GetComponent<Engine::TextLabel>()->Text(); }
};

TEST_F(ResultSceneTest, TheRecordAdvancesInOneWriteAfterTheCompletionIsReported) {
    struct Case {
        int level, max, customer;
        // In the first row level 4 becomes 5, the highest unlocked level goes from 5 to 6, and
        // customer 5, the last of six, wraps to 0. In the second, level 9 wraps to 0 while the
        // highest stays at 10, the number of levels.
        int wantLevel, wantMax, wantCustomer;
    };
    // Ten levels: an ordinary level, and the last one wrapping to the first.
    const Case cases[] = {{4, 5, 5, 5, 6, 0}, {9, 10, 2, 0, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Testing::SceneFixture g;
        g.Rewards({Reward("GUN", 0)});   // nothing near: no reward is granted
        g.Record(c.level, c.max, c.customer);
        int writes = 0;
        bool armed = false;
        // Adds 1 for a write only while armed is true; the comma makes the hook return true in
        // either case.
        g.h.Runtime().Service<Engine::SaveStore>().SetBeforeReplaceHook([&] { return writes += armed, true; });
        Kesto::Game::BootOrThrow(g.h.Runtime(), {g.content.Path(), "ResultScene"});
        // Stops as soon as the scene is current. The write counter is armed and the analytics
        // cleared only then, so saves and events from the boot are left out and the single step
        // below holds just the scene's own work.
        ASSERT_TRUE(g.h.StepUntil([&] { return g.h.Scenes().CurrentName() == "ResultScene"; }, 10));
        auto& analytics = Engine::Analytics::Of(g.h.Runtime());
        analytics.ClearRecord();
        armed = true;
        g.h.Step();
        EXPECT_EQ(writes, 1);

        PlayerData after = PlayerData::Load();
        EXPECT_EQ(after.Level, c.wantLevel);
        EXPECT_EQ(after.MaxLevelUnlocked, c.wantMax);
        EXPECT_EQ(after.CustomerIndex, c.wantCustomer);
        ASSERT_GE(analytics.Sent().size(), 2u);
        EXPECT_EQ(analytics.Sent()[0].name, "mission_complete");
        EXPECT_EQ(analytics.Sent()[0].params.at(0).first, "datetime");
        EXPECT_EQ(analytics.Sent()[0].params.at(1).first, "timezone");
        EXPECT_EQ(analytics.Sent()[1].name, "level_complete");
        // The event carries the level just played, counted from 0. In the second row that is 9,
        // although the record already stands at 0.
        EXPECT_EQ(std::get<int>(analytics.Sent()[1].params.at(0).second), c.level);

        // The customer of the level just played, and its rug.
        auto customers = g.Find("Customers")->Children();
        ASSERT_EQ(customers.size(), 6u);
        // Compared with the customer from before the advance: the first row still shows customer 5
        // while the record has moved on to 0.
        for (size_t i = 0; i < customers.size(); ++i) EXPECT_EQ(customers[i]->ActiveSelf(), int(i) == c.customer);
        auto* holder = g.Find("PerfectRug")->GetComponent<PerfectRugHolder>();
        const auto& detail = GameDirector::Instance()->LevelDetails()[size_t(c.level)];
        // The finished rug shows cut, on a copy: the catalogue's material stays uncut for the next round.
        ASSERT_NE(holder->SurfaceInstance(), nullptr);
        EXPECT_EQ(holder->surface->GetMaterial(), holder->SurfaceInstance());
        EXPECT_EQ(holder->SurfaceInstance()->Name(), detail.RugMaterial()->Name() + "_Instance");
        EXPECT_EQ(holder->SurfaceInstance()->GetFloat("_GrassCut"), 1.f);
        EXPECT_EQ(detail.RugMaterial()->GetFloat("_GrassCut", 0.f), 0.f);
        // Its pile as the shaver left it, like the level's perfect cut-out.
        EXPECT_EQ(holder->SurfaceInstance()->GetFloat("_Shaved", 0.f), 1.f);
        EXPECT_EQ(detail.RugMaterial()->GetFloat("_Shaved", 0.f), 0.f);
        ASSERT_NE(holder->BackgroundInstance(), nullptr);
        EXPECT_EQ(holder->BackgroundInstance()->Name(), "RugBackground_Instance");
        // The background is a copy too, and it carries the picture of the level just played.
        EXPECT_EQ(holder->BackgroundInstance()->Textures().at("_BaseMap"), detail.AlbedoTexture());
        EXPECT_GT(g.Find("TuftedBack")->ChildCount(), 0u);
        // The hook holds references to writes and armed, which are destroyed before g because they
        // were declared after it. Clearing it keeps a late save from reaching them.
        g.h.Runtime().Service<Engine::SaveStore>().SetBeforeReplaceHook(nullptr);
    }
}

TEST_F(ResultSceneTest, TheNearestToolRewardIsGrantedAnnouncedOrLeftOut) {
    // The entry is a position in the row's reward list. Level is the one just played, so distances
    // count from the level after it.
    struct Case {
        const char* name;
        std::vector<json> rewards;
        int level, max;                 // before the scene
        std::vector<Inventory> owned;
        int entry;                      // chosen catalogue entry, -1: none
        const char* title;              // nullptr: straight to the hub
        bool granted;
    };
    // Level 4 becomes 5, so a gun at 5 is due and granted at once. From level 3 a gun at 5 is two
    // away and is announced, while from level 5 one at 8 is three away and is left out. At equal
    // distance the first in the list wins. Rewards already passed, such as those at 0, are not
    // offered, and neither are tables, art or a gun that costs gold.
    const Case cases[] = {
        {"due now", {Reward("SCISSORS", 0), Reward("GUN", 0), Reward("GUN", 5), Reward("SHAVER", 7)}, 4, 5, {}, 2,
         "NEW ITEM", true},
        {"two away", {Reward("GUN", 5), Reward("SHAVER", 7)}, 2, 3, {}, 0, "NEXT REWARD", false},
        {"one away", {Reward("GUN", 5)}, 3, 4, {}, 0, "NEXT REWARD", false},
        {"equal distances", {Reward("SHAVER", 6), Reward("GUN", 6)}, 4, 5, {}, 0, "NEXT REWARD", false},
        {"table and art never show", {Reward("TABLE", 5), Reward("ART", 6), Reward("GUN", 6, "GOLD")}, 4, 5, {}, -1,
         nullptr, false},
        {"three away", {Reward("GUN", 8)}, 4, 5, {}, -1, nullptr, false},
        {"owned already", {Reward("GUN", 0), Reward("GUN", 5)}, 4, 5, {Inventory::Create(1, "GUN", "LEVEL")}, 1,
         "NEW ITEM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SceneFixture g;
        g.Rewards(c.rewards);
        g.Record(c.level, c.max, 0, c.owned);
        g.Boot("ResultScene");
        auto* manager = ResultSceneManager::Instance();
        ASSERT_NE(manager, nullptr);
        // No chosen reward is a null pointer, shown here as -1 so that one comparison covers both
        // outcomes.
        EXPECT_EQ(manager->Reward() ? manager->Reward()->entry : -1, c.entry);
        PlayerData data = PlayerData::Load();
        int guns = 0;
        // Index counts within a type: the gun due at level 5 is the second gun in its list, hence
        // index 1, whatever its entry number. In the last row the player owns it beforehand, and
        // the count must still be 1.
        for (const auto& e : data.Inventories) guns += e.Type == "GUN" && e.Index == 1;
        if (c.granted) {
            EXPECT_EQ(guns, 1);   // never twice
            EXPECT_EQ(Badges::GetBadges(), std::vector<std::string>{"GUN"});
        } else {
            EXPECT_TRUE(Badges::GetBadges().empty());
        }
        auto& publisher = Engine::Publisher::Of(g.h.Runtime());
        // Read before leaving, so only the adverts asked for from here on are compared.
        const int adverts = publisher.InterstitialRequests();
        ASSERT_TRUE(g.h.StepUntil([&] { return g.Find("LeaveButtonHolder")->ActiveInHierarchy(); }, 200));
        g.Tap("LeaveButton");
        if (!c.title) {
            // With nothing to announce, the tap goes to the hub without a popup and without an
            // advert.
            g.h.Step();
            EXPECT_EQ(g.h.Scenes().CurrentName(), "OrderScene");
            EXPECT_EQ(publisher.InterstitialRequests(), adverts);
            continue;
        }
        EXPECT_EQ(g.h.Scenes().CurrentName(), "ResultScene");
        // Gives the popup time to open before its title is read and its close button tapped.
        g.h.StepSeconds(0.6);
        EXPECT_EQ(g.Find("ClaimPopup")->GetComponent<PopupForClaimItem>()->titleLabel->Text(), c.title);
        // The close button plays an advert, then the hub.
        g.Tap("CloseButton");
        // The advert is requested by the tap itself; the change of scene follows within two
        // frames.
        EXPECT_EQ(publisher.InterstitialRequests(), adverts + 1);
        g.h.Step(2);
        EXPECT_EQ(g.h.Scenes().CurrentName(), "OrderScene");
    }
}

TEST_F(ResultSceneTest, LeavingAtLevelTenAsksForTheRatingFirst) {
    for (int level : {8, 9, 10}) {
        SCOPED_TRACE(level);
        // Twelve levels keep the advance from wrapping. With ten, level 9 would go to 0 and the
        // record would never stand at 10.
        Testing::SceneFixture g(12);
        // A reward this far behind is not offered, so no claim popup comes between the tap and the
        // request.
        g.Rewards({Reward("GUN", 0)});
        g.Record(level, level + 1, 0);
        g.Boot("ResultScene");
        auto& publisher = Engine::Publisher::Of(g.h.Runtime());
        ASSERT_TRUE(g.h.StepUntil([&] { return g.Find("LeaveButtonHolder")->ActiveInHierarchy(); }, 200));
        // Arriving must not ask by itself, even though the record has already been advanced by
        // now.
        EXPECT_EQ(publisher.RateUsRequests(), 0);
        g.Tap("LeaveButton");
        EXPECT_EQ(publisher.RateUsRequests(), level == 9 ? 1 : 0);   // the record is at 10 once advanced
    }
}

TEST_F(ResultSceneTest, TheLeaveButtonComesAfterTheEffectsAndItsDelay) {
    f.Rewards({Reward("GUN", 0)});
    f.Record(1, 2, 0);
    f.Boot("ResultScene");
    EXPECT_FALSE(f.Find("LeaveButtonHolder")->ActiveInHierarchy());
    EXPECT_FALSE(f.Find("ClaimPopup")->ActiveInHierarchy());
    // The effects, the sound and the camera start on the first frame after the boot.
    f.h.Step();
    EXPECT_TRUE(f.Find("ResultFx0")->ActiveSelf());
    EXPECT_EQ(f.Started("resultSfx"), 1);
    EXPECT_EQ(CameraMan::Instance()->CurrentCamName(), "vcam");
    // The button is still hidden at 1.4 s and visible at 1.6 s, which places its delay between the
    // two.
    f.h.StepSeconds(1.4);
    EXPECT_FALSE(f.Find("LeaveButtonHolder")->ActiveInHierarchy());
    f.h.StepSeconds(0.2);
    EXPECT_TRUE(f.Find("LeaveButtonHolder")->ActiveInHierarchy());
}

}  // namespace

// The tufted back lies square behind the rug as the player sees it: for a disc in the middle
// of the level's picture, its yarn seen from the camera is centred on the rug and as wide as
// the disc, whatever the picture's size.
TEST_F(ResultSceneTest, TheTuftedBackIsCentredBehindTheRugAsSeen) {
    // Side of the rug in its own space. The picture spans it, so texels are turned into rug units
    // with this number.
    constexpr float kRugSide = 4.2f;
    // One size below and one above the limit of 40 cells a side used further down. 32 texels give
    // 32 cells of 4.2 / 32 = 0.131, and 512 give 40 cells of 4.2 / 40 = 0.105.
    for (const int texels : {32, 512}) {
        SCOPED_TRACE(texels);
        Testing::SceneFixture g;
        // The disc covers 70% of the width at either size: its radius is 11.2 texels of 32, or
        // 179.2 of 512. Distances are taken from texel centres, hence the half added to x and y
        // below, so the disc is exactly symmetrical.
        const float radius = texels * 0.35f, middle = texels * 0.5f;
        std::vector<std::uint8_t> px(size_t(texels) * texels * 4, 0);
        for (int y = 0; y < texels; ++y)
            for (int x = 0; x < texels; ++x)
                if (glm::length(glm::vec2(x + 0.5f, y + 0.5f) - middle) < radius)
                    for (int c = 0; c < 4; ++c) px[(size_t(y) * texels + x) * 4 + c] = 255;
        // Must be written before the boot, which loads the picture. Level 2 in the record counts
        // from 0 and so is the third level, L03.
        ASSERT_TRUE(stbi_write_png((g.content.Path() / "Levels/L03/target.png").c_str(), texels, texels, 4, px.data(),
                                   texels * 4));
        g.Record(2, 3, 0);
        g.Boot("ResultScene");
        g.h.Step(60);   // the camera has settled
        const Engine::Transform& rug = g.Find("PerfectRug")->transform;
        // The eye is brought into the rug's space, where the rug's plane is z = 0 and its middle
        // is the origin, so the results need no further correction.
        const glm::vec3 eye = rug.InverseTransformPoint(Engine::Camera::Main(g.h.Runtime())->Object().transform.Position());
        float tuft = 0.f;
        // Finds the highest vertex of the shared yarn mesh; half of that height is taken as the
        // tuft's middle.
        for (const auto& v : YarnPixel::SharedMesh()->vertices) tuft = std::max(tuft, v.position.y);
        glm::vec2 lo(1e9f), hi(-1e9f), sum(0.f);
        const auto pixels = g.Find("TuftedBack")->Children();
        // Also guards the division by the number of pixels and the starting values of lo and hi,
        // which make sense only once a pixel has been seen.
        ASSERT_GT(pixels.size(), 10u);
        for (const Engine::SceneObject* p : pixels) {
            // Where the line of sight to the tuft's middle crosses the rug's plane.
            const glm::vec3 yarn = rug.InverseTransformPoint(p->transform.Position() + p->transform.Up() * (tuft * 0.5f));
            // The factor is how far along the line from eye to yarn z reaches 0. With the eye at z
            // = -10 and yarn at 0.5 it would be 10 / 10.5, about 0.95, so yarn behind the rug is
            // drawn in towards the line of sight.
            const glm::vec2 at = glm::vec2(eye + (yarn - eye) * (-eye.z / (yarn.z - eye.z)));
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
            sum += at;
        }
        const float cell = kRugSide / std::min(texels, 40);
        const glm::vec2 centroid = sum / float(pixels.size());
        // The centroid averages over all the yarn and can be held to a quarter of a cell. The
        // middle of the extremes hangs on a few outermost pixels, so it is allowed half a cell.
        EXPECT_LT(glm::length(centroid), cell * 0.25f) << glm::to_string(centroid);
        EXPECT_LT(glm::length((lo + hi) * 0.5f), cell * 0.5f) << glm::to_string(lo) << glm::to_string(hi);
        // From the first yarn's centre to the last's: the disc less a cell.
        const float across = 2.f * radius / texels * kRugSide - cell;
        // The disc is 0.7 * 4.2 = 2.94 wide, so 2.81 is expected at 32 texels and about 2.84 at
        // 512. One cell of slack covers where the round edge falls on the grid.
        EXPECT_NEAR(hi.x - lo.x, across, cell);
        EXPECT_NEAR(hi.y - lo.y, across, cell);
    }
}

// The easel's legs and ledge stand wholly inside the screen, on a 9:16 screen and on a tall phone.
TEST(ResultSceneLayoutTest, TheEaselEndsInsideTheScreen) {
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1170, 2532)}) {
        SCOPED_TRACE(size.y);
        Testing::SceneFixture g;
        // Set before the boot, so the scene is framed for this screen from its first frame.
        g.h.Runtime().GetScreen().Resize(size.x, size.y);
        g.Record(1, 2, 0);
        g.Boot("ResultScene");
        g.h.Step(60);   // the camera has settled
        const Testing::ScreenBox easel = Testing::OfMeshes(g.h.Runtime(), g.Find("Easel"), false);
        // With no meshes found there would be no edges to compare.
        ASSERT_FALSE(easel.Empty());
        EXPECT_GE(easel.min.x, 0.f) << easel.Str();
        EXPECT_LE(easel.max.x, float(size.x)) << easel.Str();
    }
}
