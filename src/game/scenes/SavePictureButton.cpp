#include "game/scenes/SavePictureButton.h"

#include <chrono>

#include "engine/assets/PngEncoder.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameDirector.h"
#include "game/scenes/PerfectRugHolder.h"
#include "game/scenes/RugPicture.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/Notice.h"

namespace Kesto {

namespace {

// The notice wraps at spaces only, and a path has none: a place named by its path is cut
// after a '/' into lines of at most this many characters (a longer part has a line of its own).
constexpr std::size_t kLineLength = 30;

std::string Lines(const std::string& path) {
    std::string out, line;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t cut = path.find('/', i);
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

}  // namespace

void SavePictureButton::OnStart() {
    if (!button) return;
    caption_ = button->Object().GetComponentInChildren<Engine::TextLabel>();
    if (caption_) idleCaption_ = caption_->Text();
    click_ = button->OnClick().Listen([this] {
        SoundAndHapticManager::OnButtonTapped();
        Save();
    }, LifeToken());
}

void SavePictureButton::OnUpdate() {
    if (saving_.Valid() && saving_.IsDone()) {
        saving_ = {};
        ShowBusy(false);
    }
}

void SavePictureButton::ShowBusy(bool busy) {
    if (button) button->SetInteractable(!busy);
    if (caption_) caption_->SetText(busy ? std::string(kBusyCaption) : idleCaption_);
}

bool SavePictureButton::Save() {
    if (IsSaving()) return false;
    GameDirector* director = GameDirector::Instance();
    const int level = rugHolder ? rugHolder->Level() : -1;
    if (director && level >= 0 && level < director->TotalLevels()) {
        const MasterData::LevelDetail& detail = director->LevelDetails()[static_cast<size_t>(level)];
        RugPicture picture(detail);
        if (picture.HasPicture()) {
            const Engine::LocalDateTime now = GetRuntime().GetClock().Now();
            ShowBusy(true);
            saving_ = Keep(GetRuntime(), std::move(picture), RugPicture::FileName(detail, &now));
            return true;
        }
    }
    Engine::PictureSaver::Result result;
    result.problem = "there is no rug to show";
    Engine::Log::Error("Save picture: no picture of level " + std::to_string(level));
    UI::Notice::Show(GetRuntime(), NoticeText(result));
    return false;
}

namespace {

// Real time spent on this frame's slice of the work.
class Slice {
public:
    bool Over() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() >=
               SavePictureButton::kSliceSeconds;
    }
    void Restart() { start_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Rows made or encoded between looks at the clock: a small part of a slice.
constexpr int kRowsAtATime = 4;

// Calls step (true once the work is done) until it is done, waiting for the next frame
// whenever the slice is used up.
template <class Step>
Engine::Task<> InSlices(Slice& slice, Step step) {
    while (!step())
        if (slice.Over()) {
            co_await Engine::NextFrame();
            slice.Restart();
        }
}

}  // namespace

Engine::Task<> SavePictureButton::Keep(Engine::Runtime& runtime, RugPicture picture, std::string name) {
    // The tap's own frame has done enough: the work starts in the next one.
    co_await Engine::NextFrame();
    Slice slice;
    Engine::TexturePtr pixels;
    {
        // The picture's working data goes once its pixels are made.
        RugPicture making = std::move(picture);
        co_await InSlices(slice, [&] { return making.Step(kRowsAtATime); });
        pixels = making.Picture();
    }
    Engine::PngEncoder png(pixels->Pixels().data(), pixels->Width(), pixels->Height(), Engine::PngEncoder::Channels::Rgb);
    co_await InSlices(slice, [&] { return png.Step(kRowsAtATime); });
    // The write and its sync in a frame of their own.
    co_await Engine::NextFrame();
    const Engine::PictureSaver::Result result = Engine::PictureSaver::Of(runtime).Save(png.TakeFile(), name);
    if (result.ok) Engine::Log::Info("Saved the rug's picture as " + result.where);
    UI::Notice::Show(runtime, NoticeText(result));
}

std::string SavePictureButton::NoticeText(const Engine::PictureSaver::Result& result) {
    if (result.ok && result.download) return "Downloaded\n" + result.file;
    if (result.ok) return "Saved to " + Lines(result.place) + " as\n" + result.file;
    if (result.download) return "Could not download the picture:\n" + result.problem;
    const std::string place = result.place.empty() ? std::string() : " in " + Lines(result.place);
    return "Could not save the picture" + place + ":\n" + result.problem;
}

}  // namespace Kesto
