/*
 * Runs the daily bonus popup against a stored record and a set clock, and judges it by what is
 * saved and by the marks on its day slots. Opening the popup is what claims a day, so a test
 * prepares the record and the date first, opens, then loads the record again to see what was paid.
 * Closing and reopening, under the same or another date, shows when a further claim is granted.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenComponents.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/DailyBonusSlot.h"
#include "game/ui/popups/PopupForDailyBonus.h"
#include "game/ui/popups/PopupsFixture.h"
#include "game/ui/popups/StoredRecord.h"

using namespace Kesto;
using namespace Kesto::UI;

namespace {

// The fixture catalogue's login days: 50 gold, a gun, then 100, 150, 200, 250, 300 gold.
// The clock stands on the 4th.
struct DailyBonusTest : ::testing::Test {
    Testing::PopupsFixture f;
    DailyBonusSlot* Day(int i) { return f.Popup<PopupForDailyBonus>("DailyBonus")->daySlots[static_cast<size_t>(i)]; }
    bool Cleared(int i) { return Day(i)->clearedMark->ActiveSelf(); }
    bool Next(int i) { return Day(i)->isNextBonusMark->ActiveSelf(); }
    // Writes the record that the next opening acts on, so it has to come before Open. For a claim
    // to be due, lastDay must differ from the clock's day, as 3 does from 4.
    void Record(int days, int lastDay, int balance = 0) {
        Testing::StoredRecord::Edit(
            [&](PlayerData& d) {
                d.TotalLoginDays = days;
                d.LastLoginDay = lastDay;
                d.Balance = balance;
            },
            false);
    }
    void Reopen() {
        f.Close();
        f.Open("DailyBonus");
    }
    float CheckScale(int i) { return Day(i)->clearedMark->Find("Check")->transform.LocalScale().x; }
};

}  // namespace

TEST_F(DailyBonusTest, AFreshRecordClaimsTheFirstDayOnOpening) {
    f.Open("DailyBonus", 1);
    const PlayerData data = PlayerData::Load();
    EXPECT_EQ(data.TotalLoginDays, 1);
    EXPECT_EQ(data.LastLoginDay, 4);
    EXPECT_EQ(data.Balance, 50);
    EXPECT_TRUE(Cleared(0));
    EXPECT_FALSE(Next(0));
    EXPECT_TRUE(Next(1));
    EXPECT_EQ(Day(0)->descriptionLabel->Text(), "+50");
    EXPECT_EQ(Day(1)->descriptionLabel->Text(), "");   // an item: no amount
    EXPECT_EQ(Day(2)->descriptionLabel->Text(), "+100");
    // The check pops in from nothing once the popup shows.
    f.h.Step();
    // One frame in, the pop has begun but is not finished; half a second is enough for it to end
    // at exactly full size.
    EXPECT_LT(CheckScale(0), 1.f);
    f.h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(CheckScale(0), 1.f);

    // The same day again: the state only.
    Reopen();
    EXPECT_EQ(PlayerData::Load().TotalLoginDays, 1);
    EXPECT_EQ(PlayerData::Load().Balance, 50);
    EXPECT_TRUE(Cleared(0));
    EXPECT_TRUE(Next(1));
    // Starts at 1 because day 0 is claimed; a second claim would have cleared slot 1.
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(Cleared(i)) << i;
}

TEST(DailyBonusRewardTest, EachDayPaysItsReward) {
    struct Case { int days; int balance; int gold; bool gun; };
    const Case cases[] = {{2, 10, 110, false},   // day 3: 100 gold
                          {1, 10, 10, true}};    // day 2: the gun, owned but not equipped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // A claim changes the record and uses up the day, so each case gets a fixture of its own.
        Testing::PopupsFixture fresh;
        Testing::StoredRecord::Edit(
            [&](PlayerData& d) {
                d.TotalLoginDays = c.days;
                // The 3rd against the clock's 4th makes a claim due. Two days behind it lead to
                // slot 2: 10 + 100 = 110 gold. One day behind it leads to slot 1, the gun, and the
                // balance stays at 10.
                d.LastLoginDay = 3;
                d.Balance = c.balance;
            },
            false);
        fresh.Open("DailyBonus");
        const PlayerData after = PlayerData::Load();
        EXPECT_EQ(after.Balance, c.gold);
        EXPECT_EQ(after.TotalLoginDays, c.days + 1);
        // Will point into the inventory of the loaded record above, so it must not be kept beyond
        // this pass of the loop.
        const Inventory* gun = nullptr;
        for (const Inventory& e : after.Inventories)
            if (e.Type == "GUN" && e.Index == 2) gun = &e;
        EXPECT_EQ(gun != nullptr, c.gun);
        if (gun) {
            EXPECT_EQ(gun->Condition, "RETENTION");
            EXPECT_FALSE(gun->InUse);
            EXPECT_EQ(Badges::GetBadges(), std::vector<std::string>{"GUN"});
        } else {
            EXPECT_TRUE(Badges::GetBadges().empty());
        }
    }
}

TEST_F(DailyBonusTest, TheSeventhDayIsTheLast) {
    // Six days claimed and a new date: slot 6 pays 300 onto a balance of 0. No slot follows it, so
    // no next mark may show.
    Record(6, 3, 0);
    f.Open("DailyBonus");
    EXPECT_EQ(PlayerData::Load().TotalLoginDays, 7);
    EXPECT_EQ(PlayerData::Load().Balance, 300);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(Cleared(i)) << i;
        EXPECT_FALSE(Next(i)) << i;
    }
    // A new day of the month would normally bring a claim, but after seven the count and the
    // balance stay put: the days do not start over.
    f.SetDate(2026, 5, 9);
    Reopen();
    EXPECT_EQ(PlayerData::Load().TotalLoginDays, 7);
    EXPECT_EQ(PlayerData::Load().Balance, 300);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Cleared(i)) << i;
}

TEST_F(DailyBonusTest, OnlyTheDayOfTheMonthCounts) {
    f.SetDate(2026, 5, 5);
    f.Open("DailyBonus");
    ASSERT_EQ(PlayerData::Load().TotalLoginDays, 1);
    f.SetDate(2026, 6, 5);   // a month later, the same day of the month
    Reopen();
    // The stored day is 5 and carries no month, so the 5th of June counts as already claimed; the
    // 6th differs and brings the total to 2.
    EXPECT_EQ(PlayerData::Load().TotalLoginDays, 1);
    f.SetDate(2026, 6, 6);
    Reopen();
    EXPECT_EQ(PlayerData::Load().TotalLoginDays, 2);
}
