/*
 * Runs a state machine whose states are sets of callbacks. Evaluate enters the default state if
 * none is current, applies trigger rules and then flag rules, and finally advances the state's
 * time and calls its update. State changes go through Enter, which runs the exit and enter
 * callbacks and sets the time back to zero. Rules name their states, so a rule can be added before
 * its state.
 */
#include "engine/fx/AnimationController.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Engine {

void AnimationController::AddState(State state) {
    if (default_.empty()) default_ = state.name;
    // A state with a known name is replaced in its slot, so a running one keeps its time and goes
    // on with the new callbacks.
    for (State& s : states_)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

void AnimationController::AddTriggerTransition(const std::string& trigger, const std::string& state) {
    triggerRules_.push_back({trigger, state});
}

void AnimationController::AddFlagTransition(const std::string& flag, const std::string& whileSet,
                                            const std::string& otherwise) {
    flagRules_.push_back({flag, whileSet, otherwise});
}

bool AnimationController::Flag(const std::string& name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

bool AnimationController::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

const AnimationController::State* AnimationController::FindState(const std::string& name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void AnimationController::Enter(const std::string& name) {
    const State* to = FindState(name);
    // An unknown name leaves the current state running. Naming the current state restarts it, with
    // both callbacks run.
    if (!to) return;
    if (const State* from = FindState(current_); from && from->exit) from->exit();
    current_ = name;
    time_ = 0.f;
    // Look the state up again: an exit callback may have added states.
    if (const State* s = FindState(name); s && s->enter) s->enter();
}

void AnimationController::Evaluate(float dt) {
    if (current_.empty() && !default_.empty()) Enter(default_);
    // Triggers first (in the order their rules were added), each used up by its transition.
    for (const TriggerRule& r : triggerRules_) {
        auto it = triggers_.find(r.trigger);
        // A trigger whose target state does not exist yet stays set and can fire later.
        if (it == triggers_.end() || !it->second || !HasState(r.state)) continue;
        it->second = false;
        Enter(r.state);
    }
    for (const FlagRule& r : flagRules_) {
        if (Flag(r.flag)) {
            if (current_ != r.whileSet) Enter(r.whileSet);
        } else if (current_ == r.whileSet) {
            Enter(r.otherwise);
        }
    }
    const State* s = FindState(current_);
    if (!s) return;
    time_ += dt;
    // Same tolerance as timed waits, so a whole number of frames ends a state on time.
    if (s->duration > 0.f && time_ >= s->duration - 1e-4f) {
        if (s->loop) {
            time_ = std::fmod(time_, s->duration);
        } else if (!s->next.empty() && HasState(s->next)) {
            // The last update gets exactly the full duration, so the animation reaches its end
            // before the next state starts at zero.
            if (s->update) s->update(s->duration, dt);
            Enter(s->next);
            return;
        } else {
            // Without a next state the time is held at the end, and update goes on being called
            // there.
            time_ = s->duration;
        }
    }
    if (s->update) s->update(time_, dt);
}

void AnimationController::OnUpdate() { Evaluate(GetRuntime().DeltaTime()); }

}  // namespace Engine
