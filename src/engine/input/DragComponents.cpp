/*
 * Registers the loaders for the components that drag an object and keep it inside a box. Each
 * copies the fields present in the JSON into the component. MultiFingerUpdate also needs a pointer
 * to a ManualTranslate, which is looked up in a callback queued with AfterBuild.
 */
#include "engine/input/DragComponents.h"

#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/input/ConstrainToBox.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"

namespace Engine {

void RegisterDragComponents(ComponentRegistry& registry) {
    registry.Register<ManualTranslate>("ManualTranslate", [](ManualTranslate& t, const JsonField& e, ComponentContext&) {
        if (e.Has("planeNormal")) t.planeNormal = e["planeNormal"].Vec3In(1.f);
        t.damping = e.FloatIn("damping", t.damping, 0.f, 1000.f);
        t.SetEnabled(e.Bool("enabled", true));
    });
    registry.Register<MultiFingerUpdate>("MultiFingerUpdate", [](MultiFingerUpdate& m, const JsonField& e,
                                                                 ComponentContext& ctx) {
        m.ignoreStartedOverUi = e.Bool("ignoreStartedOverUi", m.ignoreStartedOverUi);
        m.requiredFingerCount = e.IntIn("requiredFingerCount", m.requiredFingerCount, 0, 10);
        // "translate": the object (path from the template's root) whose ManualTranslate is fed;
        // left out: the one on the same object.
        std::optional<JsonField> target;
        if (e.Has("translate")) target = e["translate"];
        MultiFingerUpdate* self = &m;
        // Waits for the build so that the ManualTranslate can be found even if it is created after
        // this component. The optional field is copied into the callback because the local one is
        // gone by then; ctx is held by reference and must outlive it.
        ctx.AfterBuild([self, target, &ctx] {
            SceneObject* o = target ? ctx.FindObject(*target) : &self->Object();
            self->translate = o->GetComponent<ManualTranslate>();
            // Only a target named in the content must have a ManualTranslate. With "translate"
            // left out, a missing one leaves the pointer null and reports nothing.
            if (!self->translate && target) target->Fail("that object has no ManualTranslate");
        });
    });
    registry.Register<ConstrainToBox>("ConstrainToBox", [](ConstrainToBox& c, const JsonField& e, ComponentContext&) {
        if (e.Has("space")) {
            std::string space = e["space"].String();
            if (space == "World") c.space = ConstrainToBox::Space::World;
            else if (space == "Parent") c.space = ConstrainToBox::Space::Parent;
            else e["space"].Fail("expected \"World\" or \"Parent\"");
        }
        if (e.Has("center")) c.center = e["center"].Vec3In(ContentLimits::kDistance);
        if (e.Has("size")) c.size = e["size"].Vec3In(ContentLimits::kScale);
        // Keep this after the box fields: OnEnable applies the box at once, so they should already
        // hold the loaded values.
        c.SetEnabled(e.Bool("enabled", true));
    });
}

}  // namespace Engine
