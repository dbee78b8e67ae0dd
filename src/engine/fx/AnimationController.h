#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// Named flags and triggers driving procedural animations written in code. Each
// animation is a state with callbacks; transitions move between states when a trigger is
// set (the trigger is used up) or while a flag holds. Evaluated in the update phase:
// transitions first, then the current state's update with the time since it was entered.
class AnimationController : public Component {
public:
    struct State {
        std::string name;
        // Seconds; 0 plays until a transition leaves it. With loop the time wraps; without,
        // `next` (if any) is entered when the time runs out.
        float duration = 0.f;
        bool loop = false;
        std::string next;
        std::function<void(float time, float dt)> update;
        std::function<void()> enter;
        std::function<void()> exit;
    };

    // The first state added is the default, entered at the first evaluation.
    void AddState(State state);
    void SetDefaultState(const std::string& name) { default_ = name; }
    // From any state: the trigger enters `state`.
    void AddTriggerTransition(const std::string& trigger, const std::string& state);
    // While the flag is set the controller is in `whileSet`; when it clears it enters `otherwise`.
    void AddFlagTransition(const std::string& flag, const std::string& whileSet, const std::string& otherwise);

    void SetFlag(const std::string& name, bool value) { flags_[name] = value; }
    bool Flag(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool IsTriggerSet(const std::string& name) const;

    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return time_; }
    bool HasState(const std::string& name) const { return FindState(name) != nullptr; }
    // Enters a state now (exit and enter callbacks run).
    void Enter(const std::string& name);
    // One evaluation (the update phase does this with the frame's step).
    void Evaluate(float dt);

protected:
    void OnUpdate() override;

private:
    struct TriggerRule {
        std::string trigger, state;
    };
    struct FlagRule {
        std::string flag, whileSet, otherwise;
    };
    const State* FindState(const std::string& name) const;

    std::vector<State> states_;
    std::vector<TriggerRule> triggerRules_;
    std::vector<FlagRule> flagRules_;
    std::map<std::string, bool> flags_;
    std::map<std::string, bool> triggers_;
    std::string default_;
    std::string current_;
    float time_ = 0.f;
};

}  // namespace Engine
