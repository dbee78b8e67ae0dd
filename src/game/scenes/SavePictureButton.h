#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/platform/PictureSaver.h"
#include "engine/core/Signal.h"

namespace Engine {
class TextLabel;
class UiButton;
}

namespace Kesto {

class PerfectRugHolder;
class RugPicture;

// The result scene's "Save picture" button: a tap keeps the finished rug on show as a
// picture (RugPicture) through the platform's PictureSaver, and a notice tells the player
// where it went, or why it could not be kept. The picture is made, encoded and written a
// slice each frame; meanwhile the button says it is busy and takes no taps. The work is no
// scene object's: leaving the scene meanwhile, it still ends in a whole file and its notice.
class SavePictureButton : public Engine::Component {
public:
    Engine::UiButton* button = nullptr;
    PerfectRugHolder* rugHolder = nullptr;   // the rug on show

    static constexpr const char* kBusyCaption = "Saving…";
    // Work on the picture a frame takes before it waits for the next.
    static constexpr double kSliceSeconds = 0.003;

    // What a tap does: starts keeping the picture; false when a save is still under way or
    // there is no rug to show (its notice says so).
    bool Save();
    bool IsSaving() const { return saving_.Valid() && !saving_.IsDone(); }
    // The notice's text for a result.
    static std::string NoticeText(const Engine::PictureSaver::Result& result);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowBusy(bool busy);
    // Makes the picture, encodes it and hands it to the saver, a slice each frame, then shows
    // the notice of what the saver said.
    static Engine::Task<> Keep(Engine::Runtime& runtime, RugPicture picture, std::string name);

    Engine::Connection click_;
    Engine::Task<> saving_;
    Engine::TextLabel* caption_ = nullptr;
    std::string idleCaption_;
};

}  // namespace Kesto
