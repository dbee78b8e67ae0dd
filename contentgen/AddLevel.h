#pragma once
#include <string>
#include <vector>

namespace ContentGen {

struct AddLevelRequest {
    std::string design;                         // the new design file
    std::string contentRoot = "content";
    std::string designsDir = "contentgen/designs";
    std::string previewDir;                     // where the level's preview sheet goes
};

struct AddLevelResult {
    bool added = false;
    std::string folder;                 // the new level's folder ("L13")
    std::string designFile;             // the design's copy among the designs
    std::string preview;                // the preview sheet, written whether or not it was added
    std::vector<std::string> failures;  // what was refused, one line each
    std::vector<std::string> measures;  // what the checks measured
    std::vector<std::string> notes;     // what the designer should know, without refusing
};

// Appends one level made from a design: generates its pictures, paths, holders and templates
// with the catalogue and contact sheet in a staging copy of the content folder, reads it the
// way the game does, runs the level's colour and geometry checks there, and only when everything passes
// moves the level, the design and the rewritten catalogue into place (the catalogue last, by
// rename). A design that cannot be read, or content that does not match its designs, throws;
// a design that fails a check comes back with its failures and nothing changed.
AddLevelResult AddLevel(const AddLevelRequest& request);

}  // namespace ContentGen
