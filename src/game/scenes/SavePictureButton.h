#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/PictureSaver.h"
#include "engine/ui/UiSignal.h"

namespace Engine {
class UiButton;
}

namespace Kesto {

class PerfectRugHolder;

// The result scene's "Save picture" button: a tap keeps the finished rug on show as a
// picture (RugPicture) through the platform's PictureSaver, and a notice tells the player
// where it went, or why it could not be kept.
class SavePictureButton : public Engine::Component {
public:
    Engine::UiButton* button = nullptr;
    PerfectRugHolder* rugHolder = nullptr;   // the rug on show

    // What a tap does; returns what the saver said.
    Engine::PictureSaver::Result Save();
    // The notice's text for a result.
    static std::string NoticeText(const Engine::PictureSaver::Result& result);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::UiConnection click_;
};

}  // namespace Kesto
