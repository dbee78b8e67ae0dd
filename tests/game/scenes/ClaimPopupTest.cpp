/*
 * Shows the claim popup in a scene of its own and checks its texts, colours, effects, sounds and
 * fill as frames pass. The fixture builds the popup inactive; a test activates it, calls Show and
 * then steps, because part of the result is there when Show returns and the rest comes with the
 * animation on later frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenComponents.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/ResultScene.h"
#include "game/authoring/SceneWidgets.h"
#include "game/scenes/PopupForClaimItem.h"
#include "game/scenes/SceneFixture.h"
#include "game/scenes/ScreenLayout.h"

using namespace Kesto;
using Fill = PopupForClaimItem::FillType;

namespace {

struct ClaimPopupScene {
    Testing::SceneFixture f;
    PopupForClaimItem* popup = nullptr;
    Engine::TexturePtr picture = std::make_shared<Engine::Texture>("Item", 32, 16);

    ClaimPopupScene() {
        // The builder keeps `this`, so the fixture has to stay at its address. It is registered
        // before Boot, which runs it and so sets `popup`.
        f.h.Scenes().Register("Popup", [this](Engine::SceneManager& s) {
            auto build = s.Build();
            popup = BuildClaimPopup(s, Widgets::Canvas(s, "Canvas"));
            popup->Object().SetActive(false);
        });
        f.Boot("Popup");
    }
};

}  // namespace

TEST(ClaimPopupTest, TextsColoursEffectsAndFillFollowTheFillType) {
    struct Case {
        Fill fill;
        const char* title;
        const char* button;
        // Indices into the popup's buttonColors and fxs.
        int color, fx;
        float from, to;
        bool reward;
    };
    const Case cases[] = {{Fill::THIRTY, "NEXT REWARD", "OK", 0, 0, 0.f, 0.3f, false},
                          {Fill::SIXTY, "NEXT REWARD", "OK", 0, 0, 0.3f, 0.6f, false},
                          {Fill::FULL, "NEW ITEM", "Claim", 1, 1, 0.6f, 1.f, true}};
    for (const Case& c : cases) {
        // Two cases share a title, so the enum's number tells them apart in a failure.
        SCOPED_TRACE(c.title + std::string(" ") + std::to_string(int(c.fill)));
        ClaimPopupScene scene;
        PopupForClaimItem* p = scene.popup;
        p->Object().SetActive(true);
        // Hidden until the animation starts.
        EXPECT_FALSE(p->titleLabel->Object().ActiveSelf());
        EXPECT_FALSE(p->fxs[0]->ActiveSelf());
        p->Show(scene.picture, c.fill);
        EXPECT_EQ(p->titleLabel->Text(), c.title);
        EXPECT_EQ(p->closeButton->Object().GetComponentInChildren<Engine::TextLabel>()->Text(), c.button);
        EXPECT_EQ(p->closeButton->Object().GetComponent<Engine::UiImage>()->Color(), p->buttonColors[size_t(c.color)]);
        // The sprite is dereferenced below, which is undefined on an empty optional, so the test
        // stops here without one.
        ASSERT_TRUE(p->sprite.has_value());
        EXPECT_EQ(p->icon->GetSprite(), *p->sprite);
        EXPECT_EQ(p->iconBg->GetSprite(), *p->sprite);
        EXPECT_FALSE(p->closeButton->Object().ActiveSelf());
        scene.f.h.Step();
        EXPECT_TRUE(p->closeButton->Object().ActiveSelf());
        EXPECT_TRUE(p->titleLabel->Object().ActiveSelf());
        EXPECT_EQ(p->fxs[size_t(c.fx)]->ActiveSelf(), true);
        EXPECT_EQ(p->fxs[size_t(1 - c.fx)]->ActiveSelf(), false);
        EXPECT_EQ(scene.f.Started("progressUpSfx"), 1);
        scene.f.h.Step(15);   // a quarter of a second: half way
        // For SIXTY the middle is 0.3 + 0.3 * 0.5 = 0.45. The tolerance leaves room for a frame or
        // two: a thirtieth of FULL's range of 0.4 is about 0.013.
        EXPECT_NEAR(p->icon->FillAmount(), c.from + (c.to - c.from) * 0.5f, 0.04f);
        // 0.25 s and 0.3 s together pass the half second the fill takes, so the end value can be
        // compared without a margin.
        scene.f.h.StepSeconds(0.3);
        EXPECT_FLOAT_EQ(p->icon->FillAmount(), c.to);
        EXPECT_EQ(scene.f.Started("rewardObtainSfx"), c.reward ? 1 : 0);
        EXPECT_EQ(p->titleLabel->Object().GetComponent<Engine::TweenAnimation>()->IsPlaying(), c.reward);
    }
}

TEST(ClaimPopupTest, AnUnknownFillTypeStopsTheAnimationButThePopupCanStillBeClosed) {
    ClaimPopupScene scene;
    // Capturing starts before Show, so the message is caught whether it comes from Show or from a
    // later frame.
    Engine::LogCapture log;
    scene.popup->Object().SetActive(true);
    scene.popup->Show(scene.picture, static_cast<Fill>(7));
    scene.f.h.Step(3);
    EXPECT_TRUE(log.ContainsPart("Unknown FillType: 7"));
    EXPECT_TRUE(scene.popup->closeButton->Object().ActiveSelf());
    EXPECT_EQ(scene.f.Started("progressUpSfx"), 0);
}

// Each title and button caption sits inside the panel with room at its sides, however long.
TEST(ClaimPopupTest, TheTitleAndTheButtonFitThePanelWithRoomToSpare) {
    // SIXTY has the same title and caption as THIRTY, so these two cover the texts.
    for (Fill fill : {Fill::THIRTY, Fill::FULL}) {
        ClaimPopupScene scene;
        scene.popup->Object().SetActive(true);
        scene.popup->Show(scene.picture, fill);
        // The title and the button are hidden until the frame after Show, so the texts are
        // measured once they are up.
        scene.f.h.Step(2);
        const std::vector<std::string> outside = Testing::TextsOutsideTheirBoxes(scene.f.h.Runtime(), &scene.popup->Object());
        // The message is evaluated just on failure, when the list has a front element.
        EXPECT_TRUE(outside.empty()) << outside.front();
        EXPECT_TRUE(scene.popup->titleLabel->Object().ActiveInHierarchy());
    }
}
