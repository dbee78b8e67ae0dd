/*
 * Builds shops with a chosen number of tables and checks how a grid lays out its slots, fills them
 * and passes on taps. The slots exist as soon as the fixture does, so layout is read before Open
 * and contents after it. A tapped slot reports its index over the message bus, and a tab index
 * sent on the same bus decides which tab has the focus. Choosing a tab also swaps the visible grid
 * and removes that tab's badge from the stored list.
 */
#include <gtest/gtest.h>

#include "engine/bus/MessageBus.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Events.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/PopupForShop.h"
#include "game/ui/popups/ShopGridView.h"
#include "game/ui/popups/ShopSlot.h"
#include "game/ui/popups/TabButton.h"
#include "game/ui/popups/PopupsFixture.h"
#include "game/ui/popups/StoredRecord.h"

using namespace Kesto;
using namespace Kesto::UI;
using nlohmann::json;

namespace {

// The price is the condition of a GOLD entry; it has no field of its own.
json Table(int price) {
    return {{"type", "TABLE"}, {"conditionType", "GOLD"}, {"condition", price}, {"thumbnail", "Rewards/item.png"}};
}

// Only `tables` tables for sale (and the login days the bonus needs).
Testing::PopupsFixture::Options WithTables(int tables) {
    // The count is captured by value because the lambda runs after this function has returned,
    // when its parameter is gone.
    return {[tables](json& rewards) {
                json kept = json::array();
                // The new list is built aside and assigned at the end, so the loop does not change
                // the array it walks. Other types keep their order and the tables follow, priced
                // 10, 20, 30 and so on.
                for (const json& r : rewards)
                    if (r["type"] != "TABLE") kept.push_back(r);
                for (int i = 0; i < tables; ++i) kept.push_back(Table(10 * (i + 1)));
                rewards = kept;
            },
            nullptr};
}

// Grid 0 holds the tables and grid 1 the interior items.
ShopGridView* Grid(Testing::PopupsFixture& f, int i) { return f.Popup<PopupForShop>("Shop")->gridViews[static_cast<size_t>(i)]; }
ShopSlot* Slot(Testing::PopupsFixture& f, int grid, int i) {
    return Grid(f, grid)->slots[static_cast<size_t>(i)]->Object().GetComponent<ShopSlot>();
}

}  // namespace

TEST(GridViewTest, SlotsFillWholeRowsPlusSpareRows) {
    // The table grid has no extra rows; the interior grid (no entries) has one.
    struct Case { int tables; int grid; size_t slots; int valid; };
    // With three slots a row, the counts fit n / 3 + 1 rows plus the extra ones. 7 gives 2 + 1 = 3
    // rows; 6 gives 3 as well, so a full last row is still followed by a spare one; 0 gives 0 + 1
    // + 1 = 2 rows, which is 6 slots.
    const Case cases[] = {{7, 0, 9, 7}, {6, 0, 9, 6}, {0, 1, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        Testing::PopupsFixture f(WithTables(c.tables));
        ShopGridView* grid = Grid(f, c.grid);
        // Stops the test here on a wrong count, since the loop below indexes up to c.slots and
        // would run past a shorter vector.
        ASSERT_EQ(grid->slots.size(), c.slots);
        EXPECT_EQ(grid->validSlotsCount, c.valid);
        const float rowHeight = grid->gridLayoutGroup->CellSize().y + grid->gridLayoutGroup->Spacing().y;
        // Spacing counts once for each row, the last included: 9 slots make 3 rows, so the height
        // is three times cell plus spacing.
        EXPECT_FLOAT_EQ(grid->contentsHolder->SizeDelta().y, rowHeight * static_cast<float>(c.slots / 3));
        f.Open("Shop");
        for (size_t i = 0; i < c.slots; ++i) {
            EXPECT_EQ(grid->slots[i]->Object().Parent(), &grid->gridLayoutGroup->Object());
            EXPECT_EQ(Slot(f, c.grid, static_cast<int>(i))->Index(), static_cast<int>(i));
            // Items fill from the front: with 7 tables, slots 0 to 6 carry one while 7 and 8 have
            // a null item.
            EXPECT_EQ(Slot(f, c.grid, static_cast<int>(i))->Item() != nullptr, static_cast<int>(i) < c.valid) << i;
        }
    }
}

TEST(GridViewTest, APlaceholderShowsComingSoonWithoutAButton) {
    Testing::PopupsFixture f(WithTables(7));
    // Seven tables in nine slots leave 7 and 8 over; this is the last of them.
    ShopSlot* placeholder = Slot(f, 0, 8);
    // Taken before opening, to show below that filling the grid leaves a placeholder's picture
    // alone.
    const Engine::TexturePtr before = placeholder->thumbnail->GetTexture();
    f.Open("Shop");
    EXPECT_EQ(placeholder->Item(), nullptr);
    EXPECT_FALSE(placeholder->button->Object().ActiveSelf());
    EXPECT_TRUE(placeholder->comingSoonOverlay->ActiveSelf());
    EXPECT_EQ(placeholder->thumbnail->GetTexture(), before);
    EXPECT_FALSE(placeholder->priceLabel->Object().ActiveSelf());
    EXPECT_FALSE(placeholder->coinIcon->ActiveSelf());
    EXPECT_FALSE(placeholder->lockIcon->ActiveSelf());

    ShopSlot* real = Slot(f, 0, 0);
    EXPECT_TRUE(real->button->Object().ActiveSelf());
    EXPECT_FALSE(real->comingSoonOverlay->ActiveSelf());
    EXPECT_EQ(real->thumbnail->GetTexture(), real->Item()->Thumbnail());
}

TEST(GridViewTest, ASlotTapSendsItsIndexAtOnceAndAScrollDragSendsNothing) {
    Testing::PopupsFixture f(WithTables(12));   // five rows: more than the view shows
    auto& bus = Engine::MessageBus::Of(f.h.Runtime());
    std::vector<std::pair<int, long>> heard;   // index, frame
    auto listening = bus.Listen(Events::OnSlot(Item::Types::TABLE), [&](Engine::Message& m) {
        // The frame is noted inside the callback, so comparing it after the tap shows that
        // delivery did not wait for a later frame.
        heard.push_back({m.Int(-1), f.h.Runtime().FrameCount()});
    });
    // Every table affordable, so every slot takes taps.
    Testing::StoredRecord::Edit([](PlayerData& d) { d.Balance = 1000; }, false);
    // The dearest of the twelve tables costs 120, well within the balance of 1000.
    f.Open("Shop");
    Testing::Tap(f.h, Slot(f, 0, 4)->button->Object());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 4);
    EXPECT_EQ(heard[0].second, f.h.Runtime().FrameCount());   // in the frame of the tap

    // A drag that starts on a slot scrolls the list and taps nothing.
    heard.clear();
    ShopGridView* grid = Grid(f, 0);
    // Fixed before the press: the slot moves with the list, so asking for its centre during the
    // drag would shift the target.
    glm::vec2 p = Testing::ScreenCenter(Slot(f, 0, 7)->button->Object());
    f.h.Press(p);
    f.h.Step();
    for (int i = 1; i <= 6; ++i) {
        // Six moves of 40 make 240 in all, each with a frame of its own so the drag grows step by
        // step instead of in one jump.
        f.h.Move(p + glm::vec2(0.f, 40.f * static_cast<float>(i)));
        f.h.Step();
    }
    f.h.Release();
    f.h.Step();
    EXPECT_TRUE(heard.empty());
    // A loose bound: the list must clearly have moved, but the exact share of the 240 is left
    // open.
    EXPECT_GT(grid->contentsHolder->AnchoredPosition().y, 20.f);

    // Reopened, the list is back at its start.
    f.Close();
    f.Open("Shop");
    // Read through the same grid pointer as before closing, so it is this grid's own offset that
    // went back to zero.
    EXPECT_EQ(grid->contentsHolder->AnchoredPosition(), glm::vec2(0.f));
}

TEST(GridViewTest, TabsSelectTheirGridAndClearTheirBadge) {
    Testing::PopupsFixture f(WithTables(3));
    // Both badges are set before opening, because the opening itself has to clear the first.
    Badges::Add("TABLE");
    Badges::Add("INTERIOR");
    f.Open("Shop");
    auto tab = [&](const char* type) { return f.Find("Shop", std::string("Panel/Tabs/Tab_") + type).GetComponent<TabButton>(); };
    // Opening selects the first tab: its badge goes, from the list too.
    EXPECT_TRUE(tab("TABLE")->focus->ActiveSelf());
    EXPECT_FALSE(tab("TABLE")->badge->ActiveSelf());
    EXPECT_TRUE(tab("INTERIOR")->badge->ActiveSelf());
    EXPECT_EQ(Badges::GetBadges(), std::vector<std::string>{"INTERIOR"});
    EXPECT_TRUE(Grid(f, 0)->Object().ActiveSelf());
    EXPECT_FALSE(Grid(f, 1)->Object().ActiveSelf());

    Testing::Tap(f.h, tab("INTERIOR")->Object());
    EXPECT_FALSE(tab("TABLE")->focus->ActiveSelf());
    EXPECT_TRUE(tab("INTERIOR")->focus->ActiveSelf());
    EXPECT_FALSE(tab("INTERIOR")->badge->ActiveSelf());
    EXPECT_TRUE(Badges::GetBadges().empty());
    EXPECT_FALSE(Grid(f, 0)->Object().ActiveSelf());
    EXPECT_TRUE(Grid(f, 1)->Object().ActiveSelf());

    // A tab index that no tab carries: every focus hidden, no badge touched.
    Badges::Add("EXTERIOR");
    // Sent straight to the bus, since tapping a tab could not produce this index.
    Engine::MessageBus::Of(f.h.Runtime()).Send(Events::POPUP_SHOP_TABS, 9);
    for (const char* type : {"TABLE", "INTERIOR", "EXTERIOR"}) EXPECT_FALSE(tab(type)->focus->ActiveSelf()) << type;
    // This badge was added after opening and its tab was not chosen, so it must survive.
    EXPECT_EQ(Badges::GetBadges(), std::vector<std::string>{"EXTERIOR"});
}
