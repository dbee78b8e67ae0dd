/*
 * Builds small scenes in code and drives the HUD widgets and the camera switcher through their
 * public calls, stepping frames wherever an animation has to run. The HUD tests go through Hud,
 * which passes each call on to the widget wired up in SetUp, and then read the result from the
 * scene objects themselves. The camera tests gather virtual cameras by name and watch their
 * priorities and follow targets. Each test gets a freshly built scene from its fixture, so nothing
 * carries over between them.
 */
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiCanvas.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"

using namespace Engine;
using namespace Kesto;
using namespace Kesto::UI;

namespace {

// A small HUD: three dots, a bar, a hint, a praise label, a description, a picture group and a curtain.
struct HudFixture : ::testing::Test {
    Testing::SceneHarness h;
    Hud* hud = nullptr;
    SceneObject* pictureGroup = nullptr;
    // Separate textures let a sprite comparison tell the dot states apart. The array is indexed by
    // the StepIndicator state constants, so its order has to match them.
    std::array<Sprite, 3> sprites{Sprite{std::make_shared<Texture>("ahead", 1, 1)},
                                  Sprite{std::make_shared<Texture>("current", 1, 1)},
                                  Sprite{std::make_shared<Texture>("done", 1, 1)}};

    SceneObject* UiChild(SceneObject* parent, const std::string& name) {
        SceneObject* o = parent->CreateChild(name);
        o->AddComponent<LayoutRect>();
        return o;
    }

    void SetUp() override {
        h.Build("Hud", [&](SceneManager& s) {
            SceneObject* root = s.CreateObject("HUD");
            root->AddComponent<LayoutRect>();
            root->AddComponent<UiCanvas>();
            auto* gui = root->AddComponent<GuiManager>();
            hud = root->AddComponent<Hud>();
            gui->hud = hud;

            auto* indicator = UiChild(root, "Steps")->AddComponent<StepIndicator>();
            indicator->sprites = sprites;
            for (int i = 0; i < 3; ++i)
                indicator->dots.push_back(UiChild(&indicator->Object(), "Dot" + std::to_string(i))->AddComponent<UiImage>());
            hud->stepIndicator = indicator;

            SceneObject* bar = UiChild(root, "Bar");
            hud->stepProgressBar = bar->AddComponent<StepProgressBar>();
            hud->stepProgressBar->barFill = UiChild(bar, "Fill")->AddComponent<UiImage>();
            // This is the fill's width at a full bar. The tests expect -410 at 0 and -10 at 1, a
            // travel of 400 between them.
            hud->stepProgressBar->maxSizeDeltaY = -10.f;

            SceneObject* hint = UiChild(root, "TapAndHold");
            auto* tap = hint->AddComponent<TapAndHold>();
            tap->fingerUp = UiChild(hint, "Up");
            tap->fingerDown = UiChild(hint, "Down");
            // Hidden from the start, so the first ShowTapAndHold(true) really switches the object
            // on.
            hint->SetActive(false);
            hud->tapAndHold = tap;

            SceneObject* praise = UiChild(root, "Praise");
            auto* floating = praise->AddComponent<FloatingLabel>();
            // The text sits on the same object as the FloatingLabel, so moving and scaling that
            // object carries the text along.
            floating->label = praise->AddComponent<TextLabel>();
            hud->floatingLabel = floating;
            hud->praisePhrases = {"Great!", "Lovely!"};

            hud->descriptionLabel = UiChild(root, "Description")->AddComponent<TextLabel>();
            pictureGroup = UiChild(root, "Picture");
            // The image lies two levels below the group, which lets a test tell hiding the whole
            // group from hiding the image or its frame.
            SceneObject* frame = UiChild(pictureGroup, "Frame");
            hud->targetImage = UiChild(frame, "Image")->AddComponent<UiImage>();
            hud->curtain = UiChild(root, "Curtain");
        });
    }

    float FillWidth() { return hud->stepProgressBar->barFill->Object().GetComponent<LayoutRect>()->SizeDelta().x; }
    const Sprite& DotSprite(int i) { return hud->stepIndicator->dots[i]->GetSprite(); }
};

TEST_F(HudFixture, ProgressBarClampsAndMarksTheCurrentDotDoneOnlyAtOne) {
    struct Case { float value; float width; bool done; };
    // -0.5 is held at 0 and gives -410, 0.999 gives -10.4, and 1.7 is held at 1 and gives -10. The
    // middle case shows that almost full is not yet done.
    const Case cases[] = {{-0.5f, -410.f, false}, {0.999f, -410.f + 0.999f * 400.f, false}, {1.7f, -10.f, true}};
    for (const Case& c : cases) {
        // Puts dot 0 back to current, so that a done mark can only come from this case's own
        // value.
        hud->StepIndicator()->CurrentIndex(0);
        hud->StepProgressBar()->Percentage(c.value);
        EXPECT_NEAR(FillWidth(), c.width, 1e-3) << c.value;
        EXPECT_EQ(DotSprite(0) == sprites[StepIndicator::kDone], c.done) << c.value;
    }
    for (int i = 0; i < 5; ++i) {  // every frame at 1 keeps the dot done
        hud->StepProgressBar()->Percentage(1.f);
        h.Step();
        EXPECT_TRUE(DotSprite(0) == sprites[StepIndicator::kDone]);
    }
}

TEST_F(HudFixture, StepIndicatorStylesDotsAndPunchesOnlyTheCurrentOne) {
    hud->StepIndicator()->CurrentIndex(0);
    EXPECT_TRUE(DotSprite(0) == sprites[StepIndicator::kCurrent]);
    EXPECT_TRUE(DotSprite(1) == sprites[StepIndicator::kAhead]);
    EXPECT_TRUE(DotSprite(2) == sprites[StepIndicator::kAhead]);
    h.Step(5);
    // Five frames in, the punch is still under way; half a second later the scale must have
    // settled back at 1, or repeated punches would drift.
    EXPECT_NE(hud->stepIndicator->dots[0]->Object().transform.LocalScale().x, 1.f);  // punching
    h.StepSeconds(0.5);
    EXPECT_NEAR(hud->stepIndicator->dots[0]->Object().transform.LocalScale().x, 1.f, 1e-4);

    // 3 is one past the last dot: each dot counts as passed, and there is no current one left to
    // punch.
    hud->StepIndicator()->CurrentIndex(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(DotSprite(i) == sprites[StepIndicator::kDone]);
    h.Step(5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hud->stepIndicator->dots[i]->Object().transform.LocalScale().x, 1.f);
    hud->StepIndicator()->PunchCurrent();  // outside the dots: ignored
}

TEST_F(HudFixture, DescriptionPictureAndCurtainShowAndHideTheirObjects) {
    hud->Description("apply glue");
    EXPECT_TRUE(hud->descriptionLabel->Object().ActiveSelf());
    EXPECT_EQ(hud->descriptionLabel->Text(), "apply glue");
    hud->Description("");
    EXPECT_FALSE(hud->descriptionLabel->Object().ActiveSelf());

    hud->TargetImageSprite(std::make_shared<Texture>("rug", 2, 2));
    EXPECT_TRUE(pictureGroup->ActiveSelf());
    hud->TargetImageSprite(nullptr);
    EXPECT_FALSE(pictureGroup->ActiveSelf());  // the whole group, not only the image
    // The image's own flag stays on, because only the group above it was switched off.
    EXPECT_TRUE(hud->targetImage->Object().ActiveSelf());

    // Switches things on first, so that CleanUp has something to hide.
    hud->ShowCurtain(true);
    hud->ShowTapAndHold(true);
    hud->Description("x");
    hud->CleanUp();
    EXPECT_FALSE(hud->curtain->ActiveSelf());
    EXPECT_FALSE(hud->tapAndHold->Object().ActiveSelf());
    EXPECT_FALSE(hud->descriptionLabel->Object().ActiveSelf());
    // The bar stays visible but is emptied: -410 is the width at 0.
    EXPECT_TRUE(hud->stepProgressBar->Object().ActiveSelf());
    EXPECT_NEAR(FillWidth(), -410.f, 1e-4);
}

TEST_F(HudFixture, TapAndHoldBlinksWhileShownAndRestartsFingerDown) {
    TapAndHold* tap = hud->tapAndHold;
    hud->ShowTapAndHold(true);
    EXPECT_TRUE(tap->fingerDown->ActiveSelf());
    EXPECT_FALSE(tap->fingerUp->ActiveSelf());
    h.StepSeconds(0.5);
    EXPECT_FALSE(tap->fingerDown->ActiveSelf());
    EXPECT_TRUE(tap->fingerUp->ActiveSelf());
    // Hidden while the raised finger is showing, so the next show has to reset the pair; resuming
    // the blink would bring back the wrong finger.
    hud->ShowTapAndHold(false);
    EXPECT_FALSE(tap->IsTapping());
    h.Step(3);
    hud->ShowTapAndHold(true);
    EXPECT_TRUE(tap->fingerDown->ActiveSelf());
    EXPECT_FALSE(tap->fingerUp->ActiveSelf());
    h.StepSeconds(1.0);
    EXPECT_TRUE(tap->fingerDown->ActiveSelf());  // a whole blink later: down again
}

TEST_F(HudFixture, PraiseFloatsAndASecondOneReplacesTheText) {
    FloatingLabel* label = hud->floatingLabel;
    EXPECT_EQ(label->label->Text(), "");
    hud->ShowPraise();
    std::string first = label->label->Text();
    // Either phrase may be picked, so the test accepts both.
    EXPECT_TRUE(first == "Great!" || first == "Lovely!");
    h.StepSeconds(label->appearLength);
    EXPECT_NEAR(label->Object().transform.LocalPosition().y, label->appearY, 1e-3);
    EXPECT_NEAR(label->label->Color().a, 1.f, 1e-4);
    // Starts while the first praise is still on show. The new text must appear at once, and the
    // wait below covers all three phases plus half a second, so a leftover of the first run would
    // disturb the final position, scale or alpha.
    auto again = label->Play("Again");
    EXPECT_EQ(label->label->Text(), "Again");
    h.StepSeconds(label->appearLength + label->stayLength + label->disappearLength + 0.5);
    EXPECT_NEAR(label->Object().transform.LocalPosition().y, 0.f, 1e-3);
    EXPECT_NEAR(label->Object().transform.LocalScale().x, 0.35f, 1e-3);
    EXPECT_NEAR(label->label->Color().a, 0.f, 1e-4);
}

// Three active cameras and one inactive one under a CameraMan, plus a transform to follow.
struct CameraFixture : ::testing::Test {
    Testing::SceneHarness h;
    CameraMan* man = nullptr;
    Transform* tool = nullptr;
    void SetUp() override {
        h.Build("Cams", [&](SceneManager& s) {
            SceneObject* root = s.CreateObject("Cameras");
            man = root->AddComponent<CameraMan>();
            for (const char* name : {"front_vcam", "focus_vcam", "result_vcam"}) root->CreateChild(name)->AddComponent<VirtualCamera>();
            root->CreateChild("hidden_vcam")->AddComponent<VirtualCamera>();
            // Has to happen before Initialize, which gathers the active cameras only.
            root->Find("hidden_vcam")->SetActive(false);
            tool = &s.CreateObject("tool")->transform;
        });
        man->Initialize();
    }
    // The lookup throws for a name that was not gathered, so a missing camera fails the test.
    int Priority(const std::string& name) { return man->Cameras().at(name)->Priority(); }
};

TEST_F(CameraFixture, ActivateGivesTheChosenCameraTheHighPriority) {
    EXPECT_EQ(man->CurrentCamName(), "front_vcam");
    man->Activate("focus_vcam");
    // Activating the current camera again must not lose its high priority.
    man->Activate("focus_vcam");
    EXPECT_EQ(Priority("focus_vcam"), 10);
    EXPECT_EQ(Priority("front_vcam"), 0);
    EXPECT_EQ(Priority("result_vcam"), 0);
    EXPECT_EQ(man->Cameras().count("hidden_vcam"), 0u);  // inactive at Initialize: not gathered
}

TEST_F(CameraFixture, UnknownNameIsLoggedAndTheFollowGoesToThePreviousCamera) {
    man->Activate("focus_vcam");
    // Capturing has to begin before the call that is expected to warn.
    LogCapture log;
    man->Activate("hidden_vcam");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "camera named: hidden_vcam does not exist"));
    EXPECT_EQ(man->CurrentCamName(), "focus_vcam");
    // The failed switch left focus_vcam current, so the target goes there, and a null target
    // clears it again.
    man->TargetToFollow(tool);
    EXPECT_EQ(man->Cameras().at("focus_vcam")->Follow(), tool);
    man->TargetToFollow(nullptr);
    EXPECT_EQ(man->Cameras().at("focus_vcam")->Follow(), nullptr);
}

}  // namespace
