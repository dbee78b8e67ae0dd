/*
 * Runs a table of format strings through PlainFormat, which puts the given arguments in place of
 * {0} and {1}; a refused format must both get a problem text from Check and make Apply throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PlainFormat.h"

using namespace Engine;

TEST(PlainFormatTest, OnlyPlainPlaceholdersOfGivenArgumentsAreAccepted) {
    struct Case { std::string format; std::string out; };   // out empty: refused
    const Case cases[] = {
        {"Levels/{0}/{1}.json", "Levels/L01/Draw_Paths.json"},
        {"{1}-{0}-{1}", "Draw_Paths-L01-Draw_Paths"},
        {"plain", "plain"},
        {"{{0}} {0}", "{0} L01"},
        {"a}}b", "a}b"},
        {"{1:>1000000000}", ""},
        {"{0:x}", ""},
        {"{}", ""},
        {"{2}", ""},
        {"{name}", ""},
        {"{0", ""},
        {"}", ""},
        {"{", ""},
        {"{00000000000000000001}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string problem = PlainFormat::Check(c.format, 2);
        if (c.out.empty()) {
            EXPECT_FALSE(problem.empty());
            EXPECT_THROW(PlainFormat::Apply(c.format, {"L01", "Draw_Paths"}), std::invalid_argument);
        } else {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(PlainFormat::Apply(c.format, {"L01", "Draw_Paths"}), c.out);
        }
    }
    // Whether an index is accepted depends on the argument count: with one argument only index 0
    // exists, so {1} is refused and {0} passes.
    EXPECT_FALSE(PlainFormat::Check("Lv - {1}", 1).empty());
    EXPECT_EQ(PlainFormat::Check("Lv - {0}", 1), "");
}
