/*
 * Writes the content folder's shared data: item pictures with the reward catalogue, the level and
 * sound catalogues, tool and page settings, templates and materials. Items are described as small
 * JSON designs, which Picture turns into a Design and rasterises to PNG, and Reward makes the
 * entry that names the file. The other writers build their JSON directly and hand it to WriteJson.
 * They share no state but are joined by names: the shared materials named in the level catalogue
 * and tool settings must match the files WriteSharedMaterials writes.
 */
#include "Catalogues.h"

#include <filesystem>

#include <fmt/format.h>

#include "Design.h"
#include "Raster.h"
#include "game/authoring/TableSkins.h"
#include "game/authoring/ToolSkins.h"

namespace ContentGen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Passed to Rasterise for every item picture, so guns, tables and the coin come out at one size.
constexpr int kThumb = 256;

// The item goes through DesignFromJson, so it has to follow the design format: a colors list, and
// shapes that refer to it by index. WriteRewards creates the target folder before the first call.
void Picture(const json& design, const std::string& path) {
    Design d = DesignFromJson(design, path);
    Rasterise(d, kThumb).picture.WritePng(path);
}

// Each color number is an index into the colors list: 0 body, 1 accent, 2 yarn, 3 dark grey, 4
// white, so reordering that list recolours the shapes. Coordinates lie around the origin with y
// upwards; the nozzle points left and ends at x -4.3, and the spool of yarn sits above the body at
// y 2.75.
json Gun(const std::string& body, const std::string& accent, const std::string& yarn) {
    // nlohmann::json turns a brace list of pairs that each start with a string into an object, and
    // other lists into arrays. That is why {0.9, -1.6} stays a point, while json::array states
    // outright that shapes is a list.
    return {{"colors", {body, accent, yarn, "#3b3b48", "#ffffff"}},
            {"shapes", json::array({
                 {{"type", "roundrect"}, {"center", {0.9, -1.6}}, {"size", {1.5, 3.6}}, {"radius", 0.6}, {"rotation", -12}, {"color", 0}},
                 {{"type", "roundrect"}, {"center", {-0.2, 0.6}}, {"size", {6.2, 2.2}}, {"radius", 0.9}, {"color", 0}},
                 {{"type", "roundrect"}, {"center", {-3.3, 0.6}}, {"size", {1.2, 0.7}}, {"radius", 0.2}, {"color", 3}},
                 {{"type", "stroke"}, {"points", {{-3.9, 0.6}, {-4.3, 0.6}}}, {"width", 0.22}, {"color", 3}},
                 {{"type", "roundrect"}, {"center", {-0.1, -0.9}}, {"size", {0.5, 1.1}}, {"radius", 0.25}, {"rotation", -10}, {"color", 1}},
                 {{"type", "roundrect"}, {"center", {0.2, 1.05}}, {"size", {4.2, 0.42}}, {"radius", 0.21}, {"color", 1}},
                 {{"type", "circle"}, {"center", {1.4, 2.75}}, {"radius", 1.15}, {"color", 2}},
                 {{"type", "arc"}, {"center", {1.4, 2.75}}, {"radius", 0.65}, {"from", 20}, {"to", 160}, {"width", 0.18}, {"color", 4}},
                 {{"type", "stroke"}, {"points", {{1.0, 2.0}, {-0.8, 1.3}, {-3.2, 0.9}}}, {"width", 0.16}, {"color", 2}},
                 {{"type", "circle"}, {"center", {2.1, 0.6}}, {"radius", 0.32}, {"color", 4}}})}};
}

// The blade colour is index 0 and the handle 1, the reverse of the parameter order. Blades, grips
// and rings come in pairs with x negated, so a change to one side needs the same change on the
// other. The blades cross near the pivot circle at y -0.35, and an arc from 0 to 360 closes into a
// ring.
json Scissors(const std::string& handle, const std::string& blade) {
    return {{"colors", {blade, handle, "#5c5c6e"}},
            {"shapes", json::array({
                 {{"type", "polygon"}, {"points", {{-0.35, -0.6}, {0.35, -0.1}, {2.9, 3.7}, {2.4, 3.9}}}, {"color", 0}},
                 {{"type", "polygon"}, {"points", {{0.35, -0.6}, {-0.35, -0.1}, {-2.9, 3.7}, {-2.4, 3.9}}}, {"color", 0}},
                 {{"type", "stroke"}, {"points", {{0.2, -0.5}, {1.2, -1.9}}}, {"width", 0.55}, {"color", 1}},
                 {{"type", "stroke"}, {"points", {{-0.2, -0.5}, {-1.2, -1.9}}}, {"width", 0.55}, {"color", 1}},
                 {{"type", "arc"}, {"center", {1.7, -2.75}}, {"radius", 1.05}, {"from", 0}, {"to", 360}, {"width", 0.6}, {"color", 1}},
                 {{"type", "arc"}, {"center", {-1.7, -2.75}}, {"radius", 1.05}, {"from", 0}, {"to", 360}, {"width", 0.6}, {"color", 1}},
                 {{"type", "circle"}, {"center", {0, -0.35}}, {"radius", 0.32}, {"color", 2}}})}};
}

json Shaver(const std::string& body, const std::string& head) {
    return {{"colors", {body, head, "#d9d9e3", "#ffffff"}},
            {"shapes", json::array({
                 {{"type", "roundrect"}, {"center", {0, -1.2}}, {"size", {2.6, 5.4}}, {"radius", 1.1}, {"color", 0}},
                 {{"type", "roundrect"}, {"center", {0, 2.4}}, {"size", {4.6, 1.8}}, {"radius", 0.6}, {"color", 1}},
                 {{"type", "stroke"}, {"points", {{-1.7, 2.4}, {1.7, 2.4}}}, {"width", 0.18}, {"color", 2}},
                 {{"type", "stroke"}, {"points", {{-1.7, 2.85}, {1.7, 2.85}}}, {"width", 0.18}, {"color", 2}},
                 {{"type", "stroke"}, {"points", {{-1.7, 1.95}, {1.7, 1.95}}}, {"width", 0.18}, {"color", 2}},
                 {{"type", "circle"}, {"center", {0, -0.6}}, {"radius", 0.55}, {"color", 3}},
                 {{"type", "circle"}, {"center", {0, -0.6}}, {"radius", 0.35}, {"color", 1}}})}};
}

// A table with something standing on it.
json Table(const Kesto::TableSkins::Table& table) {
    using Kesto::TableSkins::Decoration;
    // Legs, top and cloth are common to all tables. The top's upper edge is at -0.5 + 0.7 / 2 =
    // -0.15, the height from which the pot and the cake rise, so moving it means moving the
    // decorations too. Colours 0 and 1 are wood and cloth, 2 is the decoration's own and 3 is
    // green.
    json shapes = json::array({
        {{"type", "stroke"}, {"points", {{-2.8, -0.6}, {-3.1, -4.0}}}, {"width", 0.45}, {"color", 0}},
        {{"type", "stroke"}, {"points", {{2.8, -0.6}, {3.1, -4.0}}}, {"width", 0.45}, {"color", 0}},
        {{"type", "roundrect"}, {"center", {0, -0.5}}, {"size", {7.6, 0.7}}, {"radius", 0.25}, {"color", 0}},
        {{"type", "polygon"}, {"points", {{-3.0, -0.2}, {3.0, -0.2}, {3.4, -1.6}, {-3.4, -1.6}}}, {"color", 1}}});
    // A decoration without a case here gives the bare table rather than an error.
    switch (table.decoration) {
        case Decoration::PottedPlant:
            shapes.push_back({{"type", "polygon"}, {"points", {{-0.9, -0.15}, {0.9, -0.15}, {1.1, 1.3}, {-1.1, 1.3}}}, {"color", 2}});
            // The outer leaves mirror each other in both x and rotation, so they change as a pair.
            shapes.push_back({{"type", "ellipse"}, {"center", {-0.8, 2.6}}, {"radii", {0.55, 1.2}}, {"rotation", 25}, {"color", 3}});
            shapes.push_back({{"type", "ellipse"}, {"center", {0.8, 2.6}}, {"radii", {0.55, 1.2}}, {"rotation", -25}, {"color", 3}});
            shapes.push_back({{"type", "ellipse"}, {"center", {0, 2.9}}, {"radii", {0.5, 1.4}}, {"color", 3}});
            break;
        case Decoration::VaseOfFlowers:
            shapes.push_back({{"type", "ellipse"}, {"center", {0, 0.9}}, {"radii", {0.9, 1.1}}, {"color", 2}});
            // With k at -1, 0 and 1 the stems fan out from (0, 1.5) to x -0.9, 0 and 0.9, each
            // topped by a flower centred 0.2 above its end.
            for (int k = -1; k <= 1; ++k) {
                shapes.push_back({{"type", "stroke"}, {"points", {{0, 1.5}, {0.9 * k, 3.0}}}, {"width", 0.14}, {"color", 3}});
                shapes.push_back({{"type", "star"}, {"center", {0.9 * k, 3.2}}, {"points", 6}, {"outer", 0.55}, {"inner", 0.3}, {"color", 2}});
            }
            break;
        case Decoration::Lamp:
            // The stand ends at y 1.8, inside the shade that begins at 1.6, so no gap shows
            // between them.
            shapes.push_back({{"type", "stroke"}, {"points", {{0, -0.2}, {0, 1.8}}}, {"width", 0.25}, {"color", 3}});
            shapes.push_back({{"type", "ellipse"}, {"center", {0, -0.05}}, {"radii", {0.9, 0.25}}, {"color", 3}});
            shapes.push_back({{"type", "polygon"}, {"points", {{-0.8, 3.4}, {0.8, 3.4}, {1.5, 1.6}, {-1.5, 1.6}}}, {"color", 2}});
            break;
        case Decoration::Cake:
            shapes.push_back({{"type", "roundrect"}, {"center", {0, 0.6}}, {"size", {2.6, 1.5}}, {"radius", 0.2}, {"color", 2}});
            // The icing's upper edge, 1.15 + 0.2, meets the cake's, 0.6 + 0.75, at y 1.35, and it
            // reaches 0.05 further out on each side. The candle starts just above that, and its
            // flame overlaps the tip.
            shapes.push_back({{"type", "roundrect"}, {"center", {0, 1.15}}, {"size", {2.7, 0.4}}, {"radius", 0.2}, {"color", 3}});
            shapes.push_back({{"type", "stroke"}, {"points", {{0, 1.4}, {0, 2.2}}}, {"width", 0.16}, {"color", 3}});
            shapes.push_back({{"type", "ellipse"}, {"center", {0, 2.45}}, {"radii", {0.16, 0.28}}, {"color", 2}});
            break;
    }
    // The order here is fixed by the color numbers used above; kGreen fills index 3 whichever
    // decoration is drawn.
    return {{"colors", {table.wood, table.cloth, table.deco, Kesto::TableSkins::kGreen}}, {"shapes", shapes}};
}

// The rim is the ring between radius 3.1 and 3.9. The highlight arc, at 3.45 and 0.3 wide, covers
// 3.3 to 3.6 and so stays within it.
json Coin() {
    return {{"colors", {"#f4b400", "#ffd54f", "#fff3c4"}},
            {"shapes", json::array({
                 {{"type", "circle"}, {"center", {0, 0}}, {"radius", 3.9}, {"color", 0}},
                 {{"type", "circle"}, {"center", {0, 0}}, {"radius", 3.1}, {"color", 1}},
                 {{"type", "star"}, {"center", {0, -0.1}}, {"points", 5}, {"outer", 2.0}, {"inner", 0.9}, {"color", 0}},
                 {{"type", "arc"}, {"center", {0, 0}}, {"radius", 3.45}, {"from", 100}, {"to", 170}, {"width", 0.3}, {"color", 2}}})}};
}

// What condition means follows from cond: a level for LEVEL, a price for GOLD, a day counted from
// 0 for RETENTION. A {0} in the caption is stored as it stands, not filled in here.
json Reward(const std::string& type, const std::string& cond, int condition, const std::string& thumb,
            const std::string& caption, int amount = 0) {
    json r = {{"type", type}, {"conditionType", cond}, {"condition", condition}, {"thumbnail", thumb},
              {"conditionDescriptionFormat", caption}};
    // An amount of 0 leaves the key out, so in this catalogue only the gold gifts carry
    // amountToGive.
    if (amount) r["amountToGive"] = amount;
    return r;
}

}  // namespace

// Pictures are written while the entries gather in rewards, and the catalogue is saved at the end,
// once the files it names have been written. Both the file numbers and the entry order follow the
// skin tables, so reordering a table changes which picture each number stands for.
void WriteRewards(const std::string& root) {
    fs::create_directories(fs::path(root) / "Rewards");
    // Gives the path on disk for writing a picture; the entries store the path relative to the
    // root instead, such as Rewards/gun_0.png.
    auto at = [&](const std::string& name) { return (fs::path(root) / "Rewards" / name).string(); };
    json rewards = json::array();

    // Guns, scissors and shavers: the level scene has one model per skin, in this order. The
    // guns are earned by level (the first owned from the start) but for one login-day gift;
    // login-day captions name the day as the player counts it (condition 4 is the fifth day).
    int index = 0;
    for (const auto& skin : Kesto::ToolSkins::kGuns) {
        std::string name = fmt::format("gun_{}.png", index++);
        Picture(Gun(skin.body, skin.accent, skin.yarn), at(name));
        // kLoginGift is a marker, not a level to reach, so it has to be caught here or it would be
        // stored as the gun's condition.
        if (skin.level == Kesto::ToolSkins::kLoginGift) rewards.push_back(Reward("GUN", "RETENTION", 4, "Rewards/" + name, "Day 5"));
        else rewards.push_back(Reward("GUN", "LEVEL", skin.level, "Rewards/" + name, "Lv - {0}"));
    }
    // Restarted so that each kind numbers its pictures from 0, matching the positions in its own
    // skin table.
    index = 0;
    for (const auto& skin : Kesto::ToolSkins::kScissors) {
        std::string name = fmt::format("scissors_{}.png", index++);
        Picture(Scissors(skin.handle, skin.blade), at(name));
        rewards.push_back(Reward("SCISSORS", "LEVEL", skin.level, "Rewards/" + name, "Lv - {0}"));
    }
    index = 0;
    for (const auto& skin : Kesto::ToolSkins::kShavers) {
        std::string name = fmt::format("shaver_{}.png", index++);
        Picture(Shaver(skin.body, skin.head), at(name));
        rewards.push_back(Reward("SHAVER", "LEVEL", skin.level, "Rewards/" + name, "Lv - {0}"));
    }

    // Tables: eight for gold (every price within the login gold), the plain one owned from
    // the start, one login-day gift.
    const int prices[8] = {50, 100, 150, 200, 250, 300, 400, 500};
    index = 0;
    // Pictures are drawn for the whole of kTables, but the entries below name tables 0 to 9 by
    // number. The table therefore has to hold at least ten, with the eight sold for gold first,
    // then the plain one, then the login gift.
    for (const auto& table : Kesto::TableSkins::kTables) Picture(Table(table), at(fmt::format("table_{}.png", index++)));
    for (int i = 0; i < 8; ++i)
        rewards.push_back(Reward("TABLE", "GOLD", prices[i], fmt::format("Rewards/table_{}.png", i), "{0}"));
    rewards.push_back(Reward("TABLE", "LEVEL", 0, "Rewards/table_8.png", "Lv - {0}"));
    rewards.push_back(Reward("TABLE", "RETENTION", 2, "Rewards/table_9.png", "Day 3"));

    // The seven login days: gold on most days, a table on day 3 and a gun on day 5.
    Picture(Coin(), at("gold.png"));
    // The zeros at indexes 2 and 4 are days 3 and 5, whose gifts are the table and the gun, and
    // the loop skips them. The gold adds up to 50 + 80 + 120 + 150 + 300 = 700, enough for the
    // dearest table at 500.
    const int gold[7] = {50, 80, 0, 120, 0, 150, 300};
    for (int day = 0; day < 7; ++day)
        if (gold[day]) rewards.push_back(Reward("GOLD", "RETENTION", day, "Rewards/gold.png", "Day {0}", gold[day]));
    WriteJson({{"rewards", rewards}}, (fs::path(root) / "Catalogue" / "rewards.json").string());
}

// Writes the full list each time, in the order given. AddLevel compares the entries with the
// designs position by position, so the order has to stay that of the levels. Picture and material
// names are only stored here; the files themselves are neither written nor checked.
void WriteLevelCatalogue(const std::vector<Level>& levels, const std::string& root) {
    json entries = json::array();
    for (auto& lv : levels) {
        // Relative to the content root: folder L13 gives Levels/L13/outline.png, so the same
        // catalogue holds in a staging copy and in the real folder.
        std::string dir = "Levels/" + lv.folder + "/";
        json colors = json::array();
        for (auto c : lv.colors) colors.push_back(ColorJson(c));
        entries.push_back({{"folder", lv.folder},
                           {"rugMaterial", lv.folder + "_Rug"},
                           {"skipPixelsHolders", lv.skipPixelsHolders},
                           {"projectorRadius", 4.5},
                           {"projectorOpacity", 0.6},
                           {"outlineTex", dir + "outline.png"},
                           {"cutoutTex", dir + "cutout.png"},
                           {"perfectCutoutTexture", dir + "perfect_cutout.png"},
                           {"colors", colors},
                           {"glueColor", ColorJson({1, 1, 1, 1})},
                           {"reward", {{"thumbnail", dir + "target.png"}}}});
    }
    // The {0} and {1} stay in the file as text for its reader to fill in. The four material names
    // match files from WriteSharedMaterials, such as RugOutline.mat.json, so a rename has to be
    // made in both places.
    WriteJson({{"assetPathFormat", "Levels/{0}/{1}.json"},
               {"rugBackgroundMaterial", "RugBackground"},
               {"rugOutlineMaterial", "RugOutline"},
               {"colorToRead", "ColorToRead"},
               {"perfectCutout", "PerfectCutout"},
               {"levels", entries}},
              (fs::path(root) / "Catalogue" / "levels.json").string());
}

// Looping entries carry an id and one-shot sounds do not. The three pieces of music share the id
// bgm, while each tool loop has its own and sets ducksMusic.
void WriteSoundTable(const std::string& root) {
    auto clip = [](const std::string& file) { return "Sounds/" + file; };
    // Levels set so that, with every clip mastered alike, the music (at the music track's 0.5)
    // sits near -24 LUFS, the tools near -20 at full speed and the cues near -17; tool sounds
    // duck the music a little; accents vary in pitch and level each time.
    json t = {
        {"mainBgm", {{"clip", clip("hub_bgm.ogg")}, {"track", "music"}, {"volume", 0.8}, {"loop", true}, {"id", "bgm"}, {"fadeIn", 1.0}}},
        {"levelBgm", {{"clip", clip("level_bgm.ogg")}, {"track", "music"}, {"volume", 0.8}, {"loop", true}, {"id", "bgm"}, {"fadeIn", 1.0}}},
        {"resultBgm", {{"clip", clip("result_bgm.ogg")}, {"track", "music"}, {"volume", 0.8}, {"loop", true}, {"id", "bgm"}, {"fadeIn", 0.5}}},
        {"rewardObtainSfx", {{"clip", clip("reward_obtain.ogg")}, {"volume", 0.6}}},
        {"resultSfx", {{"clip", clip("result_fanfare.ogg")}, {"volume", 0.52}}},
        {"progressUpSfx", {{"clip", clip("progress_up.ogg")}, {"volume", 0.45}}},
        {"buttonSfx", {{"clip", clip("button_click.wav")}, {"volume", 0.5}}},
        {"likeItSfx", {{"clip", clip("like_it_chime.ogg")}, {"volume", 0.57}}},
        {"victorySfx", {{"clip", clip("victory.ogg")}, {"volume", 0.7}}},
        {"shaverSfx", {{"clip", clip("shaver_hum.wav")}, {"volume", 0.25}, {"loop", true}, {"id", "shaver"}, {"ducksMusic", true}}},
        {"markerPenSfx", {{"clip", clip("marker_scribble.wav")}, {"volume", 0.45}, {"loop", true}, {"id", "marker_pen"}, {"ducksMusic", true}}},
        {"tuftingSfx", {{"clip", clip("tufting_buzz.wav")}, {"volume", 0.35}, {"loop", true}, {"id", "tufting"}, {"ducksMusic", true}}},
        {"tuftPunchSfx", {{"clip", clip("tuft_punch.wav")}, {"volume", 0.3},
                          {"variation", {{"semitones", 2.0}, {"volume", 0.4}}}}},
        {"brushSfx", {{"clip", clip("brush_swish.wav")}, {"volume", 0.42}, {"loop", true}, {"id", "brush"}, {"ducksMusic", true}}},
        {"cutoutSfx", {{"clip", clip("scissors_glide.wav")}, {"volume", 0.3}, {"loop", true}, {"id", "cutout"}, {"ducksMusic", true}}},
        {"cutSnipSfx", {{"clip", clip("cut_snip.wav")}, {"volume", 0.6},
                        {"variation", {{"semitones", 1.0}, {"volume", 0.2}}}}}};
    WriteJson(t, (fs::path(root) / "Catalogue" / "sounds.json").string());
}

void WriteTools(const std::string& root) {
    json pen = {{"stableThreshold", 0.01}, {"delayFrames", 10}, {"dropAnimLength", 0.15}, {"releaseAnimLength", 0.1}};
    // A copy, so the gun starts with the pen's four values and then gains keys of its own. A
    // change made to pen after this line would not reach the gun.
    json gun = pen;
    // Spacing and size come from Layout, so tools.json has to be written again when those
    // constants change.
    gun["paintInterval"] = Round4(Layout::kPaintInterval);
    gun["pixelScale"] = Vec3Json({Layout::kPixelScaleXZ, 1.f, Layout::kPixelScaleXZ});
    // This name and the colour parameter below have to agree with YarnPixel.mat.json, whose colour
    // is keyed _BaseColor.
    gun["pixelMaterial"] = "YarnPixel";
    gun["colorParamName"] = "_BaseColor";
    gun["stopAnimIfStable"] = true;
    WriteJson({{"penLikeDraggable", pen}, {"tuftGun", gun}}, (fs::path(root) / "Catalogue" / "tools.json").string());
}

// Both page addresses are constants here; root only decides where the file goes.
void WriteSettings(const std::string& root) {
    WriteJson({{"privacyPolicyUrl", "https://kesto.example/privacy"}, {"termsOfUseUrl", "https://kesto.example/terms"}},
              (fs::path(root) / "Catalogue" / "settings.json").string());
}

// Creates both of its folders before writing into them, so it can run on a root that has neither
// yet.
void WriteSharedMaterials(const std::string& root) {
    // The pool entries of the yarn pixel, plain and with a collider for the grid generator.
    fs::path templates = fs::path(root) / "Templates";
    fs::create_directories(templates);
    // The two templates share the tag YarnPixel and differ in name and in the collider flag, so
    // the tag alone does not tell them apart.
    WriteJson({{"name", "YarnPixel"}, {"tag", "YarnPixel"}, {"components", json::array({{{"type", "YarnPixel"}}})}},
              (templates / "YarnPixel.json").string());
    WriteJson({{"name", "YarnPixel_COL"}, {"tag", "YarnPixel"},
               {"components", json::array({{{"type", "YarnPixel"}, {"collider", true}}})}},
              (templates / "YarnPixel_COL.json").string());
    // The part of each file name before .mat.json is the name the level catalogue and tool
    // settings use. RugBackground and PerfectCutout share the rug shader and both set _GrassCut;
    // _Shaved is what sets the finished rug apart.
    fs::path dir = fs::path(root) / "Materials";
    fs::create_directories(dir);
    WriteJson({{"shader", "yarn"}, {"colors", {{"_BaseColor", ColorJson({1, 1, 1, 1})}}}}, (dir / "YarnPixel.mat.json").string());
    // The rug's backing: only its shape ever shows, round the cut rug over the black rim.
    WriteJson({{"shader", "rug"}, {"transparent", true}, {"floats", {{"_GrassCut", 1}}},
               {"colors", {{"_BaseColor", ColorJson({1, 1, 1, 1})}}}},
              (dir / "RugBackground.mat.json").string());
    // The backing cloth that shows round the cut rug's edge: the cream of the tufted back.
    WriteJson({{"shader", "backing"}, {"transparent", true}, {"floats", {{"_Weave", 160}}},
               {"colors", {{"_BaseColor", ColorJson({0.925f, 0.886f, 0.8f, 1})}}}},
              (dir / "RugOutline.mat.json").string());
    // The surface the shaver reads the picture's colour from (the rug surface draws the shaved pile).
    WriteJson({{"shader", "masked"}, {"transparent", true}, {"colors", {{"_BaseColor", ColorJson({1, 1, 1, 1})}}}},
              (dir / "ColorToRead.mat.json").string());
    // The finished rug: its pile shaved all over, cut to the picture's shape.
    WriteJson({{"shader", "rug"}, {"transparent", true}, {"floats", {{"_GrassCut", 1}, {"_Shaved", 1}}},
               {"colors", {{"_BaseColor", ColorJson({1, 1, 1, 1})}}}},
              (dir / "PerfectCutout.mat.json").string());
}

}  // namespace ContentGen
