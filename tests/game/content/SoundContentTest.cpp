#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Sounds.h"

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
            if (loops) EXPECT_GE(r.seconds, 1.0);   // a loop long enough not to buzz
            if (r.seconds > 3.0) EXPECT_TRUE(ogg) << "long clips are Ogg Vorbis";
        }
        // The mastering report says what the file holds.
        const nlohmann::json* reported = nullptr;
        for (const auto& c : mastering["clips"])
            if (c["file"] == file) reported = &c;
        ASSERT_NE(reported, nullptr);
        EXPECT_NEAR((*reported)["seconds"].get<double>(), r.seconds, 0.01);
        EXPECT_NEAR((*reported)["peakDb"].get<double>(), r.peakDb, 0.01);
        if (!(*reported)["lufs"].is_null()) EXPECT_NEAR((*reported)["lufs"].get<double>(), r.lufs, 0.01);
    }
    EXPECT_GE(music, 3);   // hub, level, result
}
