#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Runtime.h"

namespace Kesto {

// A level's own files (its pictures and paths) and the level scene's effects may come after
// the start: a page fetches them once the hub is on show, the next level first. Whoever opens
// a level asks here first and waits while they are on their way; the page shows that wait
// with the package's progress (Waiting). With every file on disk a level has always arrived.
class LevelContent {
public:
    explicit LevelContent(Engine::Runtime& runtime) : runtime_(runtime) {}
    static LevelContent& Of(Engine::Runtime& runtime) { return runtime.Service<LevelContent>(); }

    // What the level still waits for: its folder ("L03") while any of its files is on its
    // way, then kEffects while a sound of the level scene is, else empty. A level the
    // catalogue does not have waits for nothing: its opener fails as it always did.
    std::string Missing(int level) const;
    // True once nothing is Missing; the pictures and clips left for later are read then.
    bool Arrived(int level);
    // Resumes once Arrived(level); Waiting() names what is missing meanwhile.
    Engine::Task<> WaitFor(int level);
    // What the player waits for (as Missing), else empty.
    const std::string& Waiting() const { return waiting_; }
    static constexpr const char* kEffects = "effects";
    // The folder of the player's next level, the one the hub opens, else empty.
    std::string Next() const;

private:
    Engine::Runtime& runtime_;
    std::string waiting_;
};

}  // namespace Kesto
