/*
 * Checks the link from a colour's index to its symbol, the pictures drawn for the symbols, and the
 * cache that shares those pictures within a runtime. The picture checks count texels, so they hold
 * for a shape's general look and not for an exact image.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/ui/ColourSymbols.h"

using Kesto::UI::ColourSymbol;
using Kesto::UI::ColourSymbols;

TEST(ColourSymbols, EveryColourOfALevelHasASymbolOfItsOwn) {
    std::set<ColourSymbol> seen;
    std::set<std::string> names;
    for (int i = 0; i < ColourSymbols::kCount; ++i) {
        seen.insert(ColourSymbols::For(i));
        names.insert(ColourSymbols::Name(ColourSymbols::For(i)));
    }
    EXPECT_EQ(seen.size(), size_t(ColourSymbols::kCount));
    EXPECT_EQ(names.size(), size_t(ColourSymbols::kCount));
    EXPECT_EQ(ColourSymbols::For(0), ColourSymbol::Circle);
    // The index wraps both ways: kCount lands on the first symbol again and -1 on the last. A bare
    // C++ remainder would not do for the second, as it keeps the minus sign.
    EXPECT_EQ(ColourSymbols::For(ColourSymbols::kCount), ColourSymbols::For(0));
    EXPECT_EQ(ColourSymbols::For(-1), ColourSymbols::For(ColourSymbols::kCount - 1));
}

namespace {
bool Opaque(const Engine::Texture& t, int x, int y) { return t.GetPixel(x, y).a > 128; }
}  // namespace

// White inside a dark rim on transparent; each shape covers texels the others do not.
TEST(ColourSymbols, PicturesAreWhiteWithADarkRimAndDifferFromEachOther) {
    constexpr int kSize = 64;
    std::vector<Engine::TexturePtr> pictures;
    for (ColourSymbol s : ColourSymbols::kOrder) {
        SCOPED_TRACE(ColourSymbols::Name(s));
        Engine::TexturePtr p = ColourSymbols::Picture(s, kSize);
        ASSERT_EQ(p->Width(), kSize);
        ASSERT_EQ(p->Height(), kSize);
        int white = 0, dark = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const glm::u8vec4 c = p->GetPixel(x, y);
                // Soft edge texels are left out, so the two counts cover solid ones only.
                if (c.a < 250) continue;
                white += c.r > 240 && c.g > 240 && c.b > 240;
                dark += c.r < 40 && c.g < 40 && c.b < 40;
            }
        // At size 64 this asks for more than 409 white texels, and the next line for more than 128
        // dark ones.
        EXPECT_GT(white, kSize * kSize / 10);
        EXPECT_GT(dark, kSize * 2);
        for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
            EXPECT_EQ(p->GetPixel(x, y).a, 0);
        pictures.push_back(std::move(p));
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            int differ = 0;
            // Only opacity is compared, so two pictures must differ in outline by more than 204 of
            // 4096 texels.
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) differ += Opaque(*pictures[i], x, y) != Opaque(*pictures[j], x, y);
            EXPECT_GT(differ, kSize * kSize / 20) << ColourSymbols::Name(ColourSymbols::kOrder[i]) << " and "
                                                  << ColourSymbols::Name(ColourSymbols::kOrder[j]);
        }
}

TEST(ColourSymbols, CachedPicturesAreDrawnOnce) {
    Engine::Runtime runtime;
    auto& symbols = ColourSymbols::Of(runtime);
    const Engine::TexturePtr& a = symbols.Cached(ColourSymbol::Star, 32);
    // Comparing addresses proves the same texture object comes back; size and symbol both belong
    // to the key.
    EXPECT_EQ(a.get(), symbols.Cached(ColourSymbol::Star, 32).get());
    EXPECT_NE(a.get(), symbols.Cached(ColourSymbol::Star, 48).get());
    EXPECT_NE(a.get(), symbols.Cached(ColourSymbol::Heart, 32).get());
}
