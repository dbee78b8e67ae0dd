// contentgen: builds the game's content folder from rug designs.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "AddLevel.h"
#include "Generate.h"
#include "PixelMatrix.h"
#include "Synth.h"
#include "VorbisEncoder.h"

namespace {
// Returns 2, which main hands on as the exit status, so a wrong command line can be told from a
// command that ran and failed, which gives 1.
int Usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  contentgen generate <content-dir> [--designs DIR] [--keep-music]\n"
                 "      regenerate every level, catalogue, picture and sound from the designs; the music\n"
                 "      and cues are rendered anew unless --keep-music (or a build without the synthesiser)\n"
                 "      keeps the ones in <content-dir>\n"
                 "  contentgen level <design.json> <content-dir> [--designs DIR] [--preview DIR]\n"
                 "      append one level made from a design: generate it, check it as the game plays it,\n"
                 "      then add it with its design and the catalogue; a design that fails is refused and\n"
                 "      nothing changes. The level's preview sheet is written under DIR\n"
                 "  contentgen pixel-matrix <columns> <rows> <out.json> [--origin X Y] [--color-index N]\n"
                 "                          [--material NAME] [--over ADDRESS] [--content DIR]\n"
                 "      lay a grid of yarn pixels from the cloth position X Y (columns 0.33 apart, rows\n"
                 "      0.18), drop those over the yarn of the holders at ADDRESS, write one holder\n");
    return 2;
}

// Finds the first argument equal to name and returns the one index places after it, so an option
// can carry several values: with "--origin 3 4", index 1 gives "3" and index 2 gives "4". The loop
// bound keeps i + index inside argv, so a name with too few arguments after it yields the
// fallback.
std::string Option(int argc, char** argv, const std::string& name, int index = 1, const std::string& fallback = "") {
    for (int i = 1; i + index < argc; ++i)
        if (argv[i] == name) return argv[i + index];
    return fallback;
}
}  // namespace

int main(int argc, char** argv) {
    // Each command reads argv[2], so the program name and two more arguments are the least that
    // can work. Commands that need more test argc themselves.
    if (argc < 3) return Usage();
    std::string command = argv[1];
    try {
        if (command == "generate") {
            ContentGen::SoundOptions sound;
            // Rendering needs both the synthesiser and the encoder in this build. The option below
            // can only switch it off, never on.
            sound.render = ContentGen::Synth::CanRender() && ContentGen::VorbisEncoder::BuiltIn();
            for (int i = 3; i < argc; ++i)
                if (std::string(argv[i]) == "--keep-music") sound.render = false;
            if (!sound.render) {
                std::fprintf(stderr, "contentgen: keeping the rendered music and cues in %s%s\n", argv[2],
                             ContentGen::Synth::CanRender() ? "" : " (this build cannot render them: run `make content`)");
                // The kept clips are looked up in the same folder that is being written.
                sound.previous = argv[2];
            }
            for (const auto& n : ContentGen::GenerateAll(Option(argc, argv, "--designs", 1, "contentgen/designs"), argv[2], sound))
                std::printf("note: %s\n", n.c_str());
            std::printf("content written to %s\n", argv[2]);
            return 0;
        }
        if (command == "level" && argc >= 4) {
            ContentGen::AddLevelRequest rq;
            rq.design = argv[2];
            rq.contentRoot = argv[3];
            // The request's own default is passed as the fallback, so it stays in force when the
            // option is absent.
            rq.designsDir = Option(argc, argv, "--designs", 1, rq.designsDir);
            rq.previewDir = Option(argc, argv, "--preview");
            auto result = ContentGen::AddLevel(rq);
            // Notes, measures and the preview path are printed before the outcome is tested, so a
            // refused design shows them too.
            for (const auto& n : result.notes) std::printf("note: %s: %s\n", rq.design.c_str(), n.c_str());
            for (const auto& m : result.measures) std::printf("  %s\n", m.c_str());
            if (!result.preview.empty()) std::printf("preview: %s\n", result.preview.c_str());
            if (!result.added) {
                for (const auto& f : result.failures) std::fprintf(stderr, "contentgen: %s: %s\n", rq.design.c_str(), f.c_str());
                std::fprintf(stderr, "contentgen: %s refused as level %s; nothing was changed\n", rq.design.c_str(),
                             result.folder.c_str());
                return 1;
            }
            std::printf("level %s added from %s (design kept as %s)\n", result.folder.c_str(), rq.design.c_str(),
                        result.designFile.c_str());
            return 0;
        }
        if (command == "pixel-matrix" && argc >= 5) {
            ContentGen::PixelMatrixRequest rq;
            rq.columns = std::atoi(argv[2]);
            rq.rows = std::atoi(argv[3]);
            rq.out = argv[4];
            // Text that is no number converts to 0. For the origin and colour index that is an
            // ordinary value, while a zero column or row count makes RunPixelMatrix throw.
            rq.origin = {std::strtof(Option(argc, argv, "--origin", 1, "0").c_str(), nullptr),
                         std::strtof(Option(argc, argv, "--origin", 2, "0").c_str(), nullptr)};
            rq.colorIndex = std::atoi(Option(argc, argv, "--color-index", 1, "0").c_str());
            rq.material = Option(argc, argv, "--material", 1, rq.material);
            rq.over = Option(argc, argv, "--over");
            rq.contentRoot = Option(argc, argv, "--content", 1, rq.contentRoot);
            int kept = ContentGen::RunPixelMatrix(rq);
            std::printf("%d pixels written to %s\n", kept, rq.out.c_str());
            return 0;
        }
    } catch (const std::exception& e) {
        // Standard exceptions from the commands end here as one line on stderr and status 1.
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    // Reached by an unknown command and by a known one with too few arguments: "level x.json"
    // alone has argc 3 and matches no branch.
    return Usage();
}
