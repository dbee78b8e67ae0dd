#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Texture.h"
#include "game/core/MasterData.h"

namespace Kesto {

// The finished rug of a level as a picture to keep, the way the result scene shows it: the
// level's rug material cut to the rug's shape, with its pile, the tufted back showing as a
// rim of cream yarn round the edge, over a soft shadow on a soft background. Composed from
// the level's pictures on the CPU, so the button in the window, the headless export and the
// browser all make the same picture.
class RugPicture {
public:
    static constexpr int kSize = 1024;   // pixels a side of a saved picture
    // The yarn of the rug's tufted back (the result scene's rim uses it too).
    static constexpr glm::u8vec4 kBackYarn{236, 226, 204, 255};
    // The background: a soft green from the result scene's wall, lighter at the top.
    static constexpr glm::u8vec4 kBackgroundTop{236, 246, 240, 255};
    static constexpr glm::u8vec4 kBackgroundBottom{198, 224, 212, 255};

    // A picture of the level, size x size, made a few rows at a time (Step) so that making it
    // never holds up a frame for long; it keeps what it needs of the level's pictures.
    RugPicture(const MasterData::LevelDetail& level, int size = kSize);
    RugPicture(RugPicture&&) noexcept;
    RugPicture& operator=(RugPicture&&) noexcept;
    ~RugPicture();

    // False when the level has no picture to show.
    bool HasPicture() const { return plan_ != nullptr; }
    // Makes up to `rows` more rows; true once the picture is whole (or there is none).
    bool Step(int rows);
    bool Done() const;
    // The whole picture, opaque; nullptr before it is done or when there is none.
    Engine::TexturePtr Picture() const;

    // The picture at once.
    static Engine::TexturePtr Compose(const MasterData::LevelDetail& level, int size = kSize);
    // The same as a PNG file (RGB); empty when there is nothing to show.
    static std::vector<std::uint8_t> Png(const MasterData::LevelDetail& level, int size = kSize);
    // "kesto-rug-L01-20261225-031502.png" for a picture saved at that time, or
    // "kesto-rug-L01.png" without one.
    static std::string FileName(const MasterData::LevelDetail& level, const Engine::LocalDateTime* when = nullptr);

private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
    int row_ = 0;
};

}  // namespace Kesto
