#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "game/Game.h"
#include "game/core/Autoplayer.h"
#include "game/core/GameContent.h"
#include "support/SceneHarness.h"

namespace {

// Three rounds of the shipped game from a fresh data folder, the popups visited on every
// hub visit: today's login bonus is claimed once, and its gold buys the first table the
// shop shows in white.
TEST(PopupsAutoplayTest, ThreeCyclesClaimTodayOnceAndSpendItsGoldInTheShop) {
    Testing::SceneHarness h;
    h.Runtime().GetClock().Set({2026, 5, 4, 10, 0, 0}, "UTC");
    Kesto::Game::BootOrThrow(h.Runtime());
    Engine::LogCapture log;
    Kesto::Autoplayer::Start(h.Scenes(), 3);
    // Every text on show, looked at every few frames (a text stays up far longer).
    std::set<std::string> seen;
    long frame = 0;
    ASSERT_TRUE(h.StepUntil([&] {
        if (++frame % 6 == 0)
            for (auto* label : h.Scenes().FindComponents<Engine::TextLabel>())
                if (label->IsActiveAndEnabled() && !label->Text().empty()) seen.insert(label->Text());
        return h.Runtime().QuitRequested();
    }, 60 * 60 * 4));

    std::ifstream in(h.DataDir().Path() / "save.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json save = nlohmann::json::parse(in);
    const auto& record = save.at("player_data");
    EXPECT_EQ(record.at("TotalLoginDays"), 1);
    EXPECT_EQ(record.at("LastLoginDay"), 4);

    // The first login day's gold went on the cheapest table, bought (not earned) and not equipped.
    const auto& rewards = Kesto::GameContent::Of(h.Runtime()).rewards->Entries();
    int firstDayGold = -1, cheapest = -1;
    for (const auto& r : rewards) {
        if (r.ConditionType() == Kesto::RewardItem::ConditionTypes::RETENTION && r.Condition() == 0) firstDayGold = r.AmountToGive();
        if (r.Type() == Kesto::Item::Types::TABLE && r.ConditionType() == Kesto::RewardItem::ConditionTypes::GOLD && cheapest < 0)
            cheapest = r.Condition();
    }
    ASSERT_GE(firstDayGold, cheapest);
    EXPECT_EQ(record.at("Balance"), firstDayGold - cheapest);
    int bought = 0;
    for (const auto& e : record.at("Inventories"))
        if (e.at("Type") == "TABLE" && e.at("Condition") == "GOLD") {
            ++bought;
            EXPECT_EQ(e.at("Index"), 0);
            EXPECT_FALSE(e.at("InUse").get<bool>());
        }
    EXPECT_EQ(bought, 1);

    // Each hub visit closed its four popups with their close buttons, and the first one the
    // daily bonus that opened by itself too: the stack says so at every such close.
    int closes = 0;
    for (const auto& line : log.Lines()) closes += line.text.rfind("stack: ", 0) == 0;
    EXPECT_EQ(closes, 3 * 4 + 1);
    // The gallery's gun tab was looked at after the second level granted a gun: its badge went.
    bool secondGun = false;
    for (const auto& e : record.at("Inventories")) secondGun |= e.at("Type") == "GUN" && e.at("Index") == 1;
    EXPECT_TRUE(secondGun);
    for (const auto& badge : save.at("new_badges").at("Types")) EXPECT_NE(badge, "GUN");

    // The game's fixed texts spell "color": every text of ours on the way spells as they do.
    EXPECT_TRUE(seen.count("pick the color")) << "the first level's hint was not seen";
    EXPECT_TRUE(seen.count("Color symbols")) << "the settings were not seen";
    const char* british[] = {"colour", "favour", "grey", "centre", "honour", "licence", "cancelled", "organis",
                             "realis", "customis", "personalis", "recognis", "behaviour", "travelled"};
    for (const std::string& text : seen) {
        std::string lower = text;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : british) EXPECT_EQ(lower.find(word), std::string::npos) << '"' << text << '"';
    }
}

}  // namespace
