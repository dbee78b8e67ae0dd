// The level being played, as the parts below the level (its tools, its HUD) may ask of it.
#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/MasterData.h"

namespace Kesto {

// What a level's tools and its pause may ask of the level they are in, without knowing the
// level's own classes. The level manager is the level in play while it is the instance of its
// scene (the first one made, as its own Instance()).
class LevelInPlay {
public:
    // The level being played, or nullptr outside a level.
    static LevelInPlay* Current() { return current_; }

    virtual const MasterData::LevelDetail& LevelDetail() const = 0;
    // The last step is over: the level celebrates on its way to the result.
    virtual bool IsOver() const = 0;
    // The player leaves mid-level for the hub.
    virtual void LeaveToHub() = 0;
    // Loads "<folder>/<assetName>" of the level and instantiates it into the scene.
    virtual Engine::Task<Engine::SceneObject*> LoadLevelAsset(std::string assetName) = 0;
    // The content file LoadLevelAsset reads for that name, as its errors name it.
    virtual std::string LevelAssetFile(const std::string& assetName) const = 0;
    // The frame's burlap, which the level's pieces are laid on; nullptr without one.
    virtual Engine::Transform* BurlapTransform() const = 0;

protected:
    LevelInPlay() = default;
    LevelInPlay(const LevelInPlay&) = delete;
    LevelInPlay& operator=(const LevelInPlay&) = delete;
    ~LevelInPlay() { Release(); }
    void Claim() {
        if (!current_) current_ = this;
    }
    void Release() {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline LevelInPlay* current_ = nullptr;
};

}  // namespace Kesto
