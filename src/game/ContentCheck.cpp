/*
 * Loads a content folder in a private runtime through the game's own readers and gathers what goes
 * wrong as lines of text instead of stopping at the first failure. Run makes one Checker and calls
 * its three passes in a fixed order: the catalogues come first because they supply the level list
 * and the paint interval that the level pass uses. Read turns exceptions and warnings into problem
 * lines, and each template is built, checked and then destroyed.
 */
#include "game/ContentCheck.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/Game.h"
#include "game/core/GameContent.h"
#include "game/tools/ContentComponents.h"

namespace Kesto {

namespace fs = std::filesystem;

namespace {

// The size test comes first because the subtraction is unsigned: for "a.json" (6) against
// ".mat.json" (9), 6 - 9 would wrap round to a huge position.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The regular files directly in a content folder, sorted, as content paths.
std::vector<std::string> FilesIn(const fs::path& root, const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads keep a missing folder from throwing: the loop does not start and
    // the list comes back empty.
    for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(folder + "/" + it->path().filename().string());
    // Directory order is unspecified, so sorting keeps the problem lines in the same order from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

class Checker {
public:
    explicit Checker(const fs::path& root)
        : loader_(Engine::AssetLoader::Of(runtime_)), content_(std::make_shared<Engine::ContentReader>(root)) {
        Game::RegisterComponents(loader_.Registry());
        loader_.SetContent(content_);
        runtime_.Scenes().Register("ContentCheck", [this](Engine::SceneManager& s) {
            // Templates are built under an inactive holder: every field is read, nothing wakes.
            holder_ = s.CreateObject("Checked");
            holder_->SetActive(false);
        });
        // holder_ is set by the callback above, so the scene is loaded here, before a Template
        // call needs it as a parent.
        runtime_.Scenes().LoadNow("ContentCheck");
    }

    // Runs one read; a ContentError becomes one problem line.
    // A picture or clip the game would do without (it warns and plays on) is a problem here too.
    void Read(const std::function<void()>& read) {
        ++report.filesRead;
        Engine::LogCapture warnings;
        try {
            read();
            // Reached only when the read returned; after a throw the exception's text is the only
            // line added.
            for (const Engine::LogLine& line : warnings.Lines())
                if (line.level == Engine::LogLevel::Warning) report.problems.push_back(line.text);
        } catch (const Engine::ContentError& e) {
            report.problems.push_back(e.what());
        } catch (const std::exception& e) {
            report.problems.push_back(std::string("unexpected error: ") + e.what());
        }
    }

    // Reads, type-checks and builds a template; colorCount < 0 skips the colour check, a
    // paintInterval of 0 the yarn the gun would lay along its paths.
    void Template(const std::string& address, int colorCount, float paintInterval = 0.f) {
        Read([&] {
            auto tpl = loader_.TemplateNow(address);
            Engine::SceneObject* root = tpl->Instantiate(runtime_.Scenes(), holder_, loader_.Registry(), content_.get());
            // A count of 0 is still checked; only a negative one means that no count is known.
            if (colorCount >= 0) CheckColorIndices(*root, colorCount, Engine::AssetLoader::FileOf(address));
            CheckYarnLength(*root, paintInterval, Engine::AssetLoader::FileOf(address));
            root->Destroy();
        });
    }

    void Catalogues() {
        // If this read throws, levels_ stays null, and Levels() falls back on the folders it finds
        // and the default path format.
        Read([&] { levels_ = GameContent::ReadLevels(*content_); });
        Read([&] { GameContent::ReadRewards(*content_); });
        Read([&] { GameContent::ReadSounds(*content_); });
        Read([&] {
            Config::PenLikeDraggableConfig pen;
            Config::TuftGunConfig gun;
            GameContent::ReadTools(*content_, pen, gun);
            // Stays 0 when ReadTools throws, which also turns off the yarn check in the level
            // pass.
            paintInterval_ = gun.PaintInterval();
        });
        Read([&] { GameContent::ReadSettings(*content_); });
    }

    void Shared() {
        for (const auto& name : GameContent::PoolTemplates()) Template(GameContent::PoolTemplateAddress(name), -1);
        std::set<std::string> pool;
        // Compared by file, since FilesIn lists paths while the pool names addresses; without this
        // set the sweep below would read the pool templates a second time.
        for (const auto& name : GameContent::PoolTemplates()) pool.insert(Engine::AssetLoader::FileOf(GameContent::PoolTemplateAddress(name)));
        for (const auto& file : FilesIn(content_->Root(), "Templates"))
            if (EndsWith(file, ".json") && !pool.count(file)) Template(file, -1);
        for (const auto& file : FilesIn(content_->Root(), "Materials"))
            if (EndsWith(file, ".mat.json")) Read([&] { content_->ReadMaterial(file); });
    }

    void Levels() {
        // The catalogue's levels with their colour counts, then any other folder under Levels/.
        std::vector<std::pair<std::string, int>> folders;
        std::set<std::string> seen;
        if (levels_) {
            for (const auto& d : levels_->Entries()) {
                folders.emplace_back(d.FolderName(), static_cast<int>(d.Colors().size()));
                seen.insert(d.FolderName());
            }
        }
        std::error_code ec;
        std::vector<std::string> others;
        for (fs::directory_iterator it(content_->Root() / "Levels", ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !seen.count(it->path().filename().string()))
                others.push_back(it->path().filename().string());
        std::sort(others.begin(), others.end());
        for (const auto& f : others) folders.emplace_back(f, -1);

        const std::string format = levels_ ? levels_->assetPathFormat : MasterData::LevelDetailMasterData::kDefaultAssetPathFormat;
        for (const auto& [folder, colors] : folders) {
            ++report.levels;
            std::set<std::string> done;
            for (const auto& name : ContentCheck::LevelTemplates()) {
                std::string address;
                try {
                    MasterData::LevelDetailMasterData paths;
                    paths.assetPathFormat = format;
                    address = paths.AssetPath(folder, name);
                } catch (const std::exception&) {
                    continue;   // the catalogue's own check reported the format
                }
                // Marks the file as read so the folder sweep below skips it. When AssetPath
                // throws, nothing is marked and the sweep picks the template up by its extension,
                // with the same colour count but a paint interval of 0.
                done.insert(Engine::AssetLoader::FileOf(address));
                Template(address, colors, name == std::string("Tuft_Paths") ? paintInterval_ : 0.f);
            }
            for (const auto& file : FilesIn(content_->Root(), "Levels/" + folder)) {
                if (done.count(file)) continue;
                // ".mat.json" must be tested before ".json", which it also ends with; otherwise a
                // material would be built as a template.
                if (EndsWith(file, ".mat.json")) Read([&] { content_->ReadMaterial(file); });
                else if (EndsWith(file, ".json")) Template(file, colors);
                else if (EndsWith(file, ".png")) Read([&] { content_->ReadTexture(file); });
            }
        }
    }

    ContentCheck::Report report;

private:
    float paintInterval_ = 0.f;   // the gun's, once the tools were read
    // Declared before loader_, which the constructor binds to this runtime's loader: members are
    // initialised in declaration order.
    Engine::Runtime runtime_;
    Engine::AssetLoader& loader_;
    std::shared_ptr<Engine::ContentReader> content_;
    Engine::SceneObject* holder_ = nullptr;
    std::shared_ptr<MasterData::LevelDetailMasterData> levels_;
};

}  // namespace

const std::vector<std::string>& ContentCheck::LevelTemplates() {
    static const std::vector<std::string> names{"Draw_Paths", "Tuft_Paths", "Tuft_PixelHolders", "Cutout_Paths"};
    return names;
}

ContentCheck::Report ContentCheck::Run(const fs::path& contentRoot) {
    Checker checker(contentRoot);
    checker.Catalogues();
    checker.Shared();
    checker.Levels();
    return checker.report;
}

}  // namespace Kesto
