#include <gtest/gtest.h>

#include "engine/bus/MessageBus.h"
#include "game/core/Events.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/PopupForShop.h"
#include "game/ui/popups/ShopGridView.h"
#include "game/ui/popups/ShopSlot.h"
#include "game/ui/popups/PopupsFixture.h"
#include "game/ui/popups/StoredRecord.h"

using namespace Kesto;
using namespace Kesto::UI;
using nlohmann::json;

namespace {

constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f}, kRed{1.f, 0.f, 0.f, 1.f};

json Reward(const char* type, const char* condition, int value, const char* format = "{0}", int amount = 0) {
    return {{"type", type}, {"conditionType", condition}, {"condition", value}, {"amountToGive", amount},
            {"thumbnail", "Rewards/item.png"}, {"conditionDescriptionFormat", format}};
}

// Tables 0..4: 100 gold, earned at level 0 (owned and in use from the start), 60 gold, free,
// and the second login day's gift; the seven login days around it.
struct ShopTest : ::testing::Test {
    Testing::PopupsFixture f{{[](json& rewards) {
                                  rewards = json::array({Reward("TABLE", "GOLD", 100), Reward("TABLE", "LEVEL", 0, "Lv - {0}"),
                                                         Reward("TABLE", "GOLD", 60), Reward("TABLE", "GOLD", 0),
                                                         Reward("TABLE", "RETENTION", 1, "Day 2"),
                                                         Reward("GOLD", "RETENTION", 0, "Day {0}", 50)});
                                  for (int day = 2; day < 7; ++day)
                                      rewards.push_back(Reward("GOLD", "RETENTION", day, "Day {0}", 100));
                              },
                              nullptr}};

    ShopSlot* Slot(int i) {
        return f.Popup<PopupForShop>("Shop")->gridViews[0]->slots[static_cast<size_t>(i)]->Object().GetComponent<ShopSlot>();
    }
    void SetBalance(int balance) {
        Testing::StoredRecord::Edit([&](PlayerData& d) { d.Balance = balance; });
    }
    void TapSlot(int i) { Testing::Tap(f.h, Slot(i)->button->Object()); }
    bool Tappable(int i) { return Slot(i)->button->Interactable(); }
    bool Ribbon(int i) { return Slot(i)->inUseRibbon->ActiveSelf(); }
    const Inventory* Entry(int index) { return record.Entry("TABLE", index); }

    Testing::StoredRecord record;
};

}  // namespace

TEST_F(ShopTest, TheExactPriceBuysAndTheRestTurnsRedAndInert) {
    SetBalance(100);
    f.Open("Shop");
    EXPECT_EQ(Slot(0)->priceLabel->Text(), "100");
    EXPECT_EQ(Slot(0)->priceLabel->Color(), kWhite);
    EXPECT_TRUE(Slot(0)->coinIcon->ActiveSelf());
    EXPECT_FALSE(Slot(0)->lockIcon->ActiveSelf());
    EXPECT_TRUE(Tappable(0));
    EXPECT_TRUE(Tappable(2));

    TapSlot(0);
    f.h.Step();
    EXPECT_EQ(PlayerData::Load().Balance, 0);
    ASSERT_NE(Entry(0), nullptr);
    EXPECT_EQ(Entry(0)->Condition, "GOLD");
    EXPECT_FALSE(Entry(0)->InUse);   // bought, not yet equipped
    EXPECT_FALSE(Slot(0)->priceLabel->Object().ActiveSelf());
    EXPECT_FALSE(Slot(0)->coinIcon->ActiveSelf());
    EXPECT_FALSE(Ribbon(0));
    EXPECT_TRUE(Tappable(0));
    // The 60 gold table is out of reach now; the free one still is not.
    EXPECT_EQ(Slot(2)->priceLabel->Color(), kRed);
    EXPECT_FALSE(Tappable(2));
    EXPECT_EQ(Slot(3)->priceLabel->Color(), kWhite);
    EXPECT_TRUE(Tappable(3));
}

TEST_F(ShopTest, OneGoldShortIsRedAndInert) {
    SetBalance(99);
    f.Open("Shop");
    EXPECT_EQ(Slot(0)->priceLabel->Color(), kRed);
    EXPECT_FALSE(Tappable(0));
    TapSlot(0);
    f.h.Step();
    EXPECT_EQ(PlayerData::Load().Balance, 99);
    EXPECT_EQ(Entry(0), nullptr);
}

TEST_F(ShopTest, TwoTapsInOneFrameCannotSpendMoreThanTheBalance) {
    SetBalance(100);
    f.Open("Shop");
    ASSERT_TRUE(Tappable(0) && Tappable(2));
    // Both taps reach the input phase of one frame, before any slot refreshes.
    const glm::vec2 first = Testing::ScreenCenter(Slot(0)->button->Object());
    const glm::vec2 second = Testing::ScreenCenter(Slot(2)->button->Object());
    f.h.Press(first);
    f.h.Release();
    f.h.Press(second);
    f.h.Release();
    f.h.Step(2);
    const PlayerData data = PlayerData::Load();
    EXPECT_EQ(data.Balance, 0);
    EXPECT_NE(Entry(0), nullptr);
    EXPECT_EQ(Entry(2), nullptr);
}

TEST_F(ShopTest, TappingAnOwnedTableEquipsItAndTheTableAlreadyInUseBouncesAgain) {
    SetBalance(100);
    f.Open("Shop");
    ASSERT_TRUE(Entry(1) && Entry(1)->InUse);   // earned at level 0, put in use at boot
    EXPECT_TRUE(Ribbon(1));
    TapSlot(0);   // buy
    f.h.Step();
    TapSlot(0);   // equip
    EXPECT_TRUE(Entry(0)->InUse);
    EXPECT_FALSE(Entry(1)->InUse);
    f.h.Step();
    EXPECT_TRUE(Ribbon(0));
    EXPECT_FALSE(Ribbon(1));
    EXPECT_NE(Slot(0)->inUseRibbon->transform.LocalScale().x, 1.f);   // bouncing
    f.h.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Slot(0)->inUseRibbon->transform.LocalScale().x, 1.f);

    // The equipped one again: the same record, saved and broadcast, and the ribbon bounces.
    const std::vector<Inventory> before = PlayerData::Load().Inventories;
    int broadcasts = 0;
    auto listening = Engine::MessageBus::Of(f.h.Runtime()).Listen(Events::ON_PLAYERDATA_UPDATED,
                                                                   [&](Engine::Message&) { ++broadcasts; });
    TapSlot(0);
    f.h.Step();
    EXPECT_EQ(PlayerData::Load().Inventories, before);
    EXPECT_EQ(broadcasts, 1);
    EXPECT_NE(Slot(0)->inUseRibbon->transform.LocalScale().x, 1.f);
}

TEST_F(ShopTest, ALoginDayTableIsLockedUntilGrantedThenEquipsWithoutPaying) {
    f.Open("Shop");
    EXPECT_TRUE(Slot(4)->lockIcon->ActiveSelf());
    EXPECT_FALSE(Slot(4)->coinIcon->ActiveSelf());
    EXPECT_EQ(Slot(4)->priceLabel->Text(), "Day 2");
    EXPECT_FALSE(Tappable(4));

    // The second login day, granted by the daily bonus opening over the shop.
    Testing::StoredRecord::Edit(
        [](PlayerData& d) {
            d.TotalLoginDays = 1;
            d.LastLoginDay = 3;
        },
        false);
    f.Open("DailyBonus");
    ASSERT_NE(Entry(4), nullptr);
    EXPECT_EQ(Entry(4)->Condition, "RETENTION");
    EXPECT_FALSE(Slot(4)->lockIcon->ActiveSelf());
    EXPECT_FALSE(Slot(4)->priceLabel->Object().ActiveSelf());
    f.Close();
    TapSlot(4);
    EXPECT_TRUE(Entry(4)->InUse);
    EXPECT_EQ(PlayerData::Load().Balance, 0);
}

TEST_F(ShopTest, ClosingRemovesTheTableBadge) {
    f.Open("Shop");
    Badges::Add("TABLE");   // granted while the shop is open: its tab was selected before
    Badges::Add("GUN");
    f.Close();
    EXPECT_EQ(Badges::GetBadges(), std::vector<std::string>{"GUN"});
}

// A table earned at level 0 is every player's from the start: no "Lv - 0", no lock, also in
// the moment before the record lists it.
TEST_F(ShopTest, TheTableEveryPlayerHasFromTheStartHasNoLevelLine) {
    f.Open("Shop");
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        if (!listed) {
            Testing::StoredRecord::Edit([](PlayerData& d) { d.Inventories.clear(); });
            f.h.Step();
        }
        EXPECT_EQ(Entry(1) != nullptr, listed);
        EXPECT_EQ(Slot(1)->priceLabel->Text(), "");
        EXPECT_FALSE(Slot(1)->priceLabel->Object().ActiveSelf());
        EXPECT_FALSE(Slot(1)->lockIcon->ActiveSelf());
        EXPECT_FALSE(Slot(1)->coinIcon->ActiveSelf());
        EXPECT_EQ(Slot(4)->priceLabel->Text(), "Day 2");   // the login gift keeps its line
        EXPECT_TRUE(Slot(4)->lockIcon->ActiveSelf());
    }
}
