#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Runtime.h"

namespace Kesto {

// A level's own files (its pictures and paths) may come after the start: a page fetches each
// level's package once the hub is on show, the next level first. Whoever opens a level asks
// here first and waits while they are on their way; the page shows that wait with the
// package's progress (Waiting). With every file on disk a level has always arrived.
class LevelContent {
public:
    explicit LevelContent(Engine::Runtime& runtime) : runtime_(runtime) {}
    static LevelContent& Of(Engine::Runtime& runtime) { return runtime.Service<LevelContent>(); }

    // True once none of the level's files is on its way; the pictures the catalogue left for
    // later are read then. A level the catalogue does not have counts as there: its opener
    // fails as it always did.
    bool Arrived(int level);
    // Resumes once Arrived(level); Waiting() names the level's folder meanwhile.
    Engine::Task<> WaitFor(int level);
    // The folder of the level the player waits for ("L03"), else empty.
    const std::string& Waiting() const { return waiting_; }
    // The folder of the player's next level, the one the hub opens, else empty.
    std::string Next() const;

private:
    Engine::Runtime& runtime_;
    std::string waiting_;
};

}  // namespace Kesto
