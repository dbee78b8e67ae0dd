/*
 * Checks that a Projector which redraws only what changed still leaves the same layer as a first
 * drawing. Build makes a scene with cloth and projector, Apply writes a State into it, and a
 * harness Step lets the projector draw. The redraw tests step one rig before and after a change,
 * then step a fresh rig once in the final state and compare all pixels. Counters for texels
 * redrawn, draws and texture versions show how much work was done, so a needless full redraw fails
 * even when the picture is right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// A 16x16 ring with a soft rim, colours varying across it and a clear middle and corners: a
// picture with every kind of texel a projection meets.
TexturePtr Ring(std::uint8_t green = 90) {
    auto p = std::make_shared<Texture>("ring", 16, 16, glm::u8vec4(0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = glm::length(glm::vec2(x - 7.5f, y - 7.5f));
            // Alpha peaks at distance 5 from the middle and reaches 0 at 2.5 and 7.5. Texel (7, 2)
            // lies at about 5.52 and gets 201; texel (8, 8) at about 0.71 and corner (0, 0) at
            // about 10.6 are both clear.
            const float a = glm::clamp(1.f - std::abs(d - 5.f) / 2.5f, 0.f, 1.f);
            p->SetPixel(x, y, {std::uint8_t(16 * x), green, std::uint8_t(16 * y), std::uint8_t(255 * a)});
        }
    return p;
}

// What the projector should show: a frame holding the burlap (turned as the level turns it)
// and, on the frame, the projector.
struct State {
    // The defaults are the first drawing in the redraw tests, so changing one changes the starting
    // point of those cases.
    glm::vec3 framePosition{0.f};
    glm::vec3 frameEuler{0.f};
    glm::vec3 projectorLocal{0.f, 0.f, -1.f};   // in the frame's space
    float radius = 1.5f;
    float opacity = 0.8f;
    glm::vec4 color{1.f};
    bool greenerPicture = false;   // a second picture object
    bool changedPixels = false;    // the first picture, its pixels written after the first drawing
};

struct Rig {
    SceneObject* frame = nullptr;
    SceneObject* projectorObject = nullptr;
    PaintableTexture* layer = nullptr;
    Projector* projector = nullptr;
    // Shared pointers, so one rig's picture can also be handed to another rig's projector.
    TexturePtr picture, greener;
};

// Leaves the projector without a picture: call Apply before the first Step. The layer has 64
// texels over 10 units, or 6.4 texels per unit, which the distances in the cases below build on.
Rig Build(Testing::SceneHarness& h) {
    Rig r;
    h.Build("S", [&](SceneManager& scenes) {
        r.frame = scenes.CreateObject("Frame");
        SceneObject* burlap = scenes.CreateObject("Burlap", r.frame);
        burlap->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
        r.layer = burlap->AddComponent<PaintableTexture>();
        r.layer->SetBlank(64, 64);
        auto* surface = burlap->AddComponent<PaintSurface>();
        surface->size = {10.f, 10.f};
        r.projectorObject = scenes.CreateObject("Projector", r.frame);
        r.projector = r.projectorObject->AddComponent<Projector>();
        r.projector->target = surface;
    });
    r.picture = Ring();
    r.greener = Ring(200);
    return r;
}

// Writes the whole state, not just the differences, so a field left at its default goes back to
// that default. SetTexture is called even when the picture is the same, and that alone must not
// cause a redraw.
void Apply(Rig& r, const State& s) {
    r.frame->transform.SetPosition(s.framePosition);
    r.frame->transform.SetEulerAngles(s.frameEuler);
    r.projectorObject->transform.SetLocalPosition(s.projectorLocal);
    r.projector->radius = s.radius;
    r.projector->opacity = s.opacity;
    r.projector->color = s.color;
    // Written before the picture is handed over. On a rig that has already drawn, this is a change
    // inside a known picture; on a fresh rig it is simply part of the first drawing.
    if (s.changedPixels) r.picture->SetPixel(7, 2, {255, 255, 255, 255});
    r.projector->SetTexture(s.greenerPicture ? r.greener : r.picture);
}

std::vector<std::uint8_t> Pixels(const Rig& r) { return r.layer->Texture()->Pixels(); }

struct Redraw {
    const char* name;
    State after;
};

// Takes a plain function pointer, so the lambdas passed to it cannot capture anything.
State With(void (*change)(State&)) {
    State s;
    change(s);
    return s;
}

// At 6.4 texels per unit, the nudge of 0.05 is 0.32 of a texel. Moving to x = 3 takes the square
// from -1.5..1.5 to 1.5..4.5, so old and new only touch. The cloth ends at 5, so x = 4.6 hangs
// over the edge and x = 9 misses it altogether.
const Redraw kRedraws[] = {
    {"Unchanged", State{}},
    {"NudgedUnderATexel", With([](State& s) { s.projectorLocal.x += 0.05f; })},
    {"MovedAFewTexels", With([](State& s) { s.projectorLocal += glm::vec3(0.6f, -0.4f, 0.f); })},
    {"MovedClearOfItself", With([](State& s) { s.projectorLocal.x = 3.f; })},
    {"MovedPartlyOffTheEdge", With([](State& s) { s.projectorLocal = {4.6f, 4.2f, -1.f}; })},
    {"MovedOffTheCloth", With([](State& s) { s.projectorLocal.x = 9.f; })},
    {"Grown", With([](State& s) { s.radius = 2.5f; })},
    {"Shrunk", With([](State& s) { s.radius = 0.4f; })},
    {"Fainter", With([](State& s) { s.opacity = 0.3f; })},
    {"Tinted", With([](State& s) { s.color = {1.f, 0.5f, 0.25f, 1.f}; })},
    {"OtherPicture", With([](State& s) { s.greenerPicture = true; })},
    {"PicturePixelsWritten", With([](State& s) { s.changedPixels = true; })},
    {"FrameMovedAndTurnedWithIt", With([](State& s) {
         s.framePosition = {1.f, -0.5f, 2.f};
         s.frameEuler = {10.f, 35.f, 5.f};
     })},
};

class ProjectorRedraw : public ::testing::TestWithParam<Redraw> {};

// The layer after a change, redrawn from the previous drawing, holds exactly what a projector
// drawing that state for the first time leaves on a fresh layer.
TEST_P(ProjectorRedraw, GivesTheSamePixelsAsAFirstDrawing) {
    // The fresh rig gets only the final state, so anything left over from the first drawing shows
    // up as a difference in pixels.
    const State after = GetParam().after;
    Testing::SceneHarness changed;
    Rig r = Build(changed);
    Apply(r, State{});
    changed.Step();
    Apply(r, after);
    changed.Step();

    Testing::SceneHarness fresh;
    Rig f = Build(fresh);
    Apply(f, after);
    fresh.Step();
    EXPECT_EQ(Pixels(r), Pixels(f));
}

INSTANTIATE_TEST_SUITE_P(Changes, ProjectorRedraw, ::testing::ValuesIn(kRedraws),
                         [](const auto& i) { return std::string(i.param.name); });

// Pictures whose own texels change after the first drawing.
struct PixelChange {
    const char* name;
    float radius;
    std::function<void(Rig&, Testing::SceneHarness&)> change;   // the frame's writes (and moves)
    // Part means more than zero texels but fewer than a full drawing, Whole means exactly as many
    // as a full drawing. Either leaves the cost open and checks only the pixels.
    enum Cost { Part, Whole, Either } cost;
};

// The radius sets the scale of the 16-texel picture: 4 gives 3.2 layer texels for one picture
// texel, 1.5 gives 1.2 and 0.6 gives 0.48. Changes are so tried with the picture both grown and
// shrunk.
const PixelChange kPixelChanges[] = {
    {"ATexel", 1.5f, [](Rig& r, auto&) { r.picture->SetPixel(7, 2, {255, 255, 255, 255}); }, PixelChange::Part},
    {"ATexelGrown", 4.f, [](Rig& r, auto&) { r.picture->SetPixel(9, 12, {0, 10, 255, 200}); }, PixelChange::Part},
    {"ATexelShrunk", 0.6f, [](Rig& r, auto&) { r.picture->SetPixel(9, 12, {0, 10, 255, 200}); }, PixelChange::Part},
    {"AClearTexelShown", 1.5f, [](Rig& r, auto&) { r.picture->SetPixel(8, 8, {10, 250, 10, 255}); }, PixelChange::Part},
    {"AShownTexelCleared", 4.f, [](Rig& r, auto&) { r.picture->SetPixel(7, 3, {0, 0, 0, 0}); }, PixelChange::Part},
    {"ARow",
     4.f,
     [](Rig& r, auto&) {
         for (int x = 0; x < 16; ++x) r.picture->SetPixel(x, 5, {200, 0, 0, 255});
     },
     PixelChange::Part},
    {"ACorner", 4.f, [](Rig& r, auto&) { r.picture->SetPixel(0, 0, {255, 0, 0, 255}); }, PixelChange::Part},
    {"TheOppositeCorner", 4.f, [](Rig& r, auto&) { r.picture->SetPixel(15, 15, {255, 0, 0, 255}); }, PixelChange::Part},
    {"TwoPlaces",
     4.f,
     [](Rig& r, auto&) {
         r.picture->SetPixel(2, 3, {255, 0, 0, 255});
         r.picture->SetPixel(13, 12, {0, 0, 255, 128});
     },
     PixelChange::Part},
    {"PaintedThroughACanvas",
     4.f,
     [](Rig& r, auto&) {
         // Writes into the picture through a canvas instead of SetPixel, and the projector has to
         // notice that too.
         PaintCanvas brush(r.picture);
         brush.PaintDisc({5.f, 11.f}, Brush{2.f, {1.f, 0.f, 1.f, 1.f}, 0.5f, 1.f});
     },
     PixelChange::Part},
    {"MoreChangesThanAreKeptApart",
     4.f,
     [](Rig& r, auto&) {
         // The twelve texels lie on a diagonal, with no two in the same row or column, so they do
         // not join into one compact area.
         for (int i = 0; i < 12; ++i) r.picture->SetPixel(i, 15 - i, {255, 0, 0, 255});
     },
     PixelChange::Either},
    {"ACoatOverAll",
     4.f,
     [](Rig& r, auto&) {
         // The farthest texel centre is about 10.6 from (8, 8), within the radius of 12, so the
         // disc covers the whole picture.
         PaintCanvas brush(r.picture);
         brush.PaintDisc({8.f, 8.f}, Brush{12.f, {1.f, 1.f, 0.f, 0.5f}, 1.f, 1.f});
     },
     PixelChange::Whole},
    {"Refilled", 1.5f, [](Rig& r, auto&) { r.picture->Fill({0, 90, 0, 128}); }, PixelChange::Whole},
    {"WhileDisabled",
     4.f,
     [](Rig& r, Testing::SceneHarness& h) {
         // The write falls between two steps with the projector inactive, so the change is first
         // met after it is switched on again. A full drawing is expected then, although only one
         // texel differs.
         r.projectorObject->SetActive(false);
         h.Step();
         r.picture->SetPixel(7, 2, {255, 255, 255, 255});
         h.Step();
         r.projectorObject->SetActive(true);
     },
     PixelChange::Whole},
    {"WithAMove",
     4.f,
     [](Rig& r, auto&) {
         r.picture->SetPixel(7, 2, {255, 255, 255, 255});
         r.projectorObject->transform.SetLocalPosition({0.7f, 0.2f, -1.f});
     },
     PixelChange::Whole},
};

class ProjectorPixels : public ::testing::TestWithParam<PixelChange> {};

// Redrawing only what the changed texels reach leaves the layer exactly as a whole drawing of
// the changed picture does, and costs less than the whole where the change is local.
TEST_P(ProjectorPixels, RedrawInPartAsAWholeDrawingWould) {
    const PixelChange& c = GetParam();
    State first;
    first.radius = c.radius;
    Testing::SceneHarness changed;
    Rig r = Build(changed);
    Apply(r, first);
    changed.Step();
    // TexelsRedrawn is a running total, so this value is subtracted later to get the cost of the
    // second step alone.
    const long whole = r.projector->TexelsRedrawn();
    ASSERT_GT(whole, 0);
    c.change(r, changed);
    changed.Step();
    const long redrawn = r.projector->TexelsRedrawn() - whole;

    Testing::SceneHarness fresh;
    Rig f = Build(fresh);
    Apply(f, first);
    // Takes over the changed picture and the final position instead of repeating the change, which
    // works for whatever the case did. Both must be set before the step, so that this rig draws
    // only once.
    f.picture = r.picture;
    f.projector->SetTexture(r.picture);
    f.projectorObject->transform.SetLocalPosition(r.projectorObject->transform.LocalPosition());
    fresh.Step();
    EXPECT_EQ(Pixels(r), Pixels(f));
    const long freshWhole = f.projector->TexelsRedrawn();
    if (c.cost == PixelChange::Part) {
        EXPECT_GT(redrawn, 0);
        EXPECT_LT(redrawn, freshWhole);
    } else if (c.cost == PixelChange::Whole) {
        EXPECT_EQ(redrawn, freshWhole);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ProjectorPixels, ::testing::ValuesIn(kPixelChanges),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ProjectorTest, AFrameWithNothingNewDoesNoTextureWork) {
    Testing::SceneHarness h;
    Rig r = Build(h);
    Apply(r, State{});
    h.Step();
    const int draws = r.projector->DrawCount();
    const long texels = r.projector->TexelsRedrawn();
    // An unchanged version shows that the layer was not written at all, which comparing pixels
    // could not tell from a redraw of the same content.
    const std::uint64_t version = r.layer->Texture()->Version();
    h.Step(3);
    // The frame carries the projector: turning and moving it changes nothing on the cloth.
    State moved;
    moved.framePosition = {0.5f, 2.f, -1.f};
    moved.frameEuler = {0.f, 170.f, 20.f};
    Apply(r, moved);
    h.Step(2);
    EXPECT_EQ(r.projector->DrawCount(), draws);
    EXPECT_EQ(r.projector->TexelsRedrawn(), texels);
    EXPECT_EQ(r.layer->Texture()->Version(), version);
}

TEST(ProjectorTest, ASmallPictureMovingTouchesOnlyItsOldAndNewSquares) {
    Testing::SceneHarness h;
    Rig r = Build(h);
    State s;
    s.radius = 0.5f;   // 3.2 texels
    Apply(r, s);
    h.Step();
    const std::uint64_t seen = r.layer->Texture()->Version();
    s.projectorLocal.x += 0.3f;
    Apply(r, s);
    h.Step();
    // The square is 6.4 texels wide and moves by 0.3 units, or 1.92 texels, so old and new
    // together span 8.32 by 6.4. At fractional positions that touches at most 10 columns and 8
    // rows, the limits below.
    const DirtyRect d = r.layer->Texture()->ChangedSince(seen);
    ASSERT_FALSE(d.Empty());
    EXPECT_LE(d.x1 - d.x0, 10);
    EXPECT_LE(d.y1 - d.y0, 8);
}

}  // namespace
