// contentgen: builds the game's content folder from rug designs.
#include <cstdio>
#include <exception>
#include <string>

#include "Generate.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  contentgen generate <content-dir> [--designs DIR]   regenerate everything\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string command = argv[1];
    std::string designs = "contentgen/designs";
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--designs") designs = argv[i + 1];
    try {
        if (command == "generate") {
            ContentGen::GenerateAll(designs, argv[2]);
            std::printf("content written to %s\n", argv[2]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    return Usage();
}
