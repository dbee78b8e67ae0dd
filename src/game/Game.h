#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace Kesto {

struct GameOptions {
    std::filesystem::path contentRoot;   // empty: the shipped content folder
    std::string firstScene;              // empty: the intro goes on to "OrderScene"
    bool audible = false;                // true (windowed): sound through OpenAL; false: the silent backend
    std::vector<std::string> laterContent{};   // content files that arrive after the start (the page's music)
};

// The game's entry point for the app:
//     Engine::Runtime runtime;
//     if (!Kesto::Game::Boot(runtime, options)) return 2;   // the log says what is wrong
//     ... tick frames ...
// Boot reads the catalogues (synchronously), registers the scenes and loads the intro
// now; the director boots in the first frame. Headless runs keep the silent sound
// backend; a window sets `audible` (no audio device: one warning, then silence).
class Game {
public:
    // Every component type level content may name: the engine's (tweens, UI, cameras,
    // drag, physics, paint, effects, renderers) and the game's (paths, pixels, holders, pools).
    static void RegisterComponents(Engine::ComponentRegistry& registry);
    // Returns false, with the error on the log ("catalogue: <file>: <field>: <problem>") and in
    // `problem` ("<file>: <field>: <problem>") when given, when a catalogue or anything it
    // needs cannot be read. Nothing is loaded then. A picture or sound it can do without only
    // warns (a plain colour, silence).
    static bool Boot(Engine::Runtime& runtime, const GameOptions& options = {}, std::string* problem = nullptr);
    // The same, throwing Engine::ContentError instead.
    static void BootOrThrow(Engine::Runtime& runtime, const GameOptions& options = {});
};

}  // namespace Kesto
