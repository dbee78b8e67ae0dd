#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "Sounds.h"
#include "VorbisEncoder.h"

namespace {

nlohmann::json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(KESTO_SOURCE_CONTENT) + "/" + relative);
    return nlohmann::json::parse(in);
}

}  // namespace

// Every clip of the shipped sound table, measured from its file: the rate, the length for
// its use, and the mastering targets (music -16 LUFS integrated, effects peaking at -1 dBFS).
TEST(SoundContent, EveryClipMeetsItsTargets) {
    const auto table = ReadJson("Catalogue/sounds.json");
    const auto mastering = ReadJson("Sounds/mastering.json");
    ASSERT_GE(table.size(), 16u);
    int music = 0;
    for (const auto& [name, setting] : table.items()) {
        SCOPED_TRACE(name);
        const std::string file = setting["clip"];
        const ContentGen::ClipReport r = ContentGen::MeasureClip(KESTO_SOURCE_CONTENT, file);
        EXPECT_TRUE(r.rate == 44100 || r.rate == 48000) << r.rate;
        const bool isMusic = setting.value("track", "master") == "music";
        const bool loops = setting.value("loop", false);
        const bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
        if (isMusic) {
            ++music;
            EXPECT_TRUE(ogg);
            EXPECT_TRUE(loops);
            EXPECT_GE(r.seconds, 60.0);
            EXPECT_LE(r.seconds, 120.0);
            EXPECT_NEAR(r.lufs, -16.0, 0.5);
            EXPECT_LT(r.peakDb, -0.1);   // no clipping
        } else {
            EXPECT_LE(r.seconds, 5.0);
            EXPECT_NEAR(r.peakDb, -1.0, 0.25);
            if (loops) {
                EXPECT_GE(r.seconds, 1.0);   // a loop long enough not to buzz
            }
            if (r.seconds > 3.0) {
                EXPECT_TRUE(ogg) << "long clips are Ogg Vorbis";
            }
        }
        // The mastering report says what the file holds.
        const nlohmann::json* reported = nullptr;
        for (const auto& c : mastering["clips"])
            if (c["file"] == file) reported = &c;
        ASSERT_NE(reported, nullptr);
        EXPECT_NEAR((*reported)["seconds"].get<double>(), r.seconds, 0.01);
        EXPECT_NEAR((*reported)["peakDb"].get<double>(), r.peakDb, 0.01);
        if (!(*reported)["lufs"].is_null()) {
            EXPECT_NEAR((*reported)["lufs"].get<double>(), r.lufs, 0.01);
        }
    }
    EXPECT_GE(music, 3);   // hub, level, result
}

// Each shipped Ogg file's comment header is ours: our vendor string and no user comments,
// so no file names the encoder it was made with.
TEST(SoundContent, OggFilesCarryOnlyOurCommentHeader) {
    const std::vector<unsigned char> packet = ContentGen::VorbisEncoder::CommentHeader(ContentGen::VorbisEncoder::kVendor);
    const std::string expected(packet.begin(), packet.end());
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(KESTO_SOURCE_CONTENT)) {
        if (e.path().extension() != ".ogg") continue;
        SCOPED_TRACE(e.path().string());
        ++files;
        std::ifstream in(e.path(), std::ios::binary);
        std::string head(8192, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        const size_t at = head.find(std::string("\x03vorbis", 7));
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(head.compare(at, expected.size(), expected), 0);
        EXPECT_EQ(head.find(std::string("\x03vorbis", 7), at + 1), std::string::npos);
    }
    EXPECT_GE(files, 1);
}
