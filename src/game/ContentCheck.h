#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Kesto {

// Reads every file of a content folder the way the game does, for `kesto --check-content`
// and the test suite, so a damaged file is found before the step that needs it: the four
// catalogues (with every picture, material and clip they name), the pool templates, and
// for every level its object templates (instantiated as the level scene does, so every
// component field and path is read, and the colour indices checked), its materials and its
// pictures. Each file is read on its own: one problem does not hide the next.
class ContentCheck {
public:
    struct Report {
        std::vector<std::string> problems;   // "<file>: <field>: <problem>", in reading order
        int filesRead = 0;
        int levels = 0;
        bool Clean() const { return problems.empty(); }
    };

    static Report Run(const std::filesystem::path& contentRoot);

    // The object templates every level folder holds.
    static const std::vector<std::string>& LevelTemplates();
};

}  // namespace Kesto
