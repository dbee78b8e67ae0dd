#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Generate.h"
#include "support/SceneHarness.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Files(const fs::path& root) {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `make content` is deterministic and the committed content is what the designs give.
TEST(ContentRegeneration, MatchesTheCommittedContent) {
    Testing::TempDir out;
    ContentGen::GenerateAll(std::string(KESTO_SOURCE_DIR) + "/contentgen/designs", out.Str());
    const fs::path committed = KESTO_SOURCE_CONTENT;
    auto made = Files(out.Path());
    auto shipped = Files(committed);
    EXPECT_EQ(made, shipped) << "regenerate with `make content`";
    for (const auto& f : made) {
        if (!shipped.count(f)) continue;
        EXPECT_TRUE(Bytes(out.Path() / f) == Bytes(committed / f)) << f << " differs: regenerate with `make content`";
    }
}

}  // namespace
