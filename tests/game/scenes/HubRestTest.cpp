// A hub left alone settles: its ambient motion eases to the rest pose and stops, so the frames
// that follow are the same picture and are not drawn again; a touch brings it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/input/InputActivity.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiButton.h"
#include "game/scenes/SceneFixture.h"
#include "game/services/AmbientMotion.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"

using namespace Kesto;

namespace {

class HubRestTest : public ::testing::Test {
protected:
    Testing::SceneFixture f;
    std::unique_ptr<Engine::Renderer> renderer;

    HubRestTest() {
        f.Rewards(Testing::SceneFixture::HubRewards());
        f.h.Runtime().GetClock().Set({2026, 6, 12, 10, 0, 0});
        Engine::LocalNotifications::Of(f.h.Runtime()).SetNotifier("");
        f.Boot("OrderScene");
        // Only builds frames: what a window or page would draw, without GL.
        renderer = std::make_unique<Engine::Renderer>(f.h.Runtime(), "#version 330 core");
    }
    std::uint64_t Print() {
        renderer->BuildFrame(1080, 1920);
        return renderer->Fingerprint();
    }
    // Over `frames` frames, how many showed something other than the frame before.
    int Changes(int frames) {
        std::uint64_t last = Print();
        int changed = 0;
        for (int i = 0; i < frames; ++i) {
            f.h.Step();
            const std::uint64_t now = Print();
            changed += now != last;
            last = now;
        }
        return changed;
    }
    UI::PopupsHolder* Popups() { return f.Find("PopupsHolder")->GetComponent<UI::PopupsHolder>(); }
    const Engine::Transform& Pose() { return f.Find("Customer")->Find("Customer_Ginger/Pose")->transform; }
    float Weight() { return AmbientMotion::Of(f.h.Runtime()).Weight(); }
    static constexpr double kSettled = AmbientMotion::kRestAfterSeconds + AmbientMotion::kSettleSeconds + 0.1;
};

TEST_F(HubRestTest, APopupStandingStillOverTheHubDrawsNothingNewOnceTheHubHasSettled) {
    // The greeting, then the daily bonus opens by itself.
    f.h.StepSeconds(2.0);
    ASSERT_NE(Popups()->currentPopup(), nullptr);
    EXPECT_GT(Changes(60), 30) << "the customer breathes and the start button swells";
    f.h.StepSeconds(kSettled);
    EXPECT_EQ(Weight(), 0.f);
    EXPECT_EQ(Changes(180), 0);
    EXPECT_EQ(Pose().LocalPosition(), glm::vec3(0.f));
    EXPECT_EQ(f.Find("StartButton")->transform.LocalScale(), glm::vec3(1.f));
}

TEST_F(HubRestTest, ATouchWakesTheHubAtOnceAndLeftAloneItSettlesAgainWithoutAJump) {
    f.h.StepSeconds(2.0);
    ASSERT_NE(Popups()->currentPopup(), nullptr);
    f.h.StepSeconds(kSettled);
    ASSERT_EQ(Changes(30), 0);

    // Closing the popup is a touch: the hub moves again within a few frames.
    Engine::UiButton* close = Popups()->currentPopup()->closeButton;
    ASSERT_NE(close, nullptr);
    f.h.Press(f.Center(&close->Object()));
    f.h.Step(2);
    f.h.Release();
    f.h.Step();
    ASSERT_EQ(Popups()->currentPopup(), nullptr);
    EXPECT_GT(Weight(), 0.f);
    EXPECT_GT(Changes(30), 20);
    f.h.StepSeconds(1.0);
    EXPECT_EQ(Weight(), 1.f);

    // Settling eases the breath out: no frame moves the pose more than a breath does.
    float biggest = 0.f;
    glm::vec3 last = Pose().LocalPosition();
    for (int i = 0; i < static_cast<int>(kSettled * 60); ++i) {
        f.h.Step();
        biggest = std::max(biggest, std::abs(Pose().LocalPosition().y - last.y));
        last = Pose().LocalPosition();
    }
    EXPECT_LT(biggest, 0.003f);
    EXPECT_EQ(Changes(180), 0);
    EXPECT_EQ(Pose().LocalPosition(), glm::vec3(0.f));

    // A finger resting on the screen keeps it awake; a key wakes it too.
    f.h.Press({540.f, 1000.f});
    f.h.StepSeconds(kSettled);
    EXPECT_EQ(Weight(), 1.f);
    f.h.Release();
    f.h.StepSeconds(kSettled);
    EXPECT_EQ(Weight(), 0.f);
    Engine::InputActivity::Of(f.h.Runtime()).Note();
    f.h.Step(2);
    EXPECT_GT(Weight(), 0.f);
}

}  // namespace
