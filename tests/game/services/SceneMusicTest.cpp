#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/ContentReader.h"
#include "engine/audio/SoundManager.h"
#include "game/Game.h"
#include "support/SceneHarness.h"

namespace {

// The music on the "bgm" identifier and how many music sounds play (one, but for a hand-over).
struct Music {
    std::string clip;
    int playing;
};
Music Now(Engine::SoundManager& sound) {
    Music m{sound.ClipOf("bgm") ? sound.ClipOf("bgm")->name : "", 0};
    for (const auto& s : sound.Sounds())
        if (s.options.track == Engine::SoundTrack::Music) ++m.playing;
    return m;
}

}  // namespace

// Each scene has its own piece; a change of scene fades one into the next, and coming back
// to a scene whose piece already plays leaves it playing.
TEST(SceneMusic, EachSceneHandsOverToItsOwnPiece) {
    Testing::SceneHarness h;
    Kesto::Game::BootOrThrow(h.Runtime());
    auto& sound = Engine::SoundManager::Of(h.Runtime());
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 30));
    h.StepSeconds(1.2);
    const int hubVoice = sound.Sounds().front().voice;
    EXPECT_EQ(Now(sound).clip, "hub_bgm");
    struct Case { const char* scene; const char* clip; };
    const Case cases[] = {{"MainGame", "level_bgm"}, {"ResultScene", "result_bgm"}, {"OrderScene", "hub_bgm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        h.Scenes().Load(c.scene);
        h.Step(3);
        EXPECT_EQ(Now(sound).clip, c.clip);
        EXPECT_EQ(Now(sound).playing, 2);   // the last piece still fading out
        h.StepSeconds(1.1);
        EXPECT_EQ(Now(sound).playing, 1);
    }
    // Back at the hub once more: the hub piece goes on from where it is.
    const int voice = sound.Sounds().front().voice;
    EXPECT_NE(voice, hubVoice);
    h.Scenes().Load("OrderScene");
    h.Step(3);
    EXPECT_EQ(sound.Sounds().front().voice, voice);
    EXPECT_EQ(Now(sound).playing, 1);
}

// The page fetches the music after its first frame: the hub opens silent and its piece starts
// in the frame its file is there, with no error on the way.
TEST(SceneMusic, APieceOnItsWayStartsOnceItIsThere) {
    Testing::TempDir folder;
    const std::filesystem::path content = folder.Path() / "content";
    std::filesystem::copy(Engine::ContentReader::DefaultRoot(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path piece = content / "Sounds" / "hub_bgm.ogg";
    const std::filesystem::path away = folder.Path() / "hub_bgm.ogg";
    std::filesystem::rename(piece, away);

    Testing::SceneHarness h;
    Kesto::GameOptions options;
    options.contentRoot = content;
    options.laterContent = {"Sounds/hub_bgm.ogg"};
    Kesto::Game::BootOrThrow(h.Runtime(), options);
    auto& sound = Engine::SoundManager::Of(h.Runtime());
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 30));
    h.StepSeconds(1.0);
    EXPECT_EQ(Now(sound).playing, 0);

    std::filesystem::rename(away, piece);
    h.Step(2);
    EXPECT_EQ(Now(sound).clip, "hub_bgm");
    EXPECT_EQ(Now(sound).playing, 1);
}
