/*
 * Teaches the component registry how to fill each painting component from its JSON entry. Each
 * registered callback reads optional keys through the small helpers at the top, and a key left out
 * keeps the value the component already has. Plain values and textures are set at once, while
 * references to other objects are queued with AfterBuild, because the object they name may not
 * exist yet when the entry is read.
 */
#include "engine/paint/PaintComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/paint/ColorCounter.h"
#include "engine/paint/ColorReader.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "engine/paint/Stamper.h"

namespace Engine {

namespace {

// Both numbers may be negative, down to -kDistance, so a caller that needs positive values has to
// check for them itself, as PaintSurface's size does.
glm::vec2 Vec2(const JsonField& f) {
    if (f.Size() != 2) f.Fail("expected an array of 2 numbers");
    return {f[size_t(0)].FloatIn(-ContentLimits::kDistance, ContentLimits::kDistance),
            f[size_t(1)].FloatIn(-ContentLimits::kDistance, ContentLimits::kDistance)};
}

float NonNegative(const JsonField& e, const std::string& key, float fallback) {
    if (!e.Has(key)) return fallback;
    return e[key].FloatIn(0.f, ContentLimits::kDistance);
}

// A value outside the range is reported, not clamped: 1.2 fails, while 0 and 1 themselves pass.
float Unit(const JsonField& e, const std::string& key, float fallback) {
    if (!e.Has(key)) return fallback;
    float v = e[key].Float();
    if (v < 0.f || v > 1.f) e[key].Fail("expected a number from 0 to 1");
    return v;
}

// A reference to another object of the template holding a T, resolved once the tree exists.
template <class T, class Set>
void LinkLater(const JsonField& e, const std::string& key, ComponentContext& ctx, Set set) {
    // With no key nothing is queued and the setter never runs, so the pointer keeps its initial
    // value.
    if (!e.Has(key)) return;
    JsonField ref = e[key];
    // The field and the setter are captured by value because this call has returned by the time
    // the callback runs. The context is captured by reference, as is the component inside each
    // setter passed in below, so both must still be there then.
    ctx.AfterBuild([ref, &ctx, set] {
        SceneObject* o = ctx.FindObject(ref);
        // A SceneObject is the target itself; any other T is looked up among the components of the
        // object found.
        if constexpr (std::is_same_v<T, SceneObject>) {
            set(o);
        } else {
            T* c = o->GetComponent<T>();
            if (!c) ref.Fail("that object has no such component");
            set(c);
        }
    });
}

}  // namespace

void RegisterPaintComponents(ComponentRegistry& registry) {
    registry.Register<PaintableTexture>("PaintableTexture", [](PaintableTexture& p, const JsonField& e,
                                                               ComponentContext& ctx) {
        // A texture decides the size and the content, so width, height and fill are not read when
        // it is given.
        if (e.Has("texture")) {
            // A private copy: painting must not change the shared picture.
            p.SetTexture(std::make_shared<Texture>(*ctx.Texture(e["texture"])));
            return;
        }
        int w = e.Int("width", PaintableTexture::kDefaultSize), h = e.Int("height", PaintableTexture::kDefaultSize);
        if (w < 1 || w > 8192) e["width"].Fail("expected a whole number from 1 to 8192");
        if (h < 1 || h > 8192) e["height"].Fail("expected a whole number from 1 to 8192");
        glm::vec4 fill = e.Has("fill") ? e["fill"].Color() : glm::vec4(0.f);
        // Adding a half makes the cast to bytes round to nearest instead of cutting off: 0.5 gives
        // 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
        p.SetBlank(w, h, glm::u8vec4(fill * 255.f + 0.5f));
    });
    registry.Register<PaintSurface>("PaintSurface", [](PaintSurface& s, const JsonField& e, ComponentContext&) {
        if (e.Has("center")) s.center = Vec2(e["center"]);
        if (e.Has("size")) {
            s.size = Vec2(e["size"]);
            if (s.size.x <= 0.f || s.size.y <= 0.f) e["size"].Fail("expected two numbers above 0");
        }
    });
    registry.Register<PaintMask>("PaintMask", [](PaintMask& m, const JsonField& e, ComponentContext& ctx) {
        if (e.Has("texture")) m.SetTexture(ctx.Texture(e["texture"]));
    });
    registry.Register<ColorCounter>("ColorCounter", [](ColorCounter& c, const JsonField& e, ComponentContext& ctx) {
        if (e.Has("mask")) c.SetMaskTexture(ctx.Texture(e["mask"]));
    });
    registry.Register<Stamper>("Stamper", [](Stamper& s, const JsonField& e, ComponentContext& ctx) {
        // The component's current value is passed as the fallback, so the defaults stay in the
        // class and are not repeated here.
        s.radius = NonNegative(e, "radius", s.radius);
        if (e.Has("color")) s.color = e["color"].Color();
        s.hardness = Unit(e, "hardness", s.hardness);
        s.opacity = Unit(e, "opacity", s.opacity);
        s.contactDistance = NonNegative(e, "contactDistance", s.contactDistance);
        LinkLater<PaintSurface>(e, "target", ctx, [&s](PaintSurface* t) { s.target = t; });
        LinkLater<SceneObject>(e, "tip", ctx, [&s](SceneObject* t) { s.tip = t; });
    });
    registry.Register<Projector>("Projector", [](Projector& p, const JsonField& e, ComponentContext& ctx) {
        if (e.Has("texture")) p.SetTexture(ctx.Texture(e["texture"]));
        p.radius = NonNegative(e, "radius", p.radius);
        p.opacity = Unit(e, "opacity", p.opacity);
        if (e.Has("color")) p.color = e["color"].Color();
        LinkLater<PaintSurface>(e, "target", ctx, [&p](PaintSurface* t) { p.target = t; });
    });
    registry.Register<ColorReader>("ColorReader", [](ColorReader& r, const JsonField& e, ComponentContext& ctx) {
        if (e.Has("texture")) r.SetTexture(ctx.Texture(e["texture"]));
        r.maxDistance = NonNegative(e, "maxDistance", r.maxDistance);
        r.minMove = NonNegative(e, "minMove", r.minMove);
        LinkLater<SceneObject>(e, "tool", ctx, [&r](SceneObject* t) { r.tool = t; });
    });
}

}  // namespace Engine
