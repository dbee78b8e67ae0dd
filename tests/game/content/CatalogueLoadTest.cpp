#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include <fmt/format.h>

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

#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/TweenComponents.h"
#include "game/tools/ContentComponents.h"
#include "support/SceneHarness.h"

namespace {

// Every level's four templates load by address through the asset loader, asynchronously,
// as the level manager loads them.
TEST(ShippedLevels, LoadByAddressThroughTheAssetLoader) {
    Testing::SceneHarness h;
    h.Build("Level", [](Engine::SceneManager&) {});
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    loader.SetContent(std::make_shared<Engine::ContentReader>(KESTO_SOURCE_CONTENT));
    Engine::RegisterTweenComponents(loader.Registry());
    Kesto::RegisterContentComponents(loader.Registry());
    auto levels = Kesto::GameContent::ReadLevels(loader.Content());
    for (const auto& level : levels->Entries()) {
        for (const char* name : {"Draw_Paths", "Tuft_Paths", "Tuft_PixelHolders", "Cutout_Paths"}) {
            std::string address = fmt::format(fmt::runtime(levels->AssetPathFormat()), level.FolderName(), name);
            if (address.size() > 5 && address.compare(address.size() - 5, 5, ".json") == 0) address.resize(address.size() - 5);
            SCOPED_TRACE(address);
            auto task = loader.Instantiate(address);
            ASSERT_TRUE(h.StepUntil([&] { return task.IsDone(); }, 10));
            ASSERT_FALSE(task.Failed());
            Engine::SceneObject* root = task.Result();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->Name(), name);
            EXPECT_NO_THROW(Kesto::CheckColorIndices(*root, int(level.Colors().size()), address));
            root->Destroy();
        }
    }
}

}  // namespace

#include "engine/physics/BoxCollider.h"
#include "game/tools/YarnPixel.h"

namespace {

// The yarn pixel pool entries: a drawn piece of yarn, one with a collider for the grid tool.
TEST(ShippedTemplates, YarnPixelEntriesLoad) {
    Testing::SceneHarness h;
    h.Build("Level", [](Engine::SceneManager&) {});
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    loader.SetContent(std::make_shared<Engine::ContentReader>(KESTO_SOURCE_CONTENT));
    Kesto::RegisterContentComponents(loader.Registry());
    for (bool collider : {false, true}) {
        auto task = loader.Instantiate(collider ? "Templates/YarnPixel_COL" : "Templates/YarnPixel");
        ASSERT_TRUE(h.StepUntil([&] { return task.IsDone(); }, 10));
        Engine::SceneObject* o = task.Result();
        EXPECT_EQ(o->Tag(), "YarnPixel");
        auto* px = o->GetComponent<YarnPixel>();
        ASSERT_NE(px, nullptr);
        ASSERT_NE(px->MeshRenderer(), nullptr);
        EXPECT_EQ(px->Material()->Name(), "YarnPixel");
        EXPECT_EQ(o->GetComponent<Engine::BoxCollider>() != nullptr, collider);
    }
}

}  // namespace
