/*
 * These tests run template loading against a throwaway content folder that the fixture fills with
 * one good template, two malformed ones and a link to a second folder outside it. A ContentReader
 * for that folder replaces the one in the runtime's AssetLoader, so addresses resolve inside it.
 * Loads are tasks that finish when the harness steps frames: a test starts one, steps, and only
 * then asks for its result, which gives the value or throws the ContentError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetLoader.h"
#include "engine/async/Scheduler.h"
#include "support/SceneHarness.h"
#include "support/CaseName.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

struct Marker : Component {
    int value = 0;
};

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component sits on a child with a value other than Marker's default of 0, so reading
        // 7 back proves that both the hierarchy and the component's fields came through from the
        // file.
        Write(content.Path() / "Levels/L01/Tuft_Paths.json",
              R"({"name": "Tuft_Paths", "children": [{"name": "Path_0",
                  "components": [{"type": "Marker", "value": 7}]}]})");
        // A position of two numbers is valid JSON, so this file gets past the parser and fails on
        // the field, unlike NotJson below.
        Write(content.Path() / "Levels/L01/Broken.json", R"({"name": "Broken", "position": [0, 0]})");
        Write(content.Path() / "Levels/L01/NotJson.json", "{ name: ");
        // The target is a well-formed template, so a refused load of it can only be due to where
        // it lies.
        Write(outside.Path() / "Secret.json", R"({"name": "Secret"})");
        fs::create_directory_symlink(outside.Path(), content.Path() / "Levels/Linked");
        h.Build("S", [](SceneManager&) {});
        loader = &AssetLoader::Of(h.Runtime());
        loader->SetContent(std::make_shared<ContentReader>(content.Path()));
        // The type has to be registered before a template using it is loaded, since unknown
        // component types are refused at load.
        loader->Registry().Register<Marker>("Marker", [](Marker& m, const JsonField& e, ComponentContext&) {
            m.value = e["value"].Int();
        });
    }
    // The error a load of address ends with ("" when it succeeds).
    std::string LoadError(const std::string& address) {
        auto task = loader->LoadTemplate(address);
        h.Step(2);
        EXPECT_TRUE(task.IsDone());
        try {
            // A failed task throws its error here. Only ContentError is caught, so an exception of
            // another type fails the test instead of passing as a refusal.
            task.Result();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    // Both folders are declared before the harness and so are destroyed after it; the runtime
    // never outlives the files it reads.
    Testing::TempDir content, outside;
    Testing::SceneHarness h;
    AssetLoader* loader = nullptr;
};

TEST_F(AssetLoaderTest, LoadsNextFrameCachesAndInstantiates) {
    auto first = loader->LoadTemplate("Levels/L01/Tuft_Paths");
    EXPECT_FALSE(first.IsDone());                  // never inside the asking call
    h.Step();
    ASSERT_TRUE(first.IsDone());
    ObjectTemplatePtr t = first.Result();
    EXPECT_EQ(t->name, "Tuft_Paths");
    EXPECT_TRUE(loader->IsCached("Levels/L01/Tuft_Paths"));

    fs::remove(content.Path() / "Levels/L01/Tuft_Paths.json");   // the cache serves the run
    SceneObject* parent = h.Scenes().CreateObject("Burlap");
    auto made = loader->Instantiate("Levels/L01/Tuft_Paths", parent);
    EXPECT_FALSE(made.IsDone());
    h.Step();
    ASSERT_TRUE(made.IsDone());
    SceneObject* root = made.Result();
    EXPECT_EQ(root->Parent(), parent);
    EXPECT_EQ(root->Find("Path_0")->GetComponent<Marker>()->value, 7);
    // Still one entry: Instantiate reused the template cached by the first load instead of adding
    // its own.
    EXPECT_EQ(loader->CachedCount(), 1u);
}

struct RefusedCase {
    const char* address;
    const char* says;   // part of the error
};

class RefusedAddress : public AssetLoaderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAddress, FailsTheLoadNamingWhy) {
    std::string address = GetParam().address;
    // The folder's path is known only at run time, so the table holds a marker for it. The
    // extension is left off because the loader adds ".json" itself, as the Missing case shows.
    if (address == "<absolute>") address = (outside.Path() / "Secret").string();
    std::string error = LoadError(address);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    // A refused address must leave nothing in the cache, or a later load could be served from
    // there without the check.
    EXPECT_FALSE(loader->IsCached(address));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedAddress,
                         ::testing::Values(RefusedCase{"../outside/Secret", "\"..\""},
                                           RefusedCase{"Levels/L01/../../../Secret", "\"..\""},
                                           RefusedCase{"<absolute>", "absolute"},
                                           RefusedCase{"Levels/Linked/Secret", "outside the content folder"},
                                           RefusedCase{"Levels/L01/Missing", "Levels/L01/Missing.json"}),
                         [](const auto& i) { return Testing::CaseName(i.param.address); });

TEST_F(AssetLoaderTest, MalformedFilesFailNamingFileAndField) {
    std::string broken = LoadError("Levels/L01/Broken");
    EXPECT_NE(broken.find("Levels/L01/Broken.json"), std::string::npos) << broken;
    EXPECT_NE(broken.find("position"), std::string::npos) << broken;
    std::string notJson = LoadError("Levels/L01/NotJson");
    EXPECT_NE(notJson.find("NotJson.json"), std::string::npos) << notJson;
    // A component type nobody registered is refused at load, before anything is built.
    Write(content.Path() / "Levels/L01/Odd.json", R"({"name": "Odd", "components": [{"type": "Wobbler"}]})");
    // The file is written after the loader was set up and is still found, because the folder is
    // read when a load asks for it.
    std::string odd = LoadError("Levels/L01/Odd");
    EXPECT_NE(odd.find("components[0].type"), std::string::npos) << odd;
}

TEST_F(AssetLoaderTest, AwaitingTaskReceivesTheError) {
    bool caught = false;
    auto outer = [&]() -> Task<> {
        try {
            co_await loader->Instantiate("Levels/L01/Missing");
        } catch (const ContentError&) {
            caught = true;
        }
    }();
    h.Step(2);
    EXPECT_TRUE(outer.IsDone());
    EXPECT_TRUE(caught);
}

}  // namespace
