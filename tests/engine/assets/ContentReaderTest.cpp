/*
 * Exercises the content reader against small files written into a temporary folder: paths, JSON
 * fields, pictures, sounds and materials, first well formed and then damaged. A test writes its
 * files under the fixture's root, builds a reader on that root, and compares either the decoded
 * values or the file, field and wording of the ContentError it gets. The reader caches what it has
 * read, so a test that needs a file read afresh builds a new reader or relies on the picture
 * budget to drop the pixels. The last test feeds mutated copies of shipped files through the same
 * calls and accepts a ContentError as the sole kind of failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <stb_image_write.h>

#include "engine/assets/ContentReader.h"
#include "engine/assets/WavWriter.h"
#include "engine/core/Log.h"
#include "support/MutantRun.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Creates the missing parent folders first, so tests can name nested paths directly. The stream is
// a temporary that closes at the end of its statement, so the whole text is in the file before a
// reader opens it; an existing file is replaced.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
// The byte counterpart of WriteFile, for pictures and sounds whose content holds zeros and values
// above 127.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A WAV with an arbitrary header, to exercise the decoder's checks.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> o;
    // WAV numbers are little-endian, lowest byte first: 8000 is 0x1F40 and goes out as 40 1F 00
    // 00.
    auto p32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) o.push_back(std::uint8_t(v >> (8 * i))); };
    auto p16 = [&](std::uint16_t v) { o.push_back(std::uint8_t(v)); o.push_back(std::uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) o.push_back(std::uint8_t(t[i])); };
    tag("RIFF"); p32(std::uint32_t(36 + data.size())); tag("WAVE");
    // The size field says 3 and leaves the pad byte out, so a decoder has to step over 4 bytes to
    // reach "fmt ". One that steps over 3 lands on the padding and misses the format. Standing
    // ahead of "fmt ", the chunk also rules out reading the format at a fixed offset.
    tag("LIST"); p32(3); o.insert(o.end(), {'a', 'b', 'c'}); o.push_back(0);  // odd chunk, padded
    tag("fmt "); p32(16); p16(std::uint16_t(format)); p16(std::uint16_t(channels)); p32(std::uint32_t(rate));
    // Byte rate, then bytes per frame, then bits per sample. Two channels of 16 bits at 8000 Hz
    // give 32000 bytes a second and 4 bytes a frame.
    p32(std::uint32_t(rate * channels * bits / 8)); p16(std::uint16_t(channels * bits / 8)); p16(std::uint16_t(bits));
    tag("data"); p32(std::uint32_t(data.size())); o.insert(o.end(), data.begin(), data.end());
    return o;
}

// Gives each test its own temporary folder with the content root one level below it, which leaves
// room for files that exist but lie outside the root.
class ContentReaderTest : public ::testing::Test {
protected:
    Testing::TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in declaration
    // order.
    fs::path root = dir.Path() / "content";
    void SetUp() override { fs::create_directories(root); }
};

}  // namespace

TEST_F(ContentReaderTest, PathsThatLeaveTheRootAreRefused) {
    // The file really exists beside the root, so the refusals below come from the path and not
    // from a file that is absent.
    WriteFile(dir.Path() / "secret.json", "{}");
    WriteFile(root / "Levels/L01/a.json", "{}");
    // With this link "out/secret.json" names a real file while containing no "..", so the text of
    // the path alone cannot give it away; the link has to be followed to see where it ends.
    fs::create_directory_symlink(dir.Path(), root / "out");
    fs::create_directory_symlink(root / "Levels", root / "alias");
    ContentReader reader(root);
    struct Case { std::string path; bool ok; };
    const Case cases[] = {
        {"Levels/L01/a.json", true},
        {"alias/L01/a.json", true},           // a link that stays inside
        {"./Levels/L01/a.json", true},
        {"../secret.json", false},
        {"Levels/../../secret.json", false},
        {"Levels/L01/../a.json", false},     // ".." is refused outright
        {(dir.Path() / "secret.json").string(), false},
        {"out/secret.json", false},          // a link that leads out
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.ok) {
            EXPECT_NO_THROW(reader.ReadJson(c.path));
            EXPECT_TRUE(reader.Exists(c.path));
        } else {
            // Resolve and ReadJson throw for a refused path, while Exists answers false for the
            // same path without throwing.
            EXPECT_THROW(reader.Resolve(c.path), ContentError);
            EXPECT_THROW(reader.ReadJson(c.path), ContentError);
            EXPECT_FALSE(reader.Exists(c.path));
        }
    }
}

TEST_F(ContentReaderTest, JsonErrorsNameTheFileAndTheField) {
    // Each value is wrong for one particular request: the second colour starts with 2, 1.5 is not
    // whole, and 1e40 is a valid double but lies above the largest float, about 3.4e38.
    WriteFile(root / "c.json", R"({"levels":[{"colors":[[1,0,0,1],[2,0,0]]}], "n": 1.5, "s": 3, "b": "yes", "big": 1e40})");
    WriteFile(root / "broken.json", "{\"a\": ");
    ContentReader reader(root);
    const std::string file = (root / "c.json").generic_string();
    auto doc = reader.ReadJson("c.json");
    // The field carries the file name for its messages. The cases below capture top by reference
    // and run later, so doc and top must outlive the table.
    JsonField top(doc, file);
    struct Case { std::function<void()> read; std::string field; std::string problem; };
    // Each step by key or index extends the field's path, so the error names the exact element:
    // colors[1] is [2, 0, 0], and its first number breaks the 0..1 range, giving
    // levels[0].colors[1][0]. A wrong count, such as four numbers for Vec3In, is reported on the
    // array itself.
    const Case cases[] = {
        {[&] { top["levels"][0]["colors"][1].Color(); }, "levels[0].colors[1][0]", "0..1"},
        {[&] { top["levels"][0]["missing"].String(); }, "levels[0].missing", "missing"},
        {[&] { top["levels"][3]; }, "levels[3]", "missing"},
        {[&] { top["n"].Int(); }, "n", "whole number"},
        {[&] { top["s"].String(); }, "s", "text"},
        {[&] { top["b"].Bool(); }, "b", "true or false"},
        {[&] { top["big"].Float(); }, "big", "finite"},
        {[&] { top["n"].Size(); }, "n", "array"},
        {[&] { top["n"].FloatIn(0.f, 1.f); }, "n", "expected a number from 0 to 1"},
        {[&] { top["s"].IntIn(-2, 2); }, "s", "expected a whole number from -2 to 2"},
        {[&] { top["n"].IntIn(0, 5); }, "n", "whole number"},
        {[&] { top["levels"][0]["colors"][1].Vec3In(1.f); }, "levels[0].colors[1][0]", "from -1 to 1"},
        {[&] { top["levels"][0]["colors"][0].Vec3In(1.f); }, "levels[0].colors[0]", "3 numbers"},
        {[&] { top.FloatIn("big", 0.f, 0.f, 1.f); }, "big", "finite"},
        {[&] { top.IntIn("s", 0, 4, 9); }, "s", "from 4 to 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // Searching backwards from position 0 can match at the start alone, so this checks
            // that the message begins with "file: field: ".
            EXPECT_EQ(std::string(e.what()).rfind(file + ": " + c.field + ": ", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(top["levels"][0]["colors"][0].Color(), glm::vec4(1, 0, 0, 1));
    // A read by name with a default accepts an absent key, unlike the "missing" error from
    // top["levels"][0]["missing"] above.
    EXPECT_EQ(top.Int("absent", 7), 7);
    EXPECT_FLOAT_EQ(top.Float("n", 0.f), 1.5f);
    EXPECT_FLOAT_EQ(top["n"].FloatIn(1.5f, 1.5f), 1.5f);   // the ends are in range
    EXPECT_EQ(top["s"].IntIn(3, 3), 3);
    EXPECT_EQ(top.IntIn("absent", 42, 0, 1), 42);          // a default is the author's, not checked
    EXPECT_FLOAT_EQ(top.FloatIn("n", 0.f, 0.f, 2.f), 1.5f);
    try {
        reader.ReadJson("broken.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), (root / "broken.json").generic_string());
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
    }
    EXPECT_THROW(reader.ReadJson("nothing.json"), ContentError);
}

TEST_F(ContentReaderTest, PngRowZeroIsTheBottomRow) {
    // Two columns, three rows as stored: top red, middle green, bottom blue.
    const unsigned char px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255,
                                0, 0, 255, 255, 0, 0, 255, 128};
    fs::create_directories(root / "Pics");
    // The last argument is the bytes per row, 2 pixels of 4 bytes. The writer stores the first row
    // of px as the top of the picture.
    ASSERT_TRUE(stbi_write_png((root / "Pics/stripes.png").c_str(), 2, 3, 4, px, 8));
    WriteFile(root / "Pics/fake.png", "not a picture");
    ContentReader reader(root);
    auto tex = reader.ReadTexture("Pics/stripes.png");
    ASSERT_EQ(tex->Width(), 2);
    ASSERT_EQ(tex->Height(), 3);
    EXPECT_EQ(tex->Name(), "stripes");
    // The second coordinate counts up from the bottom, so with three rows stored row 2, blue, is y
    // = 0 and stored row 0, red, is y = 2. The alpha of 128 in the right-hand blue pixel tells the
    // columns apart.
    EXPECT_EQ(tex->GetPixel(0, 0), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(tex->GetPixel(1, 0), glm::u8vec4(0, 0, 255, 128));
    EXPECT_EQ(tex->GetPixel(0, 1), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(tex->GetPixel(1, 2), glm::u8vec4(255, 0, 0, 255));
    // Compares pointers: the second read must hand back the same object, not an equal copy.
    EXPECT_EQ(reader.ReadTexture("Pics/stripes.png"), tex);  // cached
    // A file with no valid picture header fails in ReadTexture itself, not later at the first
    // pixel access.
    EXPECT_THROW(reader.ReadTexture("Pics/fake.png"), ContentError);
}

// Pictures are decoded on first use and given back beyond the budget, least recently used
// first; a picture given back decodes to the same pixels on its next use, one that was
// changed is kept, and one damaged after it was read logs its file and stays transparent.
TEST_F(ContentReaderTest, PicturesDecodeWhenUsedAndLeaveBeyondTheBudget) {
    fs::create_directories(root / "Levels");
    // Fills all four channels of every pixel with one shade, 10, 50, 90 or 130 for the four
    // pictures, so a single pixel shows which file it was decoded from.
    auto write = [&](const std::string& name, unsigned char shade) {
        std::vector<unsigned char> px(16 * 16 * 4, shade);
        ASSERT_TRUE(stbi_write_png((root / ("Levels/" + name)).c_str(), 16, 16, 4, px.data(), 16 * 4));
    };
    for (int i = 0; i < 4; ++i) write("p" + std::to_string(i) + ".png", static_cast<unsigned char>(40 * i + 10));
    ContentReader reader(root);
    // 2048 bytes, as each 16 x 16 picture takes 1024 once decoded.
    reader.SetPictureBudget(2 * 16 * 16 * 4);   // two pictures
    std::vector<TexturePtr> pics;
    for (int i = 0; i < 4; ++i) pics.push_back(reader.ReadTexture("Levels/p" + std::to_string(i) + ".png"));
    EXPECT_EQ(reader.ResidentPictureBytes(), 0u);   // only the headers so far
    for (const auto& p : pics) {
        EXPECT_EQ(p->Width(), 16);
        EXPECT_FALSE(p->Resident());
    }
    const std::uint64_t version = pics[0]->Version();
    // Level after level, as a player goes through them: each level's pictures in turn.
    struct Use {
        int picture;
        std::vector<bool> residentAfterTrim;
    };
    // The third row is the first over budget: pictures 0, 1 and 2 would take 3072 bytes, and 0 was
    // used longest ago, so it goes. Using 3 then pushes out 1, and using 0 again pushes out 2
    // while 3 stays.
    const std::vector<Use> uses = {
        {0, {true, false, false, false}},
        {1, {true, true, false, false}},
        {2, {false, true, true, false}},
        {3, {false, false, true, true}},
        {0, {true, false, false, true}},   // decoded again, the same pixels
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.picture);
        // Reading a pixel is what triggers the decoding and counts as the use. The one-argument
        // u8vec4 puts the shade in all four channels.
        EXPECT_EQ(pics[u.picture]->GetPixel(3, 5), glm::u8vec4(static_cast<unsigned char>(40 * u.picture + 10)));
        // The expected flags describe the state after this call, so it has to come between the use
        // and the check.
        reader.TrimPictures();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pics[i]->Resident(), u.residentAfterTrim[i]) << i;
        EXPECT_LE(reader.ResidentPictureBytes(), reader.PictureBudget());
    }
    EXPECT_EQ(pics[0]->Version(), version);   // decoding is not a change: nothing uploads again
    // A changed picture is the game's now: it stays, whatever the budget.
    pics[1]->SetPixel(0, 0, {1, 2, 3, 4});
    // Picture 1 had been given back by the end of the loop, so SetPixel needed its pixels decoded
    // again before changing one. With a budget of 0, being changed is all that still holds it in
    // memory.
    reader.SetPictureBudget(0);
    reader.TrimPictures();
    EXPECT_TRUE(pics[1]->Resident());
    EXPECT_FALSE(pics[0]->Resident());
    EXPECT_EQ(pics[1]->GetPixel(0, 0), glm::u8vec4(1, 2, 3, 4));
    // Damaged after the catalogue was read: an error naming the file, a transparent picture.
    WriteFile(root / "Levels/p2.png", "no longer a picture");
    // Picture 2 is not resident here, so the next pixel read has to go to the overwritten file.
    // The capture must exist before that read to receive the logged error.
    LogCapture log;
    EXPECT_EQ(pics[2]->GetPixel(3, 5), glm::u8vec4(0));
    // The size is still the one taken from the header when the file was intact.
    EXPECT_EQ(pics[2]->Width(), 16);
    EXPECT_TRUE(log.ContainsPart("p2.png"));
}

TEST_F(ContentReaderTest, WavDecodesPcmAndRejectsTheRest) {
    AudioClip stereo;
    stereo.sampleRate = 22050;
    stereo.channels = 2;
    // Three left and right pairs. They include both ends of the 16-bit range, so clipping or a
    // sign slip in the round trip would show.
    stereo.samples = {0, -32768, 32767, 1234, -5, 6};
    WriteBytes(root / "s16.wav", EncodeWav(stereo));
    WriteBytes(root / "u8.wav", Wav(1, 1, 8000, 8, {0, 128, 255}));
    ContentReader reader(root);
    auto a = reader.ReadClip("s16.wav");
    EXPECT_EQ(a->name, "s16");
    EXPECT_EQ(a->channels, 2);
    EXPECT_EQ(a->sampleRate, 22050);
    EXPECT_EQ(a->samples, stereo.samples);
    auto b = reader.ReadClip("u8.wav");
    // Unsigned 8-bit samples are centred on 128 and scaled by 256: 0 gives -32768, 128 gives 0 and
    // 255 gives (255 - 128) * 256 = 32512, not the full 32767.
    EXPECT_EQ(b->samples, (std::vector<std::int16_t>{-32768, 0, 32512}));
    EXPECT_DOUBLE_EQ(b->Seconds(), 3.0 / 8000);

    struct Case { std::string name; std::vector<std::uint8_t> bytes; std::string field; };
    auto truncated = Wav(1, 1, 8000, 16, {1, 2, 3, 4});
    // The data chunk still announces 4 bytes while 2 are left in the file.
    truncated.resize(truncated.size() - 2);
    // Each file should fail for its one reason, so the rest is kept consistent: the six-channel
    // clip holds 12 bytes, a whole frame of 16-bit samples. "partial" has 3 bytes where a stereo
    // frame needs 4. "text" is not a WAV at all, so there is no field to name.
    const Case bad[] = {
        {"adpcm", Wav(2, 1, 8000, 16, {0, 0}), "fmt.format"},
        {"24bit", Wav(1, 1, 8000, 24, {0, 0, 0}), "fmt.bitsPerSample"},
        {"surround", Wav(1, 6, 8000, 16, std::vector<std::uint8_t>(12)), "fmt.channels"},
        {"partial", Wav(1, 2, 8000, 16, {0, 0, 0}), "data"},
        {"truncated", truncated, "data"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, ""},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        WriteBytes(root / (c.name + ".wav"), c.bytes);
        try {
            reader.ReadClip(c.name + ".wav");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), (root / (c.name + ".wav")).generic_string());
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
    }
}

TEST_F(ContentReaderTest, OggStaysEncodedAndDamagedOnesAreRefused) {
    std::ifstream in(std::string(KESTO_SOURCE_DIR) + "/tests/fixtures/tone.ogg", std::ios::binary);
    const std::vector<std::uint8_t> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Stops here if the fixture is absent, which would give an empty vector. It also makes the
    // index 4000 and the cut of 200 bytes below valid.
    ASSERT_GT(good.size(), 4000u);
    WriteBytes(root / "Sounds/tone.ogg", good);
    ContentReader reader(root);
    auto clip = reader.ReadClip("Sounds/tone.ogg");
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 2);
    // The clip keeps its compressed data in vorbis and leaves samples empty, so the half second
    // reported by Seconds cannot come from counting samples.
    EXPECT_TRUE(clip->samples.empty());
    ASSERT_TRUE(clip->vorbis);
    EXPECT_DOUBLE_EQ(clip->Seconds(), 0.5);

    auto truncated = good;
    truncated.resize(good.size() - 200);
    auto corrupt = good;
    // Flipping every bit guarantees that the byte changes. Ogg pages carry a checksum, so even one
    // altered byte can be detected.
    corrupt[4000] ^= 0xff;
    const std::pair<const char*, std::vector<std::uint8_t>> bad[] = {{"truncated", truncated}, {"corrupt", corrupt}};
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        WriteBytes(root / "Sounds" / (std::string(name) + ".ogg"), bytes);
        try {
            // Both damaged files must be refused on reading, although the audio is not expanded
            // into samples at that point; otherwise the fault would surface only during playback.
            reader.ReadClip("Sounds/" + std::string(name) + ".ogg");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), (root / "Sounds" / (std::string(name) + ".ogg")).generic_string());
        }
    }
}

TEST_F(ContentReaderTest, MaterialFilesReadPropertiesAndNamePictureErrors) {
    const unsigned char px[] = {10, 20, 30, 40};
    fs::create_directories(root / "Levels/L01");
    ASSERT_TRUE(stbi_write_png((root / "Levels/L01/target.png").c_str(), 1, 1, 4, px, 4));
    // The texture path is relative to the content root, not to the material's own folder.
    WriteFile(root / "Levels/L01/Rug.mat.json", R"({"shader": "unlit", "floats": {"_Cut": 0.25},
        "colors": {"_BaseColor": [1, 0.5, 0]}, "textures": {"_BaseMap": "Levels/L01/target.png"},
        "transparent": true, "renderQueue": 3000})");
    WriteFile(root / "Materials/Shared.mat.json", R"({})");
    WriteFile(root / "Materials/Bad.mat.json", R"({"textures": {"_BaseMap": "Levels/L01/none.png"}})");
    ContentReader reader(root);
    // Looks a material up by bare name in the folders given. "Shared" and "Bad" below are found in
    // Materials although no call lists that folder, so it is searched as well.
    auto m = reader.FindMaterial("Rug", {"Levels/L01"});
    EXPECT_EQ(m->Name(), "Rug");
    EXPECT_EQ(m->Shader(), "unlit");
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.25f);
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(m->GetColor("_BaseColor"), glm::vec4(1, 0.5f, 0, 1));
    ASSERT_TRUE(m->GetTexture("_BaseMap"));
    EXPECT_EQ(m->GetTexture("_BaseMap")->GetPixel(0, 0), glm::u8vec4(10, 20, 30, 40));
    EXPECT_TRUE(m->transparent);
    EXPECT_EQ(m->renderQueue, 3000);
    // Finding by name and reading by path lead to the same cached object.
    EXPECT_EQ(reader.ReadMaterial("Levels/L01/Rug.mat.json"), m);
    // An empty JSON object is a valid material, and its shader defaults to "lit".
    EXPECT_EQ(reader.FindMaterial("Shared", {"Levels/L01"})->Shader(), "lit");
    // A picture the material cannot read costs only that picture: a plain colour and one
    // warning naming the file and the field, once however often the material is asked for.
    {
        LogCapture log;
        auto bad = reader.FindMaterial("Bad");
        ASSERT_TRUE(bad->GetTexture("_BaseMap"));
        EXPECT_EQ(bad->GetTexture("_BaseMap")->Width(), 1);
        EXPECT_EQ(reader.FindMaterial("Bad"), bad);
        EXPECT_EQ(reader.ReadMaterial("Materials/Bad.mat.json"), bad);
        // Three requests for the material have been made by now, and one warning shows that the
        // later ones came from the cache.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsPart((root / "Materials/Bad.mat.json").generic_string() +
                                     ": textures._BaseMap: cannot read the picture \"Levels/L01/none.png\", shown as a plain colour"));
    }
    EXPECT_THROW(reader.FindMaterial("Nowhere", {"Levels/L01"}), ContentError);
    WriteFile(root / "Materials/Far.mat.json", R"({"renderQueue": 1e9})");
    // 1e9 would fit a 32-bit int and is refused all the same. Unlike an unreadable picture, a bad
    // property fails the whole material.
    EXPECT_THROW(reader.FindMaterial("Far"), ContentError);
}

// Each damaged file is one ContentError naming the file (and the field where there is one):
// never another exception, a hang or a crash.
TEST_F(ContentReaderTest, DamagedFilesAreContentErrorsNamingTheFile) {
    // Beyond the largest double, about 1.8e308. The JSON library reports such a number with a
    // different exception type from a syntax error, and the reader has to turn both into a
    // ContentError.
    WriteFile(root / "huge.json", "1e400");
    WriteFile(root / "negative.json", "{\"a\": [-1e400]}");
    // The brackets balance, so this is well-formed JSON and depth is the sole reason to refuse it.
    // Without a limit, 200,000 levels could exhaust the stack in recursive code.
    WriteFile(root / "deep.json", std::string(200000, '[') + std::string(200000, ']'));
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. The
    // reader has to look at the file type before it opens the file, or the test hangs.
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((root / "fifo.png").c_str(), 0644), 0);
    fs::create_directories(root / "Levels/L01");
    // Signature, then an IHDR whose length has the top bit set: 41 bytes in all.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x80, 0, 0, 0, 'I', 'H', 'D', 'R'};
    png.resize(41, 0);
    WriteBytes(root / "long_chunk.png", png);
    // A complete header of the normal length 13, declaring 65536 x 65536 pixels in 8-bit RGBA.
    // Decoded, that would take 16 GiB, so the size has to be refused from the header before memory
    // is requested for it.
    std::vector<std::uint8_t> wide = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 1, 0, 0, 0, 1, 0, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    WriteBytes(root / "wide.png", wide);
    ContentReader reader(root);
    struct Case { std::function<void()> read; std::string file; std::string problem; };
    const Case cases[] = {
        {[&] { reader.ReadJson("huge.json"); }, "huge.json", "not valid JSON"},
        {[&] { reader.ReadJson("negative.json"); }, "negative.json", "not valid JSON"},
        {[&] { reader.ReadJson("deep.json"); }, "deep.json", "nested deeper than 64 levels"},
        {[&] { reader.ReadJson("fifo.json"); }, "fifo.json", "is not a regular file"},
        {[&] { reader.ReadTexture("fifo.png"); }, "fifo.png", "is not a regular file"},
        {[&] { reader.ReadTexture("Levels"); }, "Levels", "is a folder"},
        {[&] { reader.ReadTexture("."); }, ".", "is a folder"},
        {[&] { reader.ReadMaterial("Levels/L01"); }, "Levels/L01", "is a folder"},
        {[&] { reader.ReadClip("Levels"); }, "Levels", "is a folder"},
        {[&] { reader.ReadTexture("long_chunk.png"); }, "long_chunk.png", "over 2^31 - 1"},
        {[&] { reader.ReadTexture("wide.png"); }, "wide.png", "size 65536 x 65536 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), (root / c.file).generic_string());
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    // The pipe is there on disk, but Exists answers for regular files, in line with ReadJson
    // refusing it.
    EXPECT_FALSE(reader.Exists("fifo.json"));
}

// 1,000 damaged copies of each kind of file: every one is read or refused with a
// ContentError, never a crash, a hang or another exception (the sanitizer build runs this too).
TEST_F(ContentReaderTest, MutatedFilesAreReadOrRefusedCleanly) {
    const fs::path shipped = KESTO_SOURCE_CONTENT;
    // Pairs a shipped file with the way to mutate it and the reader call it goes through, so one
    // loop can serve all four kinds.
    struct Reader {
        const char* name;
        fs::path source;
        Testing::Mutator::Kind kind;
        std::function<void(ContentReader&, const std::string&)> read;
    };
    const Reader readers[] = {
        {"JSON (level template file)", shipped / "Levels/L01/Draw_Paths.json", Testing::Mutator::Kind::Text,
         [](ContentReader& r, const std::string& f) { r.ReadJson(f); }},
        {"material", shipped / "Levels/L01/L01_Rug.mat.json", Testing::Mutator::Kind::Text,
         [](ContentReader& r, const std::string& f) { r.ReadMaterial(f); }},
        {"PNG", shipped / "Rewards/gold.png", Testing::Mutator::Kind::Binary,
         [](ContentReader& r, const std::string& f) { r.ReadTexture(f); }},
        {"WAV", shipped / "Sounds/button_click.wav", Testing::Mutator::Kind::Binary,
         [](ContentReader& r, const std::string& f) { r.ReadClip(f); }},
    };
    // The material names a picture: give it one.
    fs::create_directories(root / "Levels/L01");
    // With the picture in place, an undamaged texture reference loads instead of taking the plain
    // colour and warning route.
    fs::copy_file(shipped / "Levels/L01/target.png", root / "Levels/L01/target.png");
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        Testing::Mutator mutator(Testing::FileText(reader.source), reader.kind);
        // Keeps everything from the first dot: "L01_Rug.mat.json" becomes "mutant.mat.json", where
        // the path's own extension would be just ".json". The fixed stem is also what the check on
        // the error text looks for.
        const std::string file = "mutant" + reader.source.filename().string().substr(reader.source.filename().string().find('.'));
        // The callback returns true for a mutant that was read and false for one refused with a
        // ContentError. It catches no other exception type, so anything else leaves the callback.
        Testing::RunMutants(reader.name, mutator, 1000, [&](const std::string& mutant) {
            Testing::WriteText(root / file, mutant);
            ContentReader fresh(root);   // nothing cached from the last mutant
            try {
                reader.read(fresh, file);
                return true;
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("mutant"), std::string::npos) << e.what();
                return false;
            }
        });
    }
}
