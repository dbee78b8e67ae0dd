#include <gtest/gtest.h>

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
