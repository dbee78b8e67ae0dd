/*
 * Teaches the component registry to build the three drag components from JSON fields. A reader
 * keeps the component's default for a field that is absent and reports a bad value through Fail on
 * the field that holds it. The link from a MultiFingerUpdate to its ManualTranslate is looked up
 * in an AfterBuild callback, because the object it names may be built later.
 */
#include "engine/input/DragComponents.h"

#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/ConstrainToBox.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"

namespace Engine {

void RegisterDragComponents(ComponentRegistry& registry) {
    registry.Register<ManualTranslate>("ManualTranslate", [](ManualTranslate& t, const JsonField& e, ComponentContext&) {
        if (e.Has("planeNormal")) t.planeNormal = e["planeNormal"].Vec3();
        t.damping = e.Float("damping", t.damping);
        // Zero is allowed: it means the object moves at once, without easing.
        if (t.damping < 0.f) e["damping"].Fail("must not be negative");
        t.SetEnabled(e.Bool("enabled", true));
    });
    registry.Register<MultiFingerUpdate>("MultiFingerUpdate", [](MultiFingerUpdate& m, const JsonField& e,
                                                                 ComponentContext& ctx) {
        m.ignoreStartedOverUi = e.Bool("ignoreStartedOverUi", m.ignoreStartedOverUi);
        m.requiredFingerCount = e.Int("requiredFingerCount", m.requiredFingerCount);
        if (m.requiredFingerCount < 0) e["requiredFingerCount"].Fail("must not be negative");
        // "translate": the object (path from the template's root) whose ManualTranslate is fed;
        // left out: the one on the same object.
        std::optional<JsonField> target;
        // Kept as an optional copy, so the callback below does not depend on the reference e.
        if (e.Has("translate")) target = e["translate"];
        MultiFingerUpdate* self = &m;
        // The callback holds the component by raw pointer and ctx by reference, so both must still
        // exist when it runs.
        ctx.AfterBuild([self, target, &ctx] {
            SceneObject* o = target ? ctx.FindObject(*target) : &self->Object();
            self->translate = o->GetComponent<ManualTranslate>();
            // Only a target named in the content must have a ManualTranslate; otherwise translate
            // may stay null, and the component then just calls onMove.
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
        if (e.Has("center")) c.center = e["center"].Vec3();
        if (e.Has("size")) c.size = e["size"].Vec3();
        c.SetEnabled(e.Bool("enabled", true));
    });
}

}  // namespace Engine
