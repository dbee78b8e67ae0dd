/*
 * Checks the JSON wrapper at its edges: how deep a text may nest, that failures arrive as one
 * error type, and that dumping gives compact text even for bad bytes. Two helpers build texts of
 * an exact depth, so the limit can be tested on both sides.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"

using namespace Engine;

namespace {

std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
}

// Depth 2 gives {"a":{"a":1}}. The innermost object needs a value, unlike an array, which may be
// empty.
std::string NestedObjects(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(size_t(depth), '}');
    return s;
}

}  // namespace

TEST(JsonTextTest, NestingBeyondTheLimitIsRefusedAndStringsDoNotCount) {
    struct Case { std::string text; bool ok; };
    // The last row has only kMaxDepth arrays, but the object around them adds one level and so it
    // is refused. A scanner that took its escaped backslash for an escaped quote would miss those
    // brackets.
    const Case cases[] = {
        {Nested(JsonText::kMaxDepth), true},
        {Nested(JsonText::kMaxDepth + 1), false},
        {NestedObjects(JsonText::kMaxDepth), true},
        {NestedObjects(JsonText::kMaxDepth + 1), false},
        {Nested(130000), false},
        {"[\"" + std::string(1000, '[') + "\"]", true},                  // brackets inside a text
        {"[\"\\\"" + std::string(1000, '{') + "\"]", true},              // after an escaped quote
        {"{\"k\": \"\\\\\", \"d\": " + Nested(JsonText::kMaxDepth) + "}", false},  // escaped backslash ends the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        if (c.ok) {
            EXPECT_NO_THROW(JsonText::Parse(c.text));
        } else {
            // The message is checked as well as the type, so a refusal for some other reason does
            // not pass.
            try {
                JsonText::Parse(c.text);
                ADD_FAILURE() << "accepted";
            } catch (const JsonText::Error& e) {
                EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(JsonTextTest, EveryLibraryErrorIsOneErrorType) {
    // Numbers too large for a double, cut-off or empty input, invalid UTF-8, a broken literal and
    // a trailing comma.
    const char* cases[] = {"1e400", "[-1e400]", "{\"a\": 1", "", "\"\xff\xfe\"", "nul", "[1,]"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonText::Parse(text), JsonText::Error);
    }
}

TEST(JsonTextTest, DumpIsOneLineWhateverTheDepthAndSurvivesBadText) {
    const nlohmann::json deep = JsonText::Parse(Nested(60));
    const std::string once = JsonText::Dump(deep);
    // 60 opening and 60 closing brackets, with no spaces or line breaks between them.
    EXPECT_EQ(once.size(), 120u);
    EXPECT_EQ(JsonText::Dump(JsonText::Parse(once)), once);   // a round trip does not grow
    // The byte 0xFF is never valid UTF-8; it comes out as the replacement character U+FFFD instead
    // of making the dump throw.
    EXPECT_EQ(JsonText::Dump(nlohmann::json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}
