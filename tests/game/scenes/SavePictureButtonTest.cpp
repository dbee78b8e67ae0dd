#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <glm/gtx/string_cast.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/platform/DesktopPictureSaver.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameDirector.h"
#include "game/scenes/RugPicture.h"
#include "game/scenes/SavePictureButton.h"
#include "game/ui/Notice.h"
#include "game/scenes/SceneFixture.h"
#include "game/scenes/ScreenLayout.h"
#include "support/EnvGuard.h"
#include "support/ShippedContent.h"

using namespace Kesto;
namespace fs = std::filesystem;

namespace {

constexpr glm::u8vec4 kYellow{250, 200, 40, 255};

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;   // top row first, as the file keeps it
    glm::ivec3 At(int x, int yFromTop) const {
        const std::uint8_t* p = &rgb[(size_t(yFromTop) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* px = stbi_load(file.c_str(), &p.w, &p.h, &channels, 3);
    if (px) p.rgb.assign(px, px + size_t(p.w) * p.h * 3);
    stbi_image_free(px);
    return p;
}

std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The result scene of the third level, at 03:15:02, until its buttons show.
void StartResult(Testing::SceneFixture& g) {
    g.Record(2, 3, 1);
    g.h.Runtime().GetClock().Set({2026, 12, 25, 3, 15, 2});
    g.Boot("ResultScene");
    ASSERT_FALSE(g.Find("SavePictureButton")->ActiveInHierarchy());   // with the leave button, after its delay
    ASSERT_TRUE(g.h.StepUntil([&] { return g.Find("SavePictureButton")->ActiveInHierarchy(); }, 200));
}

class SavePictureButtonTest : public ::testing::Test {
protected:
    SavePictureButtonTest() {
        env.Set("HOME", home.Str());
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_PICTURES_DIR", nullptr);
        // The third level's picture: a yellow disc in a clear square.
        std::vector<std::uint8_t> px(32 * 32 * 4, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f) < 14.f * 14.f)
                    for (int c = 0; c < 4; ++c) px[(size_t(y) * 32 + x) * 4 + c] = kYellow[c];
        stbi_write_png((f.content.Path() / "Levels/L03/target.png").c_str(), 32, 32, 4, px.data(), 32 * 4);
    }
    void PicturesIn(const std::string& line) {
        fs::create_directories(home.Path() / ".config");
        std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << line << "\n";
    }
    void Start() { StartResult(f); }
    std::string Notice() {
        UI::Notice* notice = UI::Notice::Find(f.h.Runtime());
        return notice && notice->IsShowing() ? notice->Text() : std::string();
    }
    // A tap on the button, then the frames until the save is over.
    void SaveAndWait() {
        f.Tap("SavePictureButton");
        EXPECT_TRUE(f.h.StepUntil([&] { return !Button()->IsSaving(); }, 60 * 60));
    }
    SavePictureButton* Button() { return f.h.Scenes().FindComponent<SavePictureButton>(); }
    std::string Caption() { return f.Find("SavePictureButton")->GetComponentInChildren<Engine::TextLabel>()->Text(); }
    // The file a tap keeps, made at once.
    std::string OneShot() {
        const std::vector<std::uint8_t> png = RugPicture::Png(GameDirector::Instance()->LevelDetails().at(2));
        return std::string(png.begin(), png.end());
    }

    Testing::EnvGuard env;
    Testing::TempDir home;
    Testing::SceneFixture f;
};

}  // namespace

TEST_F(SavePictureButtonTest, ATapSavesTheRugOnShowToThePicturesFolderAndSaysWhere) {
    PicturesIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"");
    Start();
    SaveAndWait();
    const fs::path pictures = home.Path() / "Pictures";
    ASSERT_EQ(Files(pictures), std::vector<fs::path>{pictures / "kesto-rug-L03-20261225-031502.png"});
    EXPECT_EQ(Notice(), "Saved to Pictures as\nkesto-rug-L03-20261225-031502.png");

    const Picture p = Load(pictures / "kesto-rug-L03-20261225-031502.png");
    ASSERT_GE(p.w, 1024);
    ASSERT_EQ(p.h, p.w);
    // The level just played (the record has moved on to the next): its yellow disc in the
    // middle, the soft background in the corners.
    const glm::ivec3 middle = p.At(p.w / 2, p.h / 2);
    EXPECT_GT(middle.r, 215);
    EXPECT_GT(middle.g, 165);
    EXPECT_LT(middle.b, 60);
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}}) {
        const bool top = corner.y == 0;
        const glm::ivec3 want(top ? RugPicture::kBackgroundTop : RugPicture::kBackgroundBottom);
        const glm::ivec3 d = glm::abs(p.At(corner.x, corner.y) - want);
        EXPECT_LE(std::max(d.x, std::max(d.y, d.z)), 2) << glm::to_string(corner);
    }
    EXPECT_EQ(PlayerData::Load().Level, 3);

    // Another tap in the same second: another file, the first one untouched.
    const auto firstBytes = Testing::FileText(pictures / "kesto-rug-L03-20261225-031502.png");
    f.h.Step(10);
    SaveAndWait();
    EXPECT_EQ(Files(pictures), (std::vector<fs::path>{pictures / "kesto-rug-L03-20261225-031502-2.png",
                                                      pictures / "kesto-rug-L03-20261225-031502.png"}));
    EXPECT_EQ(Testing::FileText(pictures / "kesto-rug-L03-20261225-031502.png"), firstBytes);
    EXPECT_EQ(f.Started("buttonSfx"), 2);
}

TEST_F(SavePictureButtonTest, WithoutAPicturesFolderThePictureGoesToTheDataFolder) {
    Start();
    SaveAndWait();
    const fs::path data = std::getenv("KESTO_DATA_DIR");
    ASSERT_EQ(Files(data), std::vector<fs::path>{data / "kesto-rug-L03-20261225-031502.png"});
    // A folder the desktop has no name for is named by its path, cut into lines after a '/'.
    std::string text = Notice();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    EXPECT_EQ(text, "Saved to " + data.string() + " askesto-rug-L03-20261225-031502.png") << Notice();
}

TEST_F(SavePictureButtonTest, AFolderThatCannotTakeThePictureIsToldAndThePlayerGoesOn) {
    std::ofstream(home.Path() / "Pictures") << "a file, not a folder";
    PicturesIn("XDG_PICTURES_DIR=\"$HOME/Pictures/Kesto\"");
    // No tool reward near: leaving goes straight back to the hub.
    f.Rewards({{{"type", "GUN"}, {"conditionType", "LEVEL"}, {"condition", 0}}});
    Start();
    SaveAndWait();
    EXPECT_EQ(Notice(), "Could not save the picture in Kesto:\na file stands where the folder should be");
    EXPECT_EQ(Testing::FileText(home.Path() / "Pictures"), "a file, not a folder");
    EXPECT_TRUE(Files(std::getenv("KESTO_DATA_DIR")).empty());
    f.Tap("LeaveButton");
    EXPECT_TRUE(f.h.StepUntil([&] { return f.h.Scenes().CurrentName() == "OrderScene"; }, 60));
}

// The button sits clear of the customer and the rug, as the player sees them.
TEST_F(SavePictureButtonTest, TheButtonCoversNeitherTheCustomerNorTheRug) {
    Start();
    f.h.Step(60);   // the camera has settled
    const Testing::ScreenBox button = Testing::OfRect(f.Find("SavePictureButton"));
    Engine::SceneObject* customer = nullptr;
    for (auto* c : f.Find("Customers")->Children())
        if (c->ActiveSelf()) customer = c;
    ASSERT_NE(customer, nullptr);
    const Testing::ScreenBox cat = Testing::OfMeshes(f.h.Runtime(), customer),
                             rug = Testing::OfMeshes(f.h.Runtime(), f.Find("PerfectRug"));
    ASSERT_LT(cat.min.x, cat.max.x);
    ASSERT_LT(rug.min.x, rug.max.x);
    EXPECT_FALSE(button.Overlaps(cat)) << cat.min.y << " " << button.max.y;
    EXPECT_FALSE(button.Overlaps(rug)) << rug.min.y << " " << button.max.y;
    // Inside the screen, above the leave button.
    const auto leave = f.Find("LeaveButton")->GetComponent<Engine::LayoutRect>()->WorldCorners();
    EXPECT_GT(button.min.y, leave[2].y);
    EXPECT_GE(button.min.x, 0.f);
    EXPECT_LE(button.max.x, float(f.h.Runtime().GetScreen().width));
}

// The notice sits where the player sees it over neither the customer nor the rug, inside the
// screen, and goes after a few seconds.
TEST_F(SavePictureButtonTest, TheNoticeCoversNeitherTheCustomerNorTheRugAndGoes) {
    PicturesIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"");
    Start();
    f.h.Step(60);   // the camera has settled
    SaveAndWait();
    ASSERT_NE(Notice(), "");
    f.h.Step();   // laid out
    UI::Notice* notice = UI::Notice::Find(f.h.Runtime());
    const Testing::ScreenBox panel = Testing::OfRect(notice->Object().Find("SafeArea/Panel"));
    Engine::SceneObject* customer = nullptr;
    for (auto* c : f.Find("Customers")->Children())
        if (c->ActiveSelf()) customer = c;
    ASSERT_NE(customer, nullptr);
    const Testing::ScreenBox cat = Testing::OfMeshes(f.h.Runtime(), customer),
                             rug = Testing::OfMeshes(f.h.Runtime(), f.Find("PerfectRug"));
    EXPECT_FALSE(panel.Overlaps(cat)) << cat.max.y << " " << panel.min.y;
    EXPECT_FALSE(panel.Overlaps(rug)) << rug.max.y << " " << panel.min.y;
    const auto& screen = f.h.Runtime().GetScreen();
    EXPECT_GE(panel.min.x, 0.f);
    EXPECT_LE(panel.max.x, float(screen.width));
    EXPECT_LE(panel.max.y, float(screen.height));
    // Still there a moment before its time is up, gone after it.
    const int frames = int(notice->seconds * 60.f);
    f.h.Step(frames - 12);
    EXPECT_NE(Notice(), "");
    f.h.Step(14);
    EXPECT_EQ(Notice(), "");
}

// What the notice says for each outcome, in words a player knows.
TEST(SavePictureNoticeTest, TheNoticeNamesThePlaceAndTheFile) {
    struct Case {
        Engine::PictureSaver::Result result;
        const char* text;
    };
    auto saved = [](const char* place) {
        Engine::PictureSaver::Result r;
        r.ok = true;
        r.where = std::string("/home/ana/") + place + "/kesto-rug-L01-20270104-201823.png";
        r.file = "kesto-rug-L01-20270104-201823.png";
        r.place = place;
        return r;
    };
    Engine::PictureSaver::Result download;
    download.ok = download.download = true;
    download.file = "kesto-rug-L01-20270104-201823.png";
    download.where = "your downloads/kesto-rug-L01-20270104-201823.png";
    Engine::PictureSaver::Result refused = download;
    refused.ok = false;
    refused.problem = "the browser refused the download";
    Engine::PictureSaver::Result full = saved("Bilder");
    full.ok = false;
    full.problem = "the disk is full";
    const Case cases[] = {
        {saved("Pictures"), "Saved to Pictures as\nkesto-rug-L01-20270104-201823.png"},
        {saved("Bilder"), "Saved to Bilder as\nkesto-rug-L01-20270104-201823.png"},
        {download, "Downloaded\nkesto-rug-L01-20270104-201823.png"},
        {refused, "Could not download the picture:\nthe browser refused the download"},
        {full, "Could not save the picture in Bilder:\nthe disk is full"},
    };
    for (const Case& c : cases) EXPECT_EQ(SavePictureButton::NoticeText(c.result), c.text);
}

// The picture is made a slice a frame: the button is busy meanwhile and a second tap does
// nothing; then one file, the very picture made at once, and the button is back.
TEST_F(SavePictureButtonTest, TheSaveTakesFramesWhileTheButtonIsBusyAndTapsAreIgnored) {
    PicturesIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"");
    Start();
    const fs::path pictures = home.Path() / "Pictures";
    f.Tap("SavePictureButton");
    EXPECT_TRUE(Button()->IsSaving());
    EXPECT_EQ(Caption(), SavePictureButton::kBusyCaption);
    EXPECT_FALSE(Button()->button->Interactable());
    EXPECT_TRUE(Files(pictures).empty());
    EXPECT_EQ(Notice(), "");
    f.Tap("SavePictureButton");
    EXPECT_FALSE(Button()->Save());   // nor does anything else start a second one
    int frames = 0;
    ASSERT_TRUE(f.h.StepUntil([&] { return ++frames, !Notice().empty(); }, 60 * 60));
    EXPECT_GT(frames, 2);
    ASSERT_EQ(Files(pictures), std::vector<fs::path>{pictures / "kesto-rug-L03-20261225-031502.png"});
    EXPECT_EQ(Testing::FileText(Files(pictures)[0]), OneShot());
    EXPECT_EQ(f.Started("buttonSfx"), 1);
    f.h.Step();
    EXPECT_FALSE(Button()->IsSaving());
    EXPECT_EQ(Caption(), "Save picture");
    EXPECT_TRUE(Button()->button->Interactable());
}

// Leaving the scene mid-save still ends in the whole file and its notice over the hub.
TEST_F(SavePictureButtonTest, LeavingMidSaveStillEndsInTheWholeFile) {
    PicturesIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"");
    f.Rewards({{{"type", "GUN"}, {"conditionType", "LEVEL"}, {"condition", 0}}});   // straight back to the hub
    Start();
    const fs::path pictures = home.Path() / "Pictures";
    f.Tap("SavePictureButton");
    f.Tap("LeaveButton");
    ASSERT_TRUE(f.h.StepUntil([&] { return f.h.Scenes().CurrentName() == "OrderScene"; }, 60));
    ASSERT_TRUE(f.h.StepUntil([&] { return !Notice().empty(); }, 60 * 60));
    EXPECT_EQ(Notice(), "Saved to Pictures as\nkesto-rug-L03-20261225-031502.png");
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(pictures)) all.push_back(e.path());
    ASSERT_EQ(all, std::vector<fs::path>{pictures / "kesto-rug-L03-20261225-031502.png"});   // no temporary file
    EXPECT_EQ(Testing::FileText(all[0]), OneShot());
}

// The game closing mid-save leaves no file, not even a part of one.
TEST(SavePictureButtonClosingTest, ClosingMidSaveLeavesNoFile) {
    Testing::EnvGuard env;
    Testing::TempDir pictures;
    env.Set("XDG_CONFIG_HOME", pictures.Str());
    env.Set("XDG_PICTURES_DIR", pictures.Str());
    {
        Testing::SceneFixture g;
        StartResult(g);
        auto* saver = dynamic_cast<Engine::DesktopPictureSaver*>(&Engine::PictureSaver::Of(g.h.Runtime()));
        ASSERT_TRUE(saver && saver->Folder() == pictures.Path());
        g.Tap("SavePictureButton");
        ASSERT_TRUE(g.h.Scenes().FindComponent<SavePictureButton>()->IsSaving());
    }
    EXPECT_TRUE(fs::is_empty(pictures.Path()));
}
