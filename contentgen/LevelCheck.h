#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ContentGen {

// The geometry checks of a generated level, run on a content folder through the game's own
// asset layer, path tweens and gun rules, as the level scene plays them:
// - coverage and spill: punching at 60 frames a second along every tufting path, plus the
//   holder pixels, covers each colour area of the picture and spills little outside it;
// - cut path: the scissors start off the rug, reach its edge at waypoint 1 and run all the
//   way round just outside the turned rug, ending there;
// - holder reveal: holders stand in the cloth's turn, one run per column, rows ascending below
//   the row step, so the gun glides exactly where a column changes; every holder colour has
//   a holder;
// - outline: closed, evenly spaced contours on the rug's edge, drawn at a comfortable speed.
class LevelCheck {
public:
    struct Report {
        std::string folder;
        std::vector<std::string> failures;   // "<check>: <what failed>"
        std::vector<std::string> measures;   // the measured values, one line each
        int holders = 0;
        bool Passed() const { return failures.empty(); }
    };

    explicit LevelCheck(const std::filesystem::path& contentRoot);
    ~LevelCheck();
    LevelCheck(const LevelCheck&) = delete;
    LevelCheck& operator=(const LevelCheck&) = delete;

    int LevelCount() const;
    // Every check on the catalogue's level at index.
    Report Run(int index);

    void Coverage(int index, Report& report);
    void CutPath(int index, Report& report);
    void HolderReveal(int index, Report& report);
    void Outline(int index, Report& report);

    // Limits, shared with the tests that read the measures.
    static constexpr float kLargeArea = 5.f;          // square world units
    static constexpr float kMinCoverage = 0.86f;      // share of a large area under its own yarn
    static constexpr float kMaxSpill = 0.22f;         // yarn of a colour outside its area, relative to the area
    static constexpr float kMinDetailCoverage = 0.65f;  // a yarn piece is 0.33 wide: details match less closely
    static constexpr float kMaxDetailSpill = 0.45f;
    static constexpr float kMinRugAgreement = 0.9f;   // share of the whole rug under yarn of its own colour
    static constexpr float kCutBand = 0.3f;           // the cut line stays within this distance outside the rug
    static constexpr float kMinEdgeFollowed = 0.95f;  // only the bottoms of narrow notches may be cut across

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ContentGen
