/*
 * Reads the shipped content with the game's own readers and checks what play depends on: catalogue
 * sizes, the order and conditions of rewards, sound settings, and the templates loaded by address.
 * The catalogue tests need little more than a ContentReader on the source folder. The template
 * tests build a scene, give its asset loader the content and component registrations, then step
 * frames until a load task is done. The tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/ContentReader.h"
#include <fmt/format.h>

#include "game/core/GameContent.h"

namespace {

// The shipped catalogues read through the game's own loader, with every picture,
// material and clip they name.
TEST(ShippedCatalogues, LoadThroughTheGame) {
    // Declared before the content built on it, so it is also destroyed after it.
    Engine::Runtime runtime;
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    Kesto::GameContent content(runtime);
    ASSERT_NO_THROW(content.Load(reader));
    ASSERT_TRUE(content.Loaded());
    // A lower bound, so levels can be added without touching this test.
    EXPECT_GE(content.levels->Entries().size(), 12u);
}

using Kesto::RewardItem;
using Types = Kesto::Item::Types;
using Conditions = RewardItem::ConditionTypes;

// What the hub, the result scene, the shop and the login bonus need from the rewards.
TEST(ShippedCatalogues, RewardsCoverToolsTablesAndSevenLoginDays) {
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    auto rewards = Kesto::GameContent::ReadRewards(reader);
    // Holds pointers into the entries of rewards, which must outlive it. Items keep their
    // catalogue order within a type, and the index checks below depend on that.
    std::map<Types, std::vector<const RewardItem*>> byType;
    for (const auto& r : rewards->Entries()) {
        EXPECT_NE(r.Thumbnail(), nullptr);
        byType[r.Type()].push_back(&r);
    }
    for (auto [type, atLeast] : {std::pair{Types::GUN, 4}, {Types::SCISSORS, 3}, {Types::SHAVER, 3}}) {
        SCOPED_TRACE(int(type));
        // A type missing from the catalogue gets an empty list here, so it fails the count below,
        // and the assertion on emptiness stops the test before front() is called.
        const auto& items = byType[type];
        int byLevel = int(std::count_if(items.begin(), items.end(), [](auto* r) { return r->ConditionType() == Conditions::LEVEL; }));
        EXPECT_GE(byLevel, atLeast);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front()->ConditionType(), Conditions::LEVEL);
        EXPECT_EQ(items.front()->Condition(), 0) << "a fresh record owns one";
    }
    // Players' records name items by their index within the type: the items of the first
    // catalogue keep theirs, and later ones come after them.
    struct Kept {
        Types type;
        Conditions condition;
        int value;
    };
    // Only the order within a type matters: the third GUN row, for example, is expected at GUN
    // index 2 with level 5. Append new rows after those of their type; never reorder them.
    std::vector<Kept> first = {{Types::GUN, Conditions::LEVEL, 0},       {Types::GUN, Conditions::LEVEL, 2},
                               {Types::GUN, Conditions::LEVEL, 5},       {Types::GUN, Conditions::LEVEL, 8},
                               {Types::GUN, Conditions::RETENTION, 4},   {Types::SCISSORS, Conditions::LEVEL, 0},
                               {Types::SCISSORS, Conditions::LEVEL, 3},  {Types::SCISSORS, Conditions::LEVEL, 7},
                               {Types::SHAVER, Conditions::LEVEL, 0},    {Types::SHAVER, Conditions::LEVEL, 4},
                               {Types::SHAVER, Conditions::LEVEL, 9}};
    // The eight prices take TABLE indices 0 to 7, which puts the level table at 8 and the
    // retention table at 9.
    for (int price : {50, 100, 150, 200, 250, 300, 400, 500}) first.push_back({Types::TABLE, Conditions::GOLD, price});
    first.push_back({Types::TABLE, Conditions::LEVEL, 0});
    first.push_back({Types::TABLE, Conditions::RETENTION, 2});
    // The next index to check for each type; a type seen for the first time starts at 0.
    std::map<Types, size_t> at;
    for (const Kept& k : first) {
        const size_t i = at[k.type]++;
        SCOPED_TRACE(fmt::format("{} {}", k.type, i));
        // Stops the test here, since the two lines after it would read past the end of a list that
        // is too short.
        ASSERT_LT(i, byType[k.type].size());
        EXPECT_EQ(byType[k.type][i]->ConditionType(), k.condition);
        EXPECT_EQ(byType[k.type][i]->Condition(), k.value);
    }
    // Gold comes only from the login bonus: every table for sale must be within its total.
    int loginGold = 0, tablesForGold = 0, retention = 0, retentionItems = 0;
    std::vector<int> days;
    for (const auto& r : rewards->Entries()) {
        if (r.ConditionType() != Conditions::RETENTION) continue;
        ++retention;
        days.push_back(r.Condition());
        if (r.Type() == Types::GOLD) loginGold += r.AmountToGive();
        else ++retentionItems;
        if (r.Type() == Types::TABLE) {
            EXPECT_GE(r.Condition(), 0);
        }
    }
    std::sort(days.begin(), days.end());
    // Sorted, the days must be exactly 0 to 6, so a gap fails and so does a day with two rewards.
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(retention, 7);
    EXPECT_GE(retentionItems, 1);
    // Fewer than seven of the login rewards are items, so at least one day gives gold.
    EXPECT_LT(retentionItems, 7);
    bool tableOnALoginDay = false;
    for (const auto* r : byType[Types::TABLE]) {
        if (r->ConditionType() == Conditions::GOLD) {
            ++tablesForGold;
            // Compares one price at a time: the bonus has to cover the dearest table, not all of
            // them together.
            EXPECT_LE(r->Condition(), loginGold);
            EXPECT_GT(r->Condition(), 0);
        }
        tableOnALoginDay |= r->ConditionType() == Conditions::RETENTION;
    }
    EXPECT_GE(tablesForGold, 8);
    EXPECT_TRUE(tableOnALoginDay);
}

// The twelve sounds, the tools' ones looping under their own identifiers.
TEST(ShippedCatalogues, ToolSoundsLoopWithDistinctIdentifiers) {
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    auto t = Kesto::GameContent::ReadSounds(reader);
    // Pointers into the sound table, which t keeps alive for the whole test.
    const Kesto::MasterData::SoundSetting* all[] = {&t->MainBgm(), &t->RewardObtainSfx(), &t->ResultSfx(), &t->ProgressUpSfx(),
                                                    &t->ButtonSfx(), &t->LikeItSfx(), &t->VictorySfx(), &t->ShaverSfx(),
                                                    &t->MarkerPenSfx(), &t->TuftingSfx(), &t->BrushSfx(), &t->CutoutSfx()};
    for (auto* s : all) {
        // Must stop the test on a missing clip, because the next line reads its length.
        ASSERT_NE(s->clip, nullptr);
        EXPECT_GT(s->clip->Seconds(), 0.05);
    }
    std::set<std::string> ids;
    for (auto* s : {&t->MainBgm(), &t->ShaverSfx(), &t->MarkerPenSfx(), &t->TuftingSfx(), &t->BrushSfx(), &t->CutoutSfx()}) {
        EXPECT_TRUE(s->playOptions.loop);
        EXPECT_FALSE(s->playOptions.id.empty());
        ids.insert(s->playOptions.id);
    }
    // Two sounds sharing an identifier would leave only five in the set.
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(t->MainBgm().playOptions.track, Engine::SoundTrack::Music);
}

}  // namespace

#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/TweenComponents.h"
#include "game/tools/ContentComponents.h"
#include "support/SceneHarness.h"

namespace {

// Every level's four templates load by address through the asset loader, asynchronously,
// as the level manager loads them.
TEST(ShippedLevels, LoadByAddressThroughTheAssetLoader) {
    Testing::SceneHarness h;
    h.Build("Level", [](Engine::SceneManager&) {});
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    loader.SetContent(std::make_shared<Engine::ContentReader>(KESTO_SOURCE_CONTENT));
    // Both sets of components are registered before the first template is instantiated, because
    // templates name their components and the registry has to know them by then.
    Engine::RegisterTweenComponents(loader.Registry());
    Kesto::RegisterContentComponents(loader.Registry());
    auto levels = Kesto::GameContent::ReadLevels(loader.Content());
    for (const auto& level : levels->Entries()) {
        for (const char* name : {"Draw_Paths", "Tuft_Paths", "Tuft_PixelHolders", "Cutout_Paths"}) {
            // The pattern comes from the catalogue, so it cannot be checked at compile time; one
            // that does not suit the two arguments throws here.
            std::string address = fmt::format(fmt::runtime(levels->AssetPathFormat()), level.FolderName(), name);
            // Addresses are given without the extension, as in "Templates/YarnPixel" below, so a
            // trailing ".json" is cut off. The length test comes first to keep the subtraction
            // from wrapping on a short string.
            if (address.size() > 5 && address.compare(address.size() - 5, 5, ".json") == 0) address.resize(address.size() - 5);
            SCOPED_TRACE(address);
            auto task = loader.Instantiate(address);
            // Loading moves on as frames are stepped, so the wait has to drive the harness; the
            // last argument limits it, and a load that never ends fails the test instead of
            // hanging it.
            ASSERT_TRUE(h.StepUntil([&] { return task.IsDone(); }, 10));
            ASSERT_FALSE(task.Failed());
            Engine::SceneObject* root = task.Result();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->Name(), name);
            // Checked against this level's own number of colours: an index that is fine in one
            // level may be out of range in another with fewer.
            EXPECT_NO_THROW(Kesto::CheckColorIndices(*root, int(level.Colors().size()), address));
            // Removed before the next load, so templates do not pile up in the one scene used for
            // all levels.
            root->Destroy();
        }
    }
}

}  // namespace

#include "engine/physics/BoxCollider.h"
#include "game/tools/YarnPixel.h"

namespace {

// The yarn pixel pool entries: a drawn piece of yarn, one with a collider for the grid tool.
TEST(ShippedTemplates, YarnPixelEntriesLoad) {
    Testing::SceneHarness h;
    h.Build("Level", [](Engine::SceneManager&) {});
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    loader.SetContent(std::make_shared<Engine::ContentReader>(KESTO_SOURCE_CONTENT));
    Kesto::RegisterContentComponents(loader.Registry());
    // Both entries go through the same checks; only the presence of a collider may differ.
    for (bool collider : {false, true}) {
        auto task = loader.Instantiate(collider ? "Templates/YarnPixel_COL" : "Templates/YarnPixel");
        ASSERT_TRUE(h.StepUntil([&] { return task.IsDone(); }, 10));
        Engine::SceneObject* o = task.Result();
        EXPECT_EQ(o->Tag(), "YarnPixel");
        auto* px = o->GetComponent<YarnPixel>();
        ASSERT_NE(px, nullptr);
        ASSERT_NE(px->MeshRenderer(), nullptr);
        EXPECT_EQ(px->Material()->Name(), "YarnPixel");
        // Works both ways: the collider entry must have a box, and the plain one must not.
        EXPECT_EQ(o->GetComponent<Engine::BoxCollider>() != nullptr, collider);
    }
}

}  // namespace
