// Kesto: plays in a window, or headless for checks and scripted runs.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/ContentReader.h"
#include "engine/audio/SoundBackend.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WebOpener.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/save/DataFolder.h"
#include "engine/save/SaveStore.h"
#include "game/ContentCheck.h"
#include "game/Game.h"
#include "game/authoring/ShowcaseScene.h"
#include "game/core/Autoplayer.h"
#include "game/scenes/GalleryExport.h"

namespace {

const char* kUsage =
    "usage: kesto [options]\n"
    "  --headless          run without a window (fixed 1/60 s steps, silent)\n"
    "  --frames N          stop after N frames\n"
    "  --scene NAME        start in the named scene\n"
    "  --input FILE        scripted finger presses, moves and releases by frame (docs/input-script.md)\n"
    "  --record-input FILE headless: write the finger's events (an autoplayer's, say) as an input script\n"
    "  --fixed-step        windowed, but every frame steps 1/60 s (repeatable screenshots)\n"
    "  --screenshot PATH   write the last frame as PNG (windowed)\n"
    "  --autoplay N        let the autoplayer play N rounds (hub, level, result) and quit\n"
    "  --data-dir DIR      keep the save file and other data in DIR (KESTO_DATA_DIR, when set, wins)\n"
    "  --window WxH        open the window at W x H pixels (default: the screen's height in 9:16);\n"
    "                      headless, the screen size the game lays out for\n"
    "  --verbose           also print the developers' debug lines\n"
    "  --check-content     read every content file as the game would, list each problem, exit 1 if any\n"
    "  --export-gallery DIR  write a picture of every rug the player has finished into DIR, print\n"
    "                      each path (no window needed; exit 1 when DIR cannot be written)\n"
    "  --help              show this text\n"
    "exit codes: 0 after play, 1 bad command line (or --check-content found problems, or\n"
    "--export-gallery cannot write into DIR),\n"
    "2 no display or unreadable content, 3 the data folder or the save file cannot be used\n"
    "(or another game is using it)\n";

// The defaults mean "not given": main tests the strings for empty and the numbers for their
// default, so Parse refuses empty values for the text options.
struct Options {
    bool headless = false;
    // Negative means no limit; 0 is a real limit and runs no frames.
    long frames = -1;
    std::string scene;
    std::string input;
    std::string recordInput;
    bool fixedStep = false;
    std::string screenshot;
    // 0 starts no autoplayer.
    long autoplay = 0;
    std::string dataDir;
    int windowWidth = 0, windowHeight = 0;   // 0: fit the screen
    bool verbose = false;
    bool checkContent = false;
    std::string exportGallery;
};

// Takes the text only if strtol consumes it to the end: "12a" stops at the a and is refused.
// Negative numbers are refused too, so the command line cannot produce the -1 that stands for no
// frame limit. out is left alone on failure.
bool ParseNumber(const char* text, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

// "WxH" with each side from 64 to 16384 pixels.
bool ParseSize(const char* text, int& w, int& h) {
    const std::string s = text;
    // Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for
    // the height, which ParseNumber refuses.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    if (!ParseNumber(s.substr(0, x).c_str(), a) || !ParseNumber(s.substr(x + 1).c_str(), b)) return false;
    // Checked while still long, so the casts to int below cannot lose anything. A missing side, as
    // in "540x", reads as 0 and is refused here.
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Returns 0 to go on, or the exit code (1 for a bad command line, -1 for --help).
int Parse(int argc, char** argv, Options& o) {
    // Options are taken left to right: a repeated one overwrites the earlier value, and the first
    // error or --help ends the parsing at once, whatever follows.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it again as an option. It does not look at the text: a value may itself begin with
        // dashes.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--window") {
            // The order of the test matters: v is null until value() succeeds, and ParseSize needs
            // real text.
            if (!value(v) || !ParseSize(v, o.windowWidth, o.windowHeight)) {
                std::fprintf(stderr, "kesto: --window needs a size such as 540x960 (64 to 16384 pixels a side)\n");
                return 1;
            }
        } else if (a == "--frames" || a == "--autoplay") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n)) {
                std::fprintf(stderr, "kesto: %s needs a whole number\n", a.c_str());
                return 1;
            }
            (a == "--frames" ? o.frames : o.autoplay) = n;
        } else if (a == "--export-gallery") {
            if (!value(v) || !*v) {
                std::fprintf(stderr, "kesto: --export-gallery needs a folder\n");
                return 1;
            }
            o.exportGallery = v;
        } else if (a == "--scene" || a == "--input" || a == "--record-input" || a == "--screenshot" || a == "--data-dir") {
            // An empty argument is turned down as well, since main would take the empty string for
            // an option that was not given.
            if (!value(v) || !*v) {
                std::fprintf(stderr, "kesto: %s needs a value\n", a.c_str());
                return 1;
            }
            (a == "--scene"          ? o.scene
             : a == "--input"        ? o.input
             : a == "--record-input" ? o.recordInput
             : a == "--screenshot"   ? o.screenshot
                                     : o.dataDir) = v;
        } else {
            std::fprintf(stderr, "kesto: unknown option %s (see --help)\n", a.c_str());
            return 1;
        }
    }
    return 0;
}

// Every problem on a line of its own, then one line of totals; 0 when clean, 1 otherwise.
int CheckContent() {
    const auto root = Engine::ContentReader::DefaultRoot();
    const Kesto::ContentCheck::Report report = Kesto::ContentCheck::Run(root);
    for (const auto& problem : report.problems) std::printf("%s\n", problem.c_str());
    // Reads "1 problem" for one and "3 problems" for three. The temporary string behind c_str()
    // lives until printf returns.
    std::printf("content %s: %d levels, %d files read, %s\n", root.string().c_str(), report.levels, report.filesRead,
                report.Clean() ? "no problems"
                : report.problems.size() == 1 ? "1 problem"
                                              : (std::to_string(report.problems.size()) + " problems").c_str());
    return report.Clean() ? 0 : 1;
}

// The pictures' paths on stdout as they are written; 0, or the export's exit code with one line.
int ExportGallery(const std::string& dir) {
    const Kesto::GalleryExport::Outcome outcome = Kesto::GalleryExport::Run(
        dir, Engine::SaveStore::DefaultFolder(), Engine::ContentReader::DefaultRoot(), [](const std::string& path) {
            std::printf("%s\n", path.c_str());
            // Flushed for each picture, so a program reading through a pipe sees the path at once
            // and not when the buffer fills.
            std::fflush(stdout);
        });
    if (outcome.exit != 0) std::fprintf(stderr, "kesto: --export-gallery: %s\n", outcome.error.c_str());
    return outcome.exit;
}

// A stop signal ends the loop like any quit; the line says why the game went away.
bool Stopped() {
    // Both frame loops poll this as part of their condition, so a signal takes effect between
    // frames and the code after the loop still runs.
    const int signal = Engine::StopSignals::Received();
    if (signal == 0) return false;
    Engine::Log::Info(std::string("Stopped by ") + Engine::StopSignals::Name(signal));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int rc = Parse(argc, argv, opt); rc != 0) return rc < 0 ? 0 : rc;
    if (opt.verbose) Engine::Log::SetPrintLevel(Engine::LogLevel::Debug);
    if (opt.checkContent) return CheckContent();
    if (!opt.dataDir.empty()) Engine::SaveStore::SetFolderOverride(opt.dataDir);
    if (!opt.exportGallery.empty()) return ExportGallery(opt.exportGallery);
    Engine::StopSignals::Install();

    // Every save of the session needs the data folder: find out now, not after an hour of play.
    std::string folderError;
    const std::unique_ptr<Engine::DataFolder> dataFolder =
        Engine::DataFolder::Claim(Engine::SaveStore::DefaultFolder(), folderError);
    if (!dataFolder) {
        std::fprintf(stderr, "kesto: %s\n", folderError.c_str());
        if (!opt.headless) Engine::WindowPlatform::ShowError("Kesto cannot start", folderError);
        return 3;
    }

    Engine::Runtime runtime;
    // A record that exists but cannot be opened is the player's progress, not damage: stop
    // rather than start a new profile over it.
    if (const auto& store = runtime.Service<Engine::SaveStore>(); !store.OpenProblem().empty()) {
        const std::string line = "the save file " + store.FilePath().string() + " cannot be opened (" +
                                 store.OpenProblem() + "); nothing was changed. Check its owner and permissions, then start again.";
        std::fprintf(stderr, "kesto: %s\n", line.c_str());
        if (!opt.headless) Engine::WindowPlatform::ShowError("Kesto cannot start", line);
        return 3;
    }
    Engine::InputScript script;
    if (!opt.input.empty()) {
        std::string error;
        if (!script.Load(opt.input, error)) {
            std::fprintf(stderr, "kesto: --input %s\n", error.c_str());
            return 1;
        }
    }

    // The window comes first so a missing display is reported before anything loads.
    std::unique_ptr<Engine::WindowPlatform> window;
    if (!opt.headless) {
        Engine::WindowOptions wo;
        wo.fixedStep = opt.fixedStep;
        wo.fitScreen = opt.windowWidth == 0;
        if (!wo.fitScreen) {
            wo.width = opt.windowWidth;
            wo.height = opt.windowHeight;
        }
        std::string error;
        window = Engine::WindowPlatform::Open(runtime, wo, error);
        if (!window) {
            std::fprintf(stderr, "kesto: %s\n", error.c_str());
            return 2;
        }
    }
    // Real sound and the desktop's opener and notifier in a window; headless runs stay silent,
    // need no device and only log the addresses and reminders they would have shown.
    if (window) {
        Engine::SoundManager::Of(runtime).SetBackend(std::make_unique<Engine::OpenAlSoundBackend>());
        Engine::WebOpener::Of(runtime).SetProgram(Engine::WebOpener::kDefaultProgram);
        Engine::LocalNotifications::Of(runtime).SetNotifier(Engine::LocalNotifications::kDefaultNotifier);
    } else {
        Engine::SoundManager::Of(runtime).SetBackend(std::make_unique<Engine::NullSoundBackend>());
    }

    // The director boots in the intro as always; --scene replaces the scene it goes on to.
    Kesto::RegisterShowcaseScene(runtime.Scenes());
    Kesto::GameOptions game;
    game.firstScene = opt.scene;
    std::string contentProblem;
    if (!Kesto::Game::Boot(runtime, game, &contentProblem)) {
        // The same dialog as a data folder that cannot be used: a player starting from a
        // desktop sees no terminal.
        const std::string line = "the game's content cannot be read: " + contentProblem;
        std::fprintf(stderr, "kesto: %s\n", line.c_str());
        if (window) Engine::WindowPlatform::ShowError("Kesto cannot start", line);
        return 2;
    }
    if (!opt.scene.empty() && !runtime.Scenes().IsRegistered(opt.scene)) {
        std::fprintf(stderr, "kesto: no scene named \"%s\"\n", opt.scene.c_str());
        return 1;
    }
    if (opt.autoplay > 0) Kesto::Autoplayer::Start(runtime.Scenes(), static_cast<int>(opt.autoplay));

    if (!window) {
        if (!opt.screenshot.empty()) Engine::Log::Warning("--screenshot needs a window; ignored headless");
        // The same screen as a window of that size: a scripted run plays the same way in both.
        if (opt.windowWidth > 0) runtime.GetScreen().Resize(opt.windowWidth, opt.windowHeight);
        Engine::HeadlessPlatform platform(runtime);
        Engine::InputScript record;
        for (long f = 1; (opt.frames < 0 || f <= opt.frames) && !runtime.QuitRequested() && !Stopped(); ++f) {
            script.Apply(f, runtime);
            platform.Frame();
            // What this frame queued reaches the next frame's input phase.
            if (!opt.recordInput.empty()) record.Record(f + 1, runtime.Pointer().PendingEvents(), runtime.GetScreen());
        }
        std::string error;
        if (!opt.recordInput.empty() && !record.Save(opt.recordInput, error)) {
            std::fprintf(stderr, "kesto: --record-input %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    if (!opt.recordInput.empty()) Engine::Log::Warning("--record-input records headless runs; ignored in a window");
    window->SetBeforeFrame([&](long frame) { script.Apply(frame, runtime); });
    long frames = 0;
    while ((opt.frames < 0 || frames < opt.frames) && !Stopped() && window->Frame()) ++frames;
    if (!opt.screenshot.empty() && !window->SaveScreenshot(opt.screenshot)) return 1;
    return 0;
}
