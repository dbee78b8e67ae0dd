#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/UiGraphic.h"

namespace Engine {

class UiFont;

// A line or block of UTF-8 text in its rectangle, in the regular or bold face.
// Size is the em height in canvas units. Lines break at '\n' and, with wrapping on, at
// spaces where a word would cross the rectangle's width. Text that does not fit overflows.
// Does not catch touches unless made a raycast target.
class TextLabel : public UiGraphic {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    TextLabel() { raycastTarget_ = false; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return size_; }
    void SetFontSize(float size) { size_ = size; }
    bool Bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    HAlign HorizontalAlignment() const { return hAlign_; }
    VAlign VerticalAlignment() const { return vAlign_; }
    void SetAlignment(HAlign h, VAlign v) { hAlign_ = h; vAlign_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }

    // An outline of width canvas units round every glyph, drawn under the text, shifted by
    // shift (a drop shadow with a downward shift). Width 0: none.
    void SetOutline(glm::vec4 color, float width, glm::vec2 shift = {0.f, 0.f}) {
        outlineColor_ = color;
        outlineWidth_ = width;
        outlineShift_ = shift;
    }
    glm::vec4 OutlineColor() const { return outlineColor_; }
    float OutlineWidth() const { return outlineWidth_; }

    void Emit(UiDrawList& out, const UiEmitContext& ctx) override;

    // The glyph boxes of the last layout: canvas units from the rectangle's lower-left corner.
    struct Glyph {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };
    const std::vector<Glyph>& Glyphs() const { return glyphs_; }

private:
    void Layout(UiFont& font, const UiRect& rect, int pixels);

    std::string text_;
    float size_ = 48.f;
    bool bold_ = false;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Middle;
    bool wrap_ = false;
    glm::vec4 outlineColor_{0.f, 0.f, 0.f, 0.f};
    float outlineWidth_ = 0.f;
    glm::vec2 outlineShift_{0.f, 0.f};

    // The cached layout and what it was made from.
    std::vector<Glyph> glyphs_;
    std::vector<std::uint32_t> codepoints_;
    std::string laidText_;
    float laidSize_ = -1.f;
    glm::vec2 laidRect_{-1.f};
    int laidPixels_ = 0;
    std::uint32_t laidGeneration_ = 0;
    const UiFont* laidFont_ = nullptr;
    HAlign laidH_ = HAlign::Center;
    VAlign laidV_ = VAlign::Middle;
    bool laidWrap_ = false;
};

}  // namespace Engine
