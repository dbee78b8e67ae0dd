/*
 * Builds a scene with three probe popups under one holder, boots the game into it, and checks what
 * is shown and what is on top after taps, back presses and bus messages. Each test starts with the
 * holder initialized and nothing open. Closing is tested along two paths: a tap on the guard has
 * popped the popup as soon as the tap helper returns, while the close button and the back key go
 * through the message bus and need further steps. Side effects such as haptics and adverts are
 * running totals, so tests compare them with a value taken beforehand.
 */
#include <gtest/gtest.h>

#include "engine/bus/MessageBus.h"
#include "engine/core/Log.h"
#include "engine/fx/Haptics.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/Events.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"
#include "support/SceneHarness.h"
#include "support/UiTap.h"

using namespace Engine;
using namespace Kesto;
using namespace Kesto::UI;

namespace {

// Counts the hooks the stack calls.
class ProbePopup : public PopupBase {
public:
    // The counts add up over a whole test and are not reset on closing, so a popup opened twice
    // ends with willOpen at 2.
    int initialized = 0, willOpen = 0, closed = 0;
    // False is also the starting value, so a false here tells something only when willOpen shows
    // that the hook has run.
    bool activeInWillOpen = false;
    void Initialize() override {
        PopupBase::Initialize();
        ++initialized;
    }
    void WillOpen() override {
        ++willOpen;
        activeInWillOpen = Object().ActiveSelf();
    }
    void OnClosed() override {
        ++closed;
        PopupBase::OnClosed();
    }
};

// With both pairs at 0.5 the rectangle is placed from its parent's centre. The close button, 340
// right and 340 up on an 800 wide panel whose edge is 400 from the centre, therefore lands in the
// corner.
SceneObject* Ui(SceneObject* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    SceneObject* o = parent->CreateChild(name);
    o->AddComponent<LayoutRect>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return o;
}

// A hub-like scene: a touch guard over the whole screen, then three popups in the middle,
// each with a close button in its top right corner. The game boots first (director,
// catalogues), so closing asks for real adverts.
struct PopupsHolderTest : ::testing::Test {
    // Declared before the harness and so destroyed after it: the game is booted on this directory.
    Testing::TempDir content;
    Testing::SceneHarness h;
    // The scene's builder fills in the holder and the popup pointers, so they are unset until Hub
    // has loaded.
    PopupsHolder* holder = nullptr;
    std::map<std::string, ProbePopup*> popups;
    std::vector<std::string> names = {"Settings", "DailyBonus", "Shop"};

    void SetUp() override {
        Testing::WriteTestCatalogue(content.Path());
        // The builder runs when the scene loads, not here. It must be registered before the boot
        // below, which names Hub as the scene to start in.
        h.Scenes().Register("Hub", [this](SceneManager& s) {
            auto build = s.Build();
            SceneObject* canvas = s.CreateObject("Canvas");
            canvas->AddComponent<LayoutRect>();
            canvas->AddComponent<UiCanvas>();
            SceneObject* holderObject = canvas->CreateChild("PopupsHolder");
            holderObject->AddComponent<LayoutRect>()->Stretch();
            holder = holderObject->AddComponent<PopupsHolder>();
            // Created before the panels so that it lies behind them; otherwise a guard over the
            // whole screen would take the taps meant for a popup.
            SceneObject* guard = holderObject->CreateChild("TouchGuard");
            guard->AddComponent<LayoutRect>()->Stretch();
            guard->AddComponent<UiImage>()->SetColor({0.f, 0.f, 0.f, 0.5f});
            holder->touchGuard = guard->AddComponent<UiButton>();
            for (const std::string& name : names) {
                SceneObject* panel = Ui(holderObject, name, {0.f, 0.f}, {800.f, 800.f});
                panel->AddComponent<UiImage>();
                auto* popup = panel->AddComponent<ProbePopup>();
                SceneObject* close = Ui(panel, "Close", {340.f, 340.f}, {100.f, 100.f});
                close->AddComponent<UiImage>();
                popup->closeButton = close->AddComponent<UiButton>();
                popups[name] = popup;
            }
        });
        Game::BootOrThrow(h.Runtime(), {content.Path(), "Hub"});
        // The scene arrives some steps after the boot. The assertion ends SetUp if it does not, as
        // the next line would then go through a null holder.
        ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "Hub"; }, 10));
        holder->Initialize();
        h.Step();
    }

    // The map's operator[] adds a null entry for an unknown name, so the helpers may be given only
    // the three names, in their exact spelling.
    bool Open(const std::string& name) { return popups[name]->Object().ActiveSelf(); }
    bool GuardShown() { return holder->touchGuard->Object().ActiveSelf(); }
    size_t Taps() { return Haptics::Of(h.Runtime()).Played().size(); }
    int Adverts() { return Publisher::Of(h.Runtime()).InterstitialRequests(); }
    void TapGuard() { Testing::TapAt(h, {60.f, 60.f}); }   // beside every popup
    void TapClose(const std::string& name) { Testing::Tap(h, popups[name]->closeButton->Object()); }
};

}  // namespace

TEST_F(PopupsHolderTest, InitializeRegistersAndHidesEveryPopupAndTheGuard) {
    EXPECT_EQ(holder->popupRefsDict.size(), 3u);
    for (const std::string& name : names) {
        EXPECT_EQ(holder->popupRefsDict.at(PopupsHolder::KeyOf(name)), popups[name]);
        EXPECT_EQ(popups[name]->initialized, 1);
        EXPECT_FALSE(Open(name)) << name;
    }
    // The key is the name in capitals behind POPUP_. The literal pins that form, which the loop
    // above cannot do because it asks KeyOf itself.
    EXPECT_TRUE(holder->popupRefsDict.count("POPUP_DAILYBONUS"));
    EXPECT_FALSE(GuardShown());
    EXPECT_EQ(holder->currentPopup(), nullptr);
}

TEST_F(PopupsHolderTest, ShowFindsThePopupInAnyCaseAndOpensItOnce) {
    // The popup stays open from one round to the next, so only the first request opens it; the
    // other two must find it under a different spelling and leave the stack alone.
    for (const char* request : {"shop", "Shop", "SHOP"}) {
        SCOPED_TRACE(request);
        holder->Show(request);
        EXPECT_EQ(holder->currentPopup(), popups["Shop"]);
        EXPECT_EQ(holder->popupStack.size(), 1u);   // already in front: not pushed again
        EXPECT_TRUE(Open("Shop"));
        EXPECT_TRUE(GuardShown());
    }
    EXPECT_EQ(popups["Shop"]->willOpen, 1);
    EXPECT_FALSE(popups["Shop"]->activeInWillOpen);   // refreshed before it shows

    holder->Show("Gallery");   // no such popup
    EXPECT_EQ(holder->popupStack.size(), 1u);
    EXPECT_EQ(holder->currentPopup(), popups["Shop"]);
}

TEST_F(PopupsHolderTest, TouchGuardClosesOnlyTheTopPopupAtOnceWithoutTapSound) {
    holder->Show("Settings");
    holder->Show("DailyBonus");
    h.Step();
    // Taken once both popups are up, so that nothing caused by opening them enters the differences
    // below.
    const size_t taps = Taps();
    const int adverts = Adverts();

    TapGuard();
    EXPECT_FALSE(Open("DailyBonus"));
    EXPECT_TRUE(Open("Settings"));
    EXPECT_EQ(holder->currentPopup(), popups["Settings"]);
    EXPECT_TRUE(GuardShown());
    EXPECT_EQ(popups["DailyBonus"]->closed, 1);
    EXPECT_EQ(popups["Settings"]->closed, 0);
    EXPECT_EQ(Adverts(), adverts + 1);
    // The close button plays a haptic and the guard does not, although both ask for an advert.
    EXPECT_EQ(Taps(), taps);

    TapGuard();
    EXPECT_FALSE(Open("Settings"));
    EXPECT_FALSE(GuardShown());
    EXPECT_EQ(holder->currentPopup(), nullptr);
    EXPECT_EQ(popups["Settings"]->closed, 1);
    EXPECT_EQ(Adverts(), adverts + 2);
    EXPECT_EQ(Taps(), taps);
}

TEST_F(PopupsHolderTest, TappingInsideAPopupDoesNotClose) {
    holder->Show("Shop");
    h.Step();
    Testing::Tap(h, popups["Shop"]->Object());
    // One more step lets a close message arrive, so a popup that closed late over the bus would be
    // caught too.
    h.Step();
    EXPECT_TRUE(Open("Shop"));
    EXPECT_EQ(popups["Shop"]->closed, 0);
}

TEST_F(PopupsHolderTest, CloseButtonTapsAdvertisesAndPopsOnTheBusUpdate) {
    holder->Show("Settings");
    holder->Show("Shop");
    h.Step();
    const size_t taps = Taps();
    const int adverts = Adverts();
    LogCapture log;

    TapClose("Shop");
    // The hook, the haptic and the advert are expected right after the tap; the pop is checked
    // only after the step that delivers the close message.
    EXPECT_EQ(popups["Shop"]->closed, 1);
    EXPECT_EQ(Taps(), taps + 1);
    EXPECT_EQ(Haptics::Of(h.Runtime()).Played().back(), "RigidImpact");
    EXPECT_EQ(Adverts(), adverts + 1);
    h.Step();
    EXPECT_FALSE(Open("Shop"));
    EXPECT_TRUE(Open("Settings"));
    EXPECT_TRUE(GuardShown());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "stack: Settings"));

    TapClose("Settings");
    h.Step();
    EXPECT_FALSE(Open("Settings"));
    EXPECT_FALSE(GuardShown());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "stack: "));
    EXPECT_EQ(popups["Settings"]->closed, 1);
    EXPECT_EQ(popups["Shop"]->closed, 1);   // the close message path does not call OnClosed again
}

TEST_F(PopupsHolderTest, BackClosesTheFrontPopupAsItsCloseButtonDoesAndNothingWithoutOne) {
    LogCapture log;
    BackKey::Press(h.Runtime());   // no popup open: nothing happens, nothing is logged as wrong
    h.Step(2);
    EXPECT_EQ(holder->currentPopup(), nullptr);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "No popup to close?"));
    // Wanted follows the stack: false with nothing open, true while one popup or more is, and
    // false again once the last has gone.
    EXPECT_FALSE(BackKey::Wanted(h.Runtime()));

    holder->Show("Settings");
    holder->Show("Shop");
    EXPECT_TRUE(BackKey::Wanted(h.Runtime()));
    h.Step();
    const size_t taps = Taps();
    BackKey::Press(h.Runtime());
    h.Step(2);   // delivered in the next bus phase, popped on the one after
    EXPECT_FALSE(Open("Shop"));
    EXPECT_TRUE(Open("Settings"));
    EXPECT_EQ(popups["Shop"]->closed, 1);
    // The same single haptic as a tap on the close button, since back acts through that button.
    EXPECT_EQ(Taps(), taps + 1);
    EXPECT_TRUE(BackKey::Wanted(h.Runtime()));

    // A close button that cannot be pressed now keeps its popup.
    popups["Settings"]->closeButton->SetInteractable(false);
    BackKey::Press(h.Runtime());
    h.Step(2);
    EXPECT_TRUE(Open("Settings"));
    popups["Settings"]->closeButton->SetInteractable(true);
    BackKey::Press(h.Runtime());
    h.Step(2);
    EXPECT_FALSE(Open("Settings"));
    EXPECT_FALSE(GuardShown());
    EXPECT_FALSE(BackKey::Wanted(h.Runtime()));

    // A tap on the guard behind the popups pops at once, and back goes with the last popup.
    holder->Show("Shop");
    h.Step();
    EXPECT_TRUE(BackKey::Wanted(h.Runtime()));
    TapGuard();
    EXPECT_FALSE(BackKey::Wanted(h.Runtime()));
}

TEST_F(PopupsHolderTest, ACloseMessageThatMissesTheTopOrFindsNoPopupChangesNothing) {
    auto& bus = MessageBus::Of(h.Runtime());
    LogCapture log;
    // The message waits for the next update, so nothing can be checked before the step. Its
    // payload is the name of the popup to close.
    bus.SendNextUpdate(Events::POPUP_CLOSED, std::string("Settings"));
    h.Step();
    // A close message on an empty stack ends in this error line, whereas a back press on an empty
    // stack must not log it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No popup to close?"));

    // The settings close is pending when the daily bonus opens on top of it.
    holder->Show("Settings");
    h.Step();
    bus.SendNextUpdate(Events::POPUP_CLOSED, std::string("Settings"));
    holder->Show("DailyBonus");
    h.Step();
    // The message names Settings, but DailyBonus is on top when it arrives, so neither is popped.
    // Popping the top without comparing names would have closed DailyBonus.
    ASSERT_EQ(holder->popupStack.size(), 2u);
    EXPECT_EQ(holder->currentPopup(), popups["DailyBonus"]);
    EXPECT_TRUE(Open("Settings"));
    EXPECT_TRUE(GuardShown());
}

TEST_F(PopupsHolderTest, ReopeningRefreshesAgainAndKeysDifferingOnlyInCaseKeepTheFirst) {
    holder->Show("Shop");
    TapGuard();
    holder->Show("shop");
    // The guard took the popup off the stack in between, so the second Show is a new opening and
    // runs WillOpen again, unlike a Show for the popup already on top.
    EXPECT_EQ(popups["Shop"]->willOpen, 2);
    EXPECT_TRUE(Open("Shop"));

    // SHOP and Shop both give the key POPUP_SHOP. The twin is created last, so the original is
    // registered first and keeps the key.
    SceneObject* twin = holder->Object().CreateChild("SHOP");
    twin->AddComponent<LayoutRect>();
    twin->AddComponent<ProbePopup>();
    LogCapture log;
    holder->Initialize();
    EXPECT_TRUE(log.ContainsPart("POPUP_SHOP"));
    EXPECT_EQ(holder->popupRefsDict.at("POPUP_SHOP"), popups["Shop"]);
    // The twin loses the key but is hidden all the same; otherwise it would stay on screen with no
    // way to reach it by name.
    EXPECT_FALSE(twin->ActiveSelf());
    // Shop was open when the holder was initialized again, so this shows that Initialize also
    // empties the stack.
    EXPECT_TRUE(holder->popupStack.empty());
}
