#include "game/scenes/SavePictureButton.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/UserFolders.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameDirector.h"
#include "game/scenes/PerfectRugHolder.h"
#include "game/scenes/RugPicture.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/Notice.h"

namespace Kesto {

namespace {

// The notice wraps at spaces only, and a path has none: it is cut after a '/' or a '-' into
// lines of at most this many characters (a part longer than that has a line of its own).
constexpr std::size_t kLineLength = 24;

std::string Lines(const std::string& path) {
    std::string out, line;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t cut = path.find_first_of("/-", i);
        const std::size_t next = cut == std::string::npos ? path.size() : cut + 1;
        const std::string part = path.substr(i, next - i);
        if (!line.empty() && line.size() + part.size() > kLineLength) {
            out += line + "\n";
            line.clear();
        }
        line += part;
        i = next;
    }
    return out + line;
}

// "~/Pictures/..." for a place under the home folder.
std::string Shown(const std::string& where) {
    const std::string home = Engine::UserFolders::Home().string();
    if (!home.empty() && home != "/" && where.compare(0, home.size() + 1, home + "/") == 0)
        return "~" + where.substr(home.size());
    return where;
}

}  // namespace

void SavePictureButton::OnStart() {
    if (button) click_ = button->OnClick().Listen([this] {
        SoundAndHapticManager::OnButtonTapped();
        Save();
    });
}

void SavePictureButton::OnDestroy() { click_.Reset(); }

Engine::PictureSaver::Result SavePictureButton::Save() {
    Engine::PictureSaver::Result result;
    GameDirector* director = GameDirector::Instance();
    const int level = rugHolder ? rugHolder->Level() : -1;
    std::vector<std::uint8_t> png;
    std::string name;
    if (director && level >= 0 && level < director->TotalLevels()) {
        const MasterData::LevelDetail& detail = director->LevelDetails()[static_cast<size_t>(level)];
        png = RugPicture::Png(detail);
        const Engine::LocalDateTime now = GetRuntime().GetClock().Now();
        name = RugPicture::FileName(detail, &now);
    }
    if (png.empty()) {
        result.problem = "there is no rug to show";
        Engine::Log::Error("Save picture: no picture of level " + std::to_string(level));
    } else {
        result = Engine::PictureSaver::Of(GetRuntime()).Save(png, name);
        if (result.ok) Engine::Log::Info("Saved the rug's picture as " + result.where);
    }
    UI::Notice::Show(GetRuntime(), NoticeText(result));
    return result;
}

std::string SavePictureButton::NoticeText(const Engine::PictureSaver::Result& result) {
    if (result.ok) return "Picture saved to\n" + Lines(Shown(result.where));
    const std::string place = result.where.empty() ? std::string() : " in\n" + Lines(Shown(result.where));
    return "Could not save the picture" + place + ":\n" + result.problem;
}

}  // namespace Kesto
