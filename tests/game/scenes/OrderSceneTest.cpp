/*
 * Boots the hub scene on a controllable clock and checks what a player would find there: labels,
 * badges, the table in use, popups, the reminder and the start button. Time moves only when a test
 * steps it, so the order of events in the first two seconds (greeting, then the bonus popup, the
 * reminder and a live start button) can be pinned down between two steps. Tests that loop over
 * several records build a separate fixture for each, so no saved state carries over. The last two
 * tests need no shared setup and look at the scene as drawn: boxes on the screen, and table
 * colours against the shop pictures.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/bus/MessageBus.h"
#include "engine/fx/AnimationController.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Publisher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/TableSkins.h"
#include "game/authoring/ToolSkins.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/core/SaveAndLoad.h"
#include "game/scenes/OrderSceneManager.h"
#include "game/scenes/SceneFixture.h"
#include "game/scenes/ScreenLayout.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"
#include "support/ShippedContent.h"

using namespace Kesto;

namespace {

// The constructor prepares rewards, clock and notifier but does not boot. Each test boots for
// itself, so it can still write a record first.
class OrderSceneTest : public ::testing::Test {
protected:
    Testing::SceneFixture f;
    OrderSceneTest() {
        f.Rewards(Testing::SceneFixture::HubRewards());
        f.h.Runtime().GetClock().Set({2026, 6, 12, 10, 0, 0});
        Engine::LocalNotifications::Of(f.h.Runtime()).SetNotifier("");
    }
    // The named object inside the named one ("LevelLabel", "Text").
    static Engine::SceneObject* In(Testing::SceneFixture& g, const char* parent, const char* child) {
        // Looks inside the parent because child names repeat: "Badge" sits under both "Gallery"
        // and "Shop", and "Text" or "Amount" mean little alone. A missing parent gives null.
        Engine::SceneObject* p = g.Find(parent);
        return p ? p->Find(child) : nullptr;
    }
    std::string Text(const char* parent, const char* child) {
        return In(f, parent, child)->GetComponent<Engine::TextLabel>()->Text();
    }
    bool Shown(const char* name) { return f.Find(name)->ActiveInHierarchy(); }
    UI::PopupsHolder* Popups() { return f.Find("PopupsHolder")->GetComponent<UI::PopupsHolder>(); }
    // An empty string stands for no open popup, so tests can compare names without a null check.
    std::string Front() { return Popups()->currentPopup() ? Popups()->currentPopup()->Object().Name() : ""; }
    // Names the decorations whose own flag is on, in child order. Comparing the whole list also
    // catches a second table left showing beside the right one.
    std::vector<std::string> ShownDecorations() {
        std::vector<std::string> out;
        for (Engine::SceneObject* o : f.Find("TableDecorations")->Children())
            if (o->ActiveSelf()) out.push_back(o->Name());
        return out;
    }
};

TEST_F(OrderSceneTest, AFreshRecordShowsLevelOneNoGoldTheDefaultTableAndTheFirstCustomer) {
    f.Boot("OrderScene");
    // The label counts from 1 while the record counts from 0, so a fresh record at level 0 reads
    // "Level - 1".
    EXPECT_EQ(Text("LevelLabel", "Text"), "Level - 1");
    EXPECT_EQ(Text("GoldBalance", "Amount"), "0");
    EXPECT_EQ(ShownDecorations(), std::vector<std::string>{"DefaultTableDecoration"});
    EXPECT_FALSE(In(f, "Gallery", "Badge")->ActiveSelf());
    EXPECT_FALSE(In(f, "Shop", "Badge")->ActiveSelf());
    auto customers = f.Find("Customer")->Children();
    ASSERT_EQ(customers.size(), 6u);
    for (size_t i = 0; i < customers.size(); ++i) EXPECT_EQ(customers[i]->ActiveSelf(), i == 0);
    const auto* target = f.Find("TargetImage")->GetComponent<Engine::UiImage>();
    EXPECT_EQ(target->GetTexture(), GameDirector::Instance()->LevelDetails()[0].AlbedoTexture());
    EXPECT_EQ(Front(), "");
    EXPECT_FALSE(f.Find("TouchGuard")->ActiveSelf());

    // The greeting, then the daily bonus opens by itself (no day is day 0) and the reminder goes in.
    f.h.StepSeconds(1.4);
    // Together with the step of 0.2 s below, this brackets the moment: nothing is open at 1.4 s,
    // and by 1.6 s the popup is up and the reminder is stored.
    EXPECT_EQ(Front(), "");
    // The stored id is -1 until a reminder has been scheduled; a real id is above 0.
    EXPECT_EQ(SaveAndLoad::GetNotificationId(), -1);
    f.h.StepSeconds(0.2);
    EXPECT_EQ(customers[0]->GetComponent<Engine::AnimationController>()->CurrentState(), "Greeting");
    EXPECT_EQ(Front(), "DailyBonus");
    EXPECT_TRUE(f.Find("TouchGuard")->ActiveSelf());
    EXPECT_GT(SaveAndLoad::GetNotificationId(), 0);
    EXPECT_EQ(Engine::LocalNotifications::Of(f.h.Runtime()).Entries().size(), 1u);
}

TEST_F(OrderSceneTest, TheStartButtonIsInertUntilTheGreetingEndsThenLeavesEndingOnlyItsOwnListeners) {
    f.Boot("OrderScene");
    auto* start = f.Find("StartButton")->GetComponent<Engine::UiButton>();
    EXPECT_FALSE(start->Interactable());
    EXPECT_EQ(start->GetTransition(), Engine::UiButton::Transition::None);
    f.h.StepSeconds(0.5);
    // A tap in mid-greeting must not leave the hub, which is why the scene name is checked
    // straight after it.
    f.Tap("StartButton");
    EXPECT_EQ(f.h.Scenes().CurrentName(), "OrderScene");
    f.h.StepSeconds(1.2);
    EXPECT_TRUE(start->Interactable());
    EXPECT_EQ(start->GetTransition(), Engine::UiButton::Transition::ColorTint);
    // The bonus opened by itself; its close button takes it away first.
    ASSERT_EQ(Front(), "DailyBonus");
    // The popup has to go first, as the touch guard is active while it is open. The two steps give
    // the holder time to drop it from the front.
    Popups()->currentPopup()->Hide();
    f.h.Step(2);
    EXPECT_EQ(Front(), "");
    auto& bus = Engine::MessageBus::Of(f.h.Runtime());
    int outside = 0;   // a listener the hub does not own
    Engine::Connection other = bus.Listen(Events::ON_PLAYERDATA_UPDATED, [&](Engine::Message&) { ++outside; });
    // Queued just before the tap, so a broadcast is under way while the hub is being left. How
    // often it reaches the outside listener by then does not matter, since the count is read
    // afresh further down.
    bus.SendNextUpdate(Events::ON_PLAYERDATA_UPDATED);
    f.Tap("StartButton");
    EXPECT_EQ(f.h.Scenes().CurrentName(), "MainGame");
    EXPECT_EQ(bus.ListenerCount(Events::ON_PLAYERDATA_UPDATED), 1u) << "the hub's own listeners end, the other stays";
    const int before = outside;
    // Exactly one more call shows that the surviving connection still works, not merely that it is
    // still counted.
    bus.Send(Events::ON_PLAYERDATA_UPDATED);
    EXPECT_EQ(outside, before + 1);
}

TEST_F(OrderSceneTest, TheTableInUseBadgesAndBalanceFollowTheRecord) {
    struct Case {
        const char* name;
        std::vector<Inventory> items;
        std::vector<std::string> badges;
        std::vector<std::string> decorations;
        bool gallery, shop;
    };
    // Create takes no in-use flag, so it is set by hand; the hub picks its decoration from the
    // table that is in use.
    auto table = [](int index) {
        Inventory e = Inventory::Create(index, "TABLE", "GOLD");
        e.InUse = true;
        return e;
    };
    // Each row gives the items owned, the badges set, the decoration expected, then whether the
    // gallery and shop badges show. "GUN" lights the gallery alone and "TABLE" the shop alone,
    // while "ART" lights neither. With no table in use the default decoration stands.
    const Case cases[] = {
        {"second table", {table(1)}, {"GUN"}, {"TableDecoration_1"}, true, false},
        {"first table", {table(0)}, {"TABLE"}, {"TableDecoration_0"}, false, true},
        {"only art", {}, {"ART"}, {"DefaultTableDecoration"}, false, false},
        {"both badges", {}, {"SHAVER", "EXTERIOR", "GOLD"}, {"DefaultTableDecoration"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SceneFixture g;
        g.Rewards(Testing::SceneFixture::HubRewards());
        Engine::LocalNotifications::Of(g.h.Runtime()).SetNotifier("");
        // The record and the badges go in before the boot, so the hub has to show them from its
        // first frame without any broadcast.
        g.Record(0, 1, 0, c.items);
        for (const auto& b : c.badges) Badges::Add(b);
        g.Boot("OrderScene");
        std::vector<std::string> shown;
        for (Engine::SceneObject* o : g.Find("TableDecorations")->Children())
            if (o->ActiveSelf()) shown.push_back(o->Name());
        EXPECT_EQ(shown, c.decorations);
        EXPECT_EQ(In(g, "Gallery", "Badge")->ActiveSelf(), c.gallery);
        EXPECT_EQ(In(g, "Shop", "Badge")->ActiveSelf(), c.shop);
    }
}

TEST_F(OrderSceneTest, ASaveWithBroadcastRefreshesTheHubOnTheNextFrame) {
    f.Boot("OrderScene");
    auto inUse = [](int index) {
        Inventory e = Inventory::Create(index, "TABLE", "GOLD");
        e.InUse = true;
        return e;
    };
    PlayerData d = PlayerData::Load();
    d.Balance = 250;
    d.Inventories = {inUse(0)};
    // Saving with true also announces the change, but the hub acts on it one frame later: the
    // label still reads 0 just below and 250 after the step.
    d.Save(true);
    // Added after the save and before the step, yet it shows as well, because the refresh reads
    // the badges when it runs and not when it was asked for.
    Badges::Add("TABLE");
    EXPECT_EQ(Text("GoldBalance", "Amount"), "0");
    f.h.Step();
    EXPECT_EQ(Text("GoldBalance", "Amount"), "250");
    EXPECT_EQ(ShownDecorations(), std::vector<std::string>{"TableDecoration_0"});
    EXPECT_TRUE(In(f, "Shop", "Badge")->ActiveSelf());

    // A table in use past the scene's decorations shows none, not even the default.
    OrderSceneManager::Instance()->tableDecorations.pop_back();
    // Index 1 now lies past the end of the shortened list. The refresh must also put away
    // decoration 0, which was showing until now.
    d.Inventories = {inUse(1)};
    d.Save(true);
    f.h.Step();
    EXPECT_TRUE(ShownDecorations().empty());
}

TEST_F(OrderSceneTest, TheRatingIsAskedAtLevelTenOnly) {
    for (int level : {9, 10, 11}) {
        SCOPED_TRACE(level);
        // Levels count from 0, so twelve are needed for level 11 to exist.
        Testing::SceneFixture g(12);
        g.Rewards(Testing::SceneFixture::HubRewards());
        g.Record(level, level + 1, 0);
        g.Boot("OrderScene");
        // The test is on the stored level: 10 asks once, though the label then reads "Level - 11".
        // Neighbours 9 and 11 show that it is an exact match and not a threshold.
        EXPECT_EQ(Engine::Publisher::Of(g.h.Runtime()).RateUsRequests(), level == 10 ? 1 : 0);
        EXPECT_EQ(In(g, "LevelLabel", "Text")->GetComponent<Engine::TextLabel>()->Text(), "Level - " + std::to_string(level + 1));
    }
}

TEST_F(OrderSceneTest, TheReminderIsScheduledOnceAndClearedOnceDelivered) {
    f.Boot("OrderScene");
    f.h.StepSeconds(1.6);
    auto& notifications = Engine::LocalNotifications::Of(f.h.Runtime());
    const int id = SaveAndLoad::GetNotificationId();
    ASSERT_GT(id, 0);
    // Back to the hub before it fires: nothing new, nothing cleared.
    f.h.Scenes().LoadNow("OrderScene");
    // The reminder is dealt with only after the greeting, so each visit has to be stepped past it
    // before the entries mean anything.
    f.h.StepSeconds(1.6);
    EXPECT_EQ(notifications.Entries().size(), 1u);
    EXPECT_EQ(SaveAndLoad::GetNotificationId(), id);
    // A day later it has been delivered: the next visit clears it and schedules no other.
    f.h.Runtime().GetClock().Advance(24 * 3600);
    f.h.Scenes().LoadNow("OrderScene");
    f.h.StepSeconds(1.6);
    EXPECT_TRUE(notifications.Entries().empty());
    // Clearing removes the delivered entry but leaves the stored id as it was.
    EXPECT_EQ(SaveAndLoad::GetNotificationId(), id);
}

TEST_F(OrderSceneTest, OpeningSettingsDuringTheGreetingPutsTheBonusOnTopOfIt) {
    f.Boot("OrderScene");
    f.h.StepSeconds(0.5);
    f.Tap("Settings");
    f.h.Step();
    EXPECT_EQ(Front(), "Settings");
    // Brings the total to about 1.7 s, past the end of the greeting. The bonus goes on top of the
    // open popup without replacing it, so hiding the bonus brings "Settings" back to the front.
    f.h.StepSeconds(1.2);
    EXPECT_EQ(Front(), "DailyBonus");
    Popups()->currentPopup()->Hide();
    f.h.Step(2);
    EXPECT_EQ(Front(), "Settings");
}

}  // namespace

// The hub as a player sees it once the customer has greeted, on a 9:16 screen and on a tall
// phone: every caption inside its pill or card, and the order's card clear of the customer.
TEST(OrderSceneLayoutTest, CaptionsSitInTheirPillsAndTheOrderCardLeavesTheCustomerInSight) {
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1170, 2532)}) {
        SCOPED_TRACE(size.y);
        Testing::SceneFixture g;
        // The size is set before the boot, so the scene is laid out for this screen from the
        // start.
        g.h.Runtime().GetScreen().Resize(size.x, size.y);
        g.Record(3, 4, 1);
        g.Boot("OrderScene");
        // 120 frames are two seconds, enough for the greeting to be over.
        g.h.Step(120);
        const std::vector<std::string> outside = Testing::TextsOutsideTheirBoxes(g.h.Runtime(), g.Find("Canvas"));
        // The streamed part runs only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(outside.empty()) << outside.size() << ": " << outside.front();
        Engine::SceneObject* customer = nullptr;
        for (auto* c : g.Find("Customer")->Children())
            if (c->ActiveSelf()) customer = c;
        ASSERT_NE(customer, nullptr);
        const Testing::ScreenBox cat = Testing::OfMeshes(g.h.Runtime(), customer), card = Testing::OfRect(g.Find("OrderCard"));
        // An empty box would make the overlap check below meaningless, so the customer must have
        // been found on the screen.
        ASSERT_FALSE(cat.Empty());
        EXPECT_FALSE(card.Overlaps(cat)) << "card " << card.Str() << " customer " << cat.Str();
    }
}

// What stands on the hub's table is what the table's shop picture shows: its still life in the
// picture's colour and its green, on the table's wood and cloth.
TEST(OrderSceneLayoutTest, EachTableInUseLooksLikeItsShopPicture) {
    Testing::SceneFixture g;
    // Swaps the fixture's content for the shipped one before the boot, since the comparison is
    // with the real shop pictures.
    std::filesystem::remove_all(g.content.Path());
    std::filesystem::create_directories(g.content.Path());
    Testing::CopyShippedContent(g.content.Path());
    g.Boot("OrderScene");
    const std::vector<RewardItem> tables = GameDirector::Instance()->RewardItemMasterData()->OfType(Item::Types::TABLE);
    // Picture i is compared with "TableDecoration_i", so the catalogue and the skins must agree in
    // number for the pairing to hold.
    ASSERT_EQ(tables.size(), std::size(TableSkins::kTables));
    for (size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(i);
        // The colours the picture is painted in.
        std::set<std::uint32_t> painted;
        const Engine::TexturePtr picture = tables[i].Thumbnail();
        ASSERT_NE(picture, nullptr);
        const std::vector<std::uint8_t>& px = picture->Pixels();
        // Four bytes per texel. Only fully opaque texels count, which keeps half-transparent edges
        // out of the set. Each colour is packed into one number: (10, 20, 30) becomes 10 * 65536 +
        // 20 * 256 + 30 = 660510.
        for (size_t k = 0; k + 3 < px.size(); k += 4)
            if (px[k + 3] == 255) painted.insert(std::uint32_t(px[k]) << 16 | std::uint32_t(px[k + 1]) << 8 | px[k + 2]);
        auto inPicture = [&](const Engine::SceneObject* o) {
            // Rounds before narrowing to bytes, because the conversion cuts off the fraction: a
            // channel that comes back as 199.99998 would turn into 199 and miss the painted 200.
            const glm::u8vec4 c(glm::round(o->GetComponent<Engine::MeshRenderer>()->materials.at(0)->MainColor() * 255.f));
            return painted.count(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b) == 1;
        };
        Engine::SceneObject* d = g.Find("TableDecoration_" + std::to_string(i));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(inPicture(d)) << "the still life";
        EXPECT_TRUE(inPicture(d->Find("Accent"))) << "its green";
        EXPECT_TRUE(inPicture(d->Find("Top"))) << "the wood";
        EXPECT_TRUE(inPicture(d->Find("Cloth"))) << "the cloth";
    }
}
