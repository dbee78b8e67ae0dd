/*
 * Runs the pixel grid command twice with one request, first on its own and then over the level's
 * holder pixels, and reads the written JSON back to check which grid cells were kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "PixelMatrix.h"
#include "support/SceneHarness.h"

namespace {

nlohmann::json Read(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The authoring command lays the grid and keeps only the pixels not over existing yarn.
TEST(PixelMatrixCommand, KeepsTheGridOffTheExistingYarn) {
    Testing::TempDir dir;
    ContentGen::PixelMatrixRequest rq;
    rq.contentRoot = KESTO_SOURCE_CONTENT;
    rq.columns = 6;
    rq.rows = 8;
    rq.origin = {1.5f, 0.3f};
    rq.colorIndex = 2;
    rq.out = dir.Str() + "/free.json";
    EXPECT_EQ(ContentGen::RunPixelMatrix(rq), 48);
    auto free = Read(rq.out);
    ASSERT_EQ(free["children"].size(), 48u);
    EXPECT_EQ(free["components"][0]["colorIndex"], 2);
    // Index 7 is the last of the 8 rows in the first column, because children fill a column before
    // x changes. Its z is 0.3 + 7 * 0.18 = 1.56.
    EXPECT_EQ(free["children"][7]["position"], nlohmann::json::array({1.5, 0.0, 0.3 + 7 * 0.18}));

    rq.over = "Levels/L05/Tuft_PixelHolders";   // the mushroom's spots
    rq.out = dir.Str() + "/over.json";
    int count = ContentGen::RunPixelMatrix(rq);
    // Some cells must go and some must stay; with none kept, the loop below would pass without
    // comparing anything.
    EXPECT_LT(count, 48);
    EXPECT_GT(count, 0);
    auto spots = Read(std::string(KESTO_SOURCE_CONTENT) + "/Levels/L05/Tuft_PixelHolders.json");
    auto kept = Read(rq.out);
    for (const auto& p : kept["children"]) {
        float x = p["position"][0], z = p["position"][2];
        for (const auto& h : spots["children"])
            for (const auto& q : h["children"]) {
                float qx = q["position"][0], qz = q["position"][2];
                // Overlap needs closeness on both axes, so a pixel 0.1 away in x but 0.09 in z is
                // allowed.
                EXPECT_FALSE(std::fabs(qx - x) < 0.16f && std::fabs(qz - z) < 0.085f) << "kept over yarn at " << x << ", " << z;
            }
    }
}

}  // namespace
