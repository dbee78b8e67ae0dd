#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include "game/core/GameContent.h"

namespace {

// The shipped catalogues read through the game's own loader, with every picture,
// material and clip they name.
TEST(ShippedCatalogues, LoadThroughTheGame) {
    Engine::Runtime runtime;
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    Kesto::GameContent content(runtime);
    ASSERT_NO_THROW(content.Load(reader));
    ASSERT_TRUE(content.Loaded());
    EXPECT_GE(content.levels->Entries().size(), 12u);
}

}  // namespace
