/*
 * Turns the JSON fields of content templates into settings on UI components, with one reader
 * function registered per component name. A reader passes the component's present value as the
 * fallback, so a field left out keeps what the component was built with. Values that do not fit
 * are reported through the JSON field that holds them. A scroll view's content is another object
 * of the template, so its lookup is handed to AfterBuild instead of being done in the reader.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"

namespace Engine {

namespace {

// Takes exactly two numbers, both held to the same canvas-unit range. Anchors and pivots are read
// through here too, so they are not confined to 0..1.
glm::vec2 Vec2(const JsonField& f) {
    if (f.Size() != 2) f.Fail("expected [x, y]");
    return {f[0].FloatIn(-ContentLimits::kCanvasUnits, ContentLimits::kCanvasUnits),
            f[1].FloatIn(-ContentLimits::kCanvasUnits, ContentLimits::kCanvasUnits)};
}

// The fallback covers a missing key; a key that is present still has to hold a full pair.
glm::vec2 Vec2(const JsonField& e, const char* key, glm::vec2 fallback) { return e.Has(key) ? Vec2(e[key]) : fallback; }

// Names are compared exactly, case included: for a canvas "mode", "World" matches, while "world"
// runs through the list and ends in Fail with the expected text.
template <class E>
E Choice(const JsonField& e, const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> names,
         const char* expected) {
    if (!e.Has(key)) return fallback;
    const std::string v = e[key].String();
    for (auto& [name, value] : names)
        if (v == name) return value;
    // There is no value to return past this point, so this relies on Fail not coming back.
    e[key].Fail(expected);
}

// Shared by images and labels. The raycast fallback is the graphic's own setting, which differs
// between them: an image starts as a raycast target, a label's constructor turns that off, so a
// label needs "raycastTarget": true to catch touches.
void ReadGraphic(UiGraphic& g, const JsonField& e) {
    if (e.Has("color")) g.SetColor(e["color"].Color());
    g.SetRaycastTarget(e.Bool("raycastTarget", g.RaycastTarget()));
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<LayoutRect>("LayoutRect", [](LayoutRect& r, const JsonField& e, ComponentContext&) {
        r.SetAnchorMin(Vec2(e, "anchorMin", r.AnchorMin()));
        r.SetAnchorMax(Vec2(e, "anchorMax", r.AnchorMax()));
        r.SetPivot(Vec2(e, "pivot", r.Pivot()));
        r.SetAnchoredPosition(Vec2(e, "anchoredPosition", r.AnchoredPosition()));
        r.SetSizeDelta(Vec2(e, "sizeDelta", r.SizeDelta()));
    });
    registry.Register<UiCanvas>("UiCanvas", [](UiCanvas& c, const JsonField& e, ComponentContext&) {
        c.SetMode(Choice(e, "mode", c.GetMode(),
                         {{"ScreenOverlay", UiCanvas::Mode::ScreenOverlay}, {"World", UiCanvas::Mode::World}},
                         "expected \"ScreenOverlay\" or \"World\""));
        // The range is symmetric about the default of 0, so a negative order puts a canvas under
        // those that give none.
        c.SetOrder(e.IntIn("order", c.Order(), -ContentLimits::kCount, ContentLimits::kCount));
    });
    registry.Register<UiImage>("UiImage", [](UiImage& img, const JsonField& e, ComponentContext& ctx) {
        ReadGraphic(img, e);
        // SetTexture replaces the whole sprite, so the image shows the full texture with uvs 0..1.
        if (e.Has("texture")) img.SetTexture(ctx.Texture(e["texture"]));
        img.SetType(Choice(e, "displayType", img.Type(),
                           {{"Simple", UiImage::DisplayType::Simple}, {"Filled", UiImage::DisplayType::Filled}},
                           "expected \"Simple\" or \"Filled\""));
        img.SetFillMethod(Choice(e, "fillMethod", img.GetFillMethod(),
                                 {{"Horizontal", UiImage::FillMethod::Horizontal},
                                  {"Vertical", UiImage::FillMethod::Vertical},
                                  {"Radial360", UiImage::FillMethod::Radial360}},
                                 "expected \"Horizontal\", \"Vertical\" or \"Radial360\""));
        // The amount is stored whatever the display type is, so an image switched to Filled later
        // starts from it.
        img.SetFillAmount(e.FloatIn("fillAmount", img.FillAmount(), 0.f, 1.f));
    });
    registry.Register<TextLabel>("TextLabel", [](TextLabel& t, const JsonField& e, ComponentContext&) {
        ReadGraphic(t, e);
        t.SetText(e.String("text", t.Text()));
        t.SetFontSize(e.FloatIn("fontSize", t.FontSize(), 1.f, 1000.f));
        t.SetBold(e.Bool("bold", t.Bold()));
        t.SetWrap(e.Bool("wrap", t.Wrap()));
        // SetAlignment takes both axes at once, so both are read first; with only "alignH" given,
        // the vertical one is written back unchanged.
        const auto h = Choice(e, "alignH", t.HorizontalAlignment(),
                              {{"Left", TextLabel::HAlign::Left}, {"Center", TextLabel::HAlign::Center},
                               {"Right", TextLabel::HAlign::Right}},
                              "expected \"Left\", \"Center\" or \"Right\"");
        const auto v = Choice(e, "alignV", t.VerticalAlignment(),
                              {{"Top", TextLabel::VAlign::Top}, {"Middle", TextLabel::VAlign::Middle},
                               {"Bottom", TextLabel::VAlign::Bottom}},
                              "expected \"Top\", \"Middle\" or \"Bottom\"");
        t.SetAlignment(h, v);
    });
    registry.Register<UiButton>("UiButton", [](UiButton& b, const JsonField& e, ComponentContext&) {
        // No target graphic is needed at this point: without one RefreshTint returns at once, and
        // OnCreate applies the tint when it picks the graphic.
        b.SetInteractable(e.Bool("interactable", b.Interactable()));
        b.SetTransition(Choice(e, "transition", b.GetTransition(),
                               {{"None", UiButton::Transition::None}, {"ColorTint", UiButton::Transition::ColorTint}},
                               "expected \"None\" or \"ColorTint\""));
    });
    registry.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const JsonField& e, ComponentContext&) {
        g.SetAlpha(e.FloatIn("alpha", g.Alpha(), 0.f, 1.f));
        g.SetInteractable(e.Bool("interactable", g.Interactable()));
        g.SetBlocksTouches(e.Bool("blocksTouches", g.BlocksTouches()));
    });
    registry.Register<ScrollView>("ScrollView", [](ScrollView& s, const JsonField& e, ComponentContext& ctx) {
        s.SetVertical(e.Bool("vertical", s.Vertical()));
        s.SetHorizontal(e.Bool("horizontal", s.Horizontal()));
        s.SetInertia(e.Bool("inertia", s.Inertia()));
        s.SetDecelerationRate(e.FloatIn("decelerationRate", s.DecelerationRate(), 0.f, 1.f));
        if (e.Has("content")) {
            // The field is copied into the callback because e is just a reference handed to this
            // reader. The context is captured by reference and the scroll view by pointer, so both
            // must still exist when the callback runs.
            JsonField field = e["content"];
            ScrollView* sp = &s;
            ctx.AfterBuild([sp, field, &ctx] {
                SceneObject* o = ctx.FindObject(field);
                auto* rect = o->GetComponent<LayoutRect>();
                // The failure is reported on the "content" field, which points the content's
                // author to the reference that needs changing.
                if (!rect) field.Fail("the content object has no LayoutRect");
                sp->SetContent(rect);
            });
        }
    });
    registry.Register<GridLayout>("GridLayout", [](GridLayout& g, const JsonField& e, ComponentContext&) {
        g.SetCellSize(Vec2(e, "cellSize", g.CellSize()));
        g.SetSpacing(Vec2(e, "spacing", g.Spacing()));
        g.SetColumns(e.IntIn("columns", g.Columns(), 1, ContentLimits::kCount));
    });
}

}  // namespace Engine
