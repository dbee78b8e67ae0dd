#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Generate.h"
#include "Synth.h"
#include "VorbisEncoder.h"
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

// `make content` is deterministic and the committed content is what the designs and the
// scores give. A build without the synthesiser cannot render the music and cues: it takes
// the committed renders, so the check there is that each was made from the current score
// (its fingerprint in Sounds/mastering.json) and measures as recorded.
TEST(ContentRegeneration, MatchesTheCommittedContent) {
    Testing::TempDir out;
    const fs::path committed = KESTO_SOURCE_CONTENT;
    ContentGen::SoundOptions sound;
    sound.render = ContentGen::Synth::CanRender() && ContentGen::VorbisEncoder::BuiltIn();
    sound.previous = committed.string();
    if (!sound.render) RecordProperty("music", "kept: checked by score fingerprint and measurement");
    ContentGen::GenerateAll(std::string(KESTO_SOURCE_DIR) + "/contentgen/designs", out.Str(), sound);
    auto made = Files(out.Path());
    auto shipped = Files(committed);
    EXPECT_EQ(made, shipped) << "regenerate with `make content`";
    for (const auto& f : made) {
        if (!shipped.count(f)) continue;
        EXPECT_TRUE(Bytes(out.Path() / f) == Bytes(committed / f)) << f << " differs: regenerate with `make content`";
    }
}

}  // namespace
