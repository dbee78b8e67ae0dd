/*
 * Checks the gallery popup's two grids, rug pictures and guns, against the stored record. Tests
 * change the record or tap a cell, step a frame so the open popup can follow, then read locks,
 * captions and ribbons from the cells. Equipping runs the other way: a tap on an owned gun ends up
 * in the record, where it takes over from the gun used before. Gun cells and record entries are
 * matched by index, so the order of the catalogue matters to both.
 */
#include <gtest/gtest.h>

#include "engine/bus/MessageBus.h"
#include "game/core/Events.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/GalleryCell.h"
#include "game/ui/popups/GalleryGridView.h"
#include "game/ui/popups/PopupForGallery.h"
#include "game/ui/popups/PopupsFixture.h"
#include "game/ui/popups/StoredRecord.h"
#include "game/ui/popups/TabButton.h"

using namespace Kesto;
using namespace Kesto::UI;

namespace {

// The fixture catalogue: three levels; guns earned at levels 0 and 2 and on login day 2.
struct GalleryTest : ::testing::Test {
    Testing::PopupsFixture f;
    // Positions in the popup's gridViews, so the values must keep to that order.
    enum Grid { kArt = 0, kGun = 1 };

    GalleryCell* Cell(Grid grid, int i) {
        return f.Popup<PopupForGallery>("Gallery")->gridViews[grid]->slots[static_cast<size_t>(i)]->Object().GetComponent<GalleryCell>();
    }
    // Each call also checks that icon and caption agree, so a mismatch fails the test even when
    // the returned lock state is the expected one.
    bool Locked(Grid grid, int i) {
        const bool lock = Cell(grid, i)->lockIcon->ActiveSelf();
        EXPECT_EQ(Cell(grid, i)->conditionLabel->Object().ActiveSelf(), lock);   // shown together
        return lock;
    }
    std::string Caption(Grid grid, int i) { return Cell(grid, i)->conditionLabel->Text(); }
    // Gives ownership alone: the gun is not put in use, as the hidden ribbon after Grant(1) shows.
    void Grant(int gunIndex) {
        Testing::StoredRecord::Edit([&](PlayerData& d) { d.AddToInventories(Inventory::Create(gunIndex, "GUN", "LEVEL")); });
    }
    const Inventory* Gun(int index) { return record.Entry("GUN", index); }
    TabButton* Tab(const char* type) { return f.Find("Gallery", std::string("Panel/Tabs/Tab_") + type).GetComponent<TabButton>(); }

    // Declared after f, so it is built after the fixture and destroyed before it.
    Testing::StoredRecord record;
};

}  // namespace

TEST_F(GalleryTest, RugPicturesUnlockByLevelReached) {
    f.Open("Gallery");
    EXPECT_FALSE(Locked(kArt, 0));
    struct Case { int cell; const char* caption; };
    // Cell i stands for level i + 1: cell 1 waits for level 2 and cell 2 for level 3.
    for (const Case& c : {Case{1, "Lv - 2"}, Case{2, "Lv - 3"}}) {
        EXPECT_TRUE(Locked(kArt, c.cell)) << c.cell;
        EXPECT_EQ(Caption(kArt, c.cell), c.caption);
    }
    EXPECT_EQ(Cell(kArt, 3)->Item(), nullptr);   // the row's placeholder
    EXPECT_EQ(Cell(kArt, 0)->inUseRibbon, nullptr);

    // Reaching level 2 while the popup is open frees cell 1 and leaves cell 2, which needs 3,
    // locked. One frame is enough for the cells to follow.
    Testing::StoredRecord::Edit([](PlayerData& d) { d.MaxLevelUnlocked = 2; });
    f.h.Step();
    EXPECT_FALSE(Locked(kArt, 1));
    EXPECT_TRUE(Locked(kArt, 2));
}

TEST_F(GalleryTest, AGrantedGunBecomesTappableAndEquipsAlone) {
    f.Open("Gallery");
    // The gallery opens on the rug tab, so the gun grid has to be brought up before its cells can
    // be tapped.
    Testing::Tap(f.h, Tab("GUN")->Object());
    EXPECT_TRUE(f.Popup<PopupForGallery>("Gallery")->gridViews[kGun]->Object().ActiveSelf());
    EXPECT_FALSE(f.Popup<PopupForGallery>("Gallery")->gridViews[kArt]->Object().ActiveSelf());
    EXPECT_FALSE(Locked(kGun, 0));   // earned at level 0: owned and in use from the start
    EXPECT_TRUE(Cell(kGun, 0)->inUseRibbon->ActiveSelf());
    EXPECT_TRUE(Locked(kGun, 1));
    // The lock is more than a picture: the button takes no tap until the gun is owned.
    EXPECT_FALSE(Cell(kGun, 1)->button->Interactable());

    Grant(1);
    f.h.Step();
    EXPECT_FALSE(Locked(kGun, 1));
    EXPECT_TRUE(Cell(kGun, 1)->button->Interactable());
    EXPECT_FALSE(Cell(kGun, 1)->inUseRibbon->ActiveSelf());

    Testing::Tap(f.h, Cell(kGun, 1)->button->Object());
    f.h.Step();
    // Equipping moves the mark: gun 1 gains it and gun 0 loses it, in the record and on the
    // ribbons alike.
    EXPECT_TRUE(Gun(1)->InUse);
    EXPECT_FALSE(Gun(0)->InUse);
    EXPECT_TRUE(Cell(kGun, 1)->inUseRibbon->ActiveSelf());
    EXPECT_FALSE(Cell(kGun, 0)->inUseRibbon->ActiveSelf());

    // Again on the equipped one: saved unchanged, and the ribbon bounces.
    f.h.StepSeconds(0.2);
    // A copy taken before the tap, so the save that follows cannot change it.
    const auto before = PlayerData::Load().Inventories;
    Testing::Tap(f.h, Cell(kGun, 1)->button->Object());
    f.h.Step();
    EXPECT_EQ(PlayerData::Load().Inventories, before);
    // A frame after the tap the bounce is under way, so any scale other than 1 will do and no size
    // is fixed.
    EXPECT_NE(Cell(kGun, 1)->inUseRibbon->transform.LocalScale().x, 1.f);
}

TEST_F(GalleryTest, AStaleTapOnASkinNotOwnedKeepsTheEquippedOne) {
    f.Open("Gallery");
    // A locked cell takes no tap, so the message goes straight to the bus. Gun 2 is the login gift
    // and not in the record; taking gun 0 out of use before finding that out would leave the
    // player with none.
    Engine::MessageBus::Of(f.h.Runtime()).Send(Events::OnSlot(Item::Types::GUN), 2);
    f.h.Step();
    ASSERT_NE(Gun(0), nullptr);
    EXPECT_TRUE(Gun(0)->InUse);
}

TEST_F(GalleryTest, ClosingClearsTheArtBadgeButNotTheToolOnes) {
    f.Open("Gallery");
    Badges::Add("ART");   // after the rug tab was selected
    Badges::Add("SHAVER");
    f.Close();
    EXPECT_EQ(Badges::GetBadges(), std::vector<std::string>{"SHAVER"});
}

// A gun added to a catalogue already played comes after the login gift: each cell still shows
// and equips the item of its own index, the one the record names.
TEST(GalleryCatalogueOrder, ASkinAddedAfterTheLoginGiftKeepsItsIndex) {
    Testing::PopupsFixture::Options options;
    options.editRewards = [](nlohmann::json& rewards) {
        // The json value is copied, so changing the late entry leaves the level-0 gun at
        // rewards[0] as it was.
        nlohmann::json late = rewards[0];
        late["condition"] = 1;
        late["thumbnail"] = rewards[2]["thumbnail"];
        // Guns are counted in catalogue order from 0, so the late one gets index 3 although its
        // level 1 lies between the other two. Sorting by level would move it, and index 3 in the
        // record would name another gun.
        rewards.insert(rewards.begin() + 3, late);   // GUN: LEVEL 0, LEVEL 2, RETENTION 1, LEVEL 1
    };
    Testing::PopupsFixture f(options);
    Testing::StoredRecord::Edit([](PlayerData& d) { d.AddToInventories(Inventory::Create(3, "GUN", "LEVEL")); });
    f.Open("Gallery");
    Testing::Tap(f.h, f.Find("Gallery", "Panel/Tabs/Tab_GUN"));
    auto* grid = f.Popup<PopupForGallery>("Gallery")->gridViews[1];
    const auto cell = [&](int i) { return grid->slots[static_cast<size_t>(i)]->Object().GetComponent<GalleryCell>(); };
    ASSERT_NE(cell(3)->Item(), nullptr);
    EXPECT_EQ(cell(2)->Item()->ConditionType(), RewardItem::ConditionTypes::RETENTION);
    EXPECT_EQ(cell(3)->Item()->ConditionType(), RewardItem::ConditionTypes::LEVEL);
    EXPECT_TRUE(cell(2)->lockIcon->ActiveSelf()) << "the login gift is not claimed";
    EXPECT_FALSE(cell(3)->lockIcon->ActiveSelf()) << "the late gun is owned";
    Testing::Tap(f.h, cell(3)->button->Object());
    f.h.Step();
    for (const Inventory& e : PlayerData::Load().Inventories)
        if (e.Type == "GUN") {
            // Checks both sides at once: gun 3 must be in use and any other gun must not.
            EXPECT_EQ(e.InUse, e.Index == 3) << e.Index;
        }
}

// A gun earned at level 0 is every player's from the start: no "Lv - 0", no lock, also in
// the moment before the record lists it; the level-2 gun keeps its line.
TEST_F(GalleryTest, TheGunEveryPlayerHasFromTheStartHasNoLevelLine) {
    f.Open("Gallery");
    // The order matters: the first pass reads the record as opened, the second empties the
    // inventory, which is not filled again afterwards.
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        if (!listed) {
            Testing::StoredRecord::Edit([](PlayerData& d) { d.Inventories.clear(); });
            f.h.Step();
        }
        EXPECT_EQ(Gun(0) != nullptr, listed);
        EXPECT_EQ(Caption(kGun, 0), "");
        EXPECT_FALSE(Locked(kGun, 0));
        // An empty inventory must not unlock the rest: gun 1 still waits for level 2 in both
        // passes.
        EXPECT_EQ(Caption(kGun, 1), "Lv - 2");
        EXPECT_TRUE(Locked(kGun, 1));
    }
}
