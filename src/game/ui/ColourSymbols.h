#pragma once
#include <array>
#include <map>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Texture.h"

namespace Kesto::UI {

// The small shapes that tell yarn colours apart without their hue.
enum class ColourSymbol { Circle, Triangle, Square, Star, Diamond, Cross, Heart, Moon };

// Which symbol marks which yarn colour of a level, and its picture. A colour's symbol depends
// on its index only, so it is the same on its button, the aim and the outline's start, and
// the same every time the level is played. As a runtime service it keeps the pictures drawn.
class ColourSymbols {
public:
    explicit ColourSymbols(Engine::Runtime&) {}
    static ColourSymbols& Of(Engine::Runtime& runtime) { return runtime.Service<ColourSymbols>(); }

    static constexpr int kCount = 8;
    static constexpr std::array<ColourSymbol, kCount> kOrder{ColourSymbol::Circle,  ColourSymbol::Triangle,
                                                             ColourSymbol::Square,  ColourSymbol::Star,
                                                             ColourSymbol::Diamond, ColourSymbol::Cross,
                                                             ColourSymbol::Heart,   ColourSymbol::Moon};

    // The symbol of a colour index (0 or more); indices past the list start it again.
    static ColourSymbol For(int colorIndex);
    static const char* Name(ColourSymbol symbol);
    // White with a dark rim on transparent, size x size texels, anti-aliased; readable on any
    // yarn colour and on the cloth. Each call draws a new picture.
    static Engine::TexturePtr Picture(ColourSymbol symbol, int size);
    // The same, drawn once per run and shared.
    const Engine::TexturePtr& Cached(ColourSymbol symbol, int size);

private:
    std::map<std::pair<ColourSymbol, int>, Engine::TexturePtr> pictures_;
};

}  // namespace Kesto::UI
