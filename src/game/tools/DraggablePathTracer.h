#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/input/Touch.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenComponents.h"
#include "game/tools/StepPress.h"

namespace Kesto::Tools {

// A tool that follows authored paths while a finger is held: it moves to a path's start,
// waits for a hold, plays the path, pauses when the finger lifts and goes on when it comes
// back. Progress goes to the HUD's bar (one point per waypoint report, a path's start
// included), praise every 2 s of holding, and the close-up camera follows the model.
class DraggablePathTracer : public Engine::Component {
public:
    std::string defaultCam = "front_vcam";
    Engine::Transform* model = nullptr;
    Engine::ManualTranslate* manualTranslate = nullptr;
    Engine::MultiFingerUpdate* multiUpdate = nullptr;
    float activeAreaRadius = 0.5f;
    Engine::Transform* pathsHolder = nullptr;
    std::string assetName;
    glm::vec3 modelDroppedLocalPosition{0.f};

    // How long a finger lifted early stays off before the hint and the whole frame come back.
    static constexpr float kReleaseGrace = 0.5f;   // seconds

    virtual Engine::Task<> Initialize();
    // Begins (or goes on with) the current path.
    virtual void ShowStartPoint();

    int TotalPoints() const { return totalPoints; }
    int PointsCounter() const { return pointsCounter; }
    int PathIndex() const { return pathIndex; }
    bool IsTouching() const { return isTouching; }
    const std::vector<Engine::TweenPath*>& Paths() const { return paths; }
    Engine::Tween PathTweener() const { return pathTweener; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

    virtual void OnTouched();
    virtual bool ShouldStartTrace();
    virtual void StartTrace();
    virtual void OnFingerDown(Engine::Finger& finger);
    virtual void OnFingerUp(Engine::Finger& finger);
    virtual void OnAllPathsTraced();

    Engine::Task<> StartTraceLater();
    void DropModel();
    void ReleaseModel();
    // A tool waiting for a press says so: the tap-and-hold hint, unless the UI covers the
    // frame (the yarn selector is up and asks for its own tap first).
    void AskForHold();
    // A finger lifted early: if it stays off for kReleaseGrace, the hint comes back and the
    // camera shows the whole frame again; the next press takes both back to the tool.
    void ReleasedEarly();
    void PressedAgain();
    Engine::TweenPath* CurrentPath() const;

    // The sound of the tool, paused, resumed and freed by this identifier.
    std::string sfxId;
    Engine::Tween pathTweener;
    std::vector<Engine::TweenPath*> paths;
    int pathIndex = 0;
    glm::vec3 modelDefaultLocalPosition{0.f};
    bool isTouching = false;
    glm::vec3 previousPosition{0.f};
    int totalPoints = 0;
    int pointsCounter = 0;
    float timer = 0.f;

private:
    Engine::Task<> ReadPathsFromAsset();
    void PauseMove(Engine::Finger& finger);
    void OnPathComplete();
    void OnWaypoint(int index);
    void SubscribeUp();
    void SubscribeDown();

    Engine::Connection up_;     // at most one of the two is held
    Engine::Connection down_;
    Steps::StepPress pending_;   // the hold that starts the current path
    Engine::Task<> ShowReleasedLater(int release);

    Engine::Task<> later_;
    Engine::Task<> released_;
    int release_ = 0;   // counts lifts and presses, so a hint waiting for an old lift stays away
};

}  // namespace Kesto::Tools
