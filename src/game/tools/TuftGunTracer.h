#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Material.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/FeedbackSet.h"
#include "engine/paint/Projector.h"
#include "game/ui/ColourSymbolMark.h"
#include "game/core/Config.h"
#include "game/tools/DraggablePathTracer.h"
#include "game/tools/PixelsHolder.h"
#include "game/tools/TuftingGun.h"

class YarnPixel;

namespace Kesto::Tools {

// The tufting gun. Paths phase: it follows the level's tufting paths like every tracer and,
// while lowered, punches pooled yarn pixels every PaintInterval along the way it travels.
// Reveal phase: it then visits the level's pixel holders and shows their hidden pixels one
// by one while the finger is held. At each path and holder it tells its owner the colour
// index; when everything is done it calls the owner's finish callback.
class TuftGunTracer : public DraggablePathTracer {
public:
    static constexpr float kRevealStepTime = 0.016f;
    static constexpr float kRevealJumpTime = 0.5f;
    static constexpr const char* kPunchingFlag = "IsPunching";
    static constexpr float kRestoreFrame = 1.f / 60.f;   // the frame step a restored run is laid at

    Engine::AnimationController* gunAnimator = nullptr;
    Engine::Projector* aim = nullptr;
    UI::ColourSymbolMark* aimSymbol = nullptr;   // the yarn's symbol in the aim; optional
    std::shared_ptr<const Config::PenLikeDraggableConfig> config;
    Engine::FeedbackSet* feedbacks = nullptr;
    std::vector<TuftingGun*> guns;   // one per gun skin, by the skin's inventory index
    std::string pixelHoldersAssetName = "Tuft_PixelHolders";
    Engine::Transform* pixelsHolderTrans = nullptr;

    const Config::TuftGunConfig* Config() const { return dynamic_cast<const Config::TuftGunConfig*>(config.get()); }

    // Prepares the gun for the level: per-colour materials, paths, holders, the equipped model.
    Engine::Task<> InitializeWith(std::vector<glm::vec4> colors, std::function<void()> onFinish,
                                  std::function<void(int)> onChangeYarn);
    void ShowStartPoint() override;
    // Drops the per-colour materials and forgets the level's colours and holders.
    void CleanUp();
    // The cloth as the gun leaves it when it has done everything, at once and silently:
    // yarn punched along every path as a run held through lays it, every holder's pixels
    // shown. The gun's own progress is at its end.
    void RestoreFinished();

    const std::vector<Engine::Transform*>& PointsForLineDrawer() const;
    YarnPixel* CurrentPixel() const;
    int ColorIndex() const { return colorIndex; }
    void ColorIndex(int index);

    const std::vector<Engine::MaterialPtr>& PixelMaterials() const { return pixelMaterials; }
    const std::vector<PixelsHolder*>& PixelsHolders() const { return pixelsHolders; }
    int PixelsHolderIndex() const { return pixelsHolderIndex; }
    int PixelIndex() const { return pixelIndex; }
    bool IsInBreak() const { return isInBreak; }
    bool IsPunching() const;
    glm::vec3 Prev() const { return prev; }
    glm::vec3 PreviousPosition() const { return previousPosition; }
    // Whether the query of the reveal phase would start at the current holder.
    bool ShouldStartRevealPixels() const;

protected:
    void OnTouched() override;
    void StartTrace() override;
    void OnFingerDown(Engine::Finger& finger) override;
    void OnFingerUp(Engine::Finger& finger) override;
    void OnAllPathsTraced() override;

private:
    Engine::Task<> ReadPixelsHolders();
    void OnPunch();
    // Lays yarn every PaintInterval from `from` towards `to` in the current colour, going on
    // from the last point laid; returns whether any point fell (else `from` should be kept).
    // Each pixel laid calls onPixel.
    bool PunchAlong(glm::vec3 from, glm::vec3 to, const std::function<void()>& onPixel);
    void Punched();   // one stitch: its accent, varied so a run never repeats exactly
    void SetPunching(bool on);
    void PlaySound();
    void Progress();

    // The reveal phase (its own file).
    void ShowStartPointForPixelsHolders();
    Engine::Task<> StartRevealLater();
    void PauseReveal(Engine::Finger& finger);
    void RevealPixels();
    Engine::Task<> GoReveal();
    void OnFingerUpForPixels(Engine::Finger& finger);
    void OnFingerDownForPixels(Engine::Finger& finger);
    void SubscribeRevealUp();
    void SubscribeRevealDown();
    void UnsubscribeReveal();
    PixelsHolder* CurrentHolder() const;
    int CurrentPixelCount() const;

    static Engine::Transform* BurlapTransform();
    static bool SkipsPixelsHolders();

    std::vector<glm::vec4> colors;
    std::vector<Engine::MaterialPtr> pixelMaterials;
    std::vector<PixelsHolder*> pixelsHolders;
    int pixelsHolderIndex = -1;
    int pixelIndex = 0;
    std::function<void()> onFinishCallback;
    std::function<void(int)> onChangeYarnCallback;
    int colorIndex = 0;
    bool isInBreak = false;
    glm::vec3 prev{0.f};

    Steps::StepPress pendingReveal_;   // the hold that starts the current holder's run
    Engine::Connection revealUp_;     // at most one of the two is held
    Engine::Connection revealDown_;
    Engine::Task<> revealLater_;
    Engine::Task<> reveal_;
};

}  // namespace Kesto::Tools
