/*
 * Makes UI objects that already carry a LayoutRect and fetches that rectangle back, so Rect suits
 * what UiObject returns.
 */
#include "game/authoring/MainGameAuthoring.h"

#include "engine/ui/LayoutRect.h"

namespace Kesto::MainGameAuthoring {

Engine::SceneObject* UiObject(Engine::SceneManager& s, Engine::SceneObject* parent, const std::string& name) {
    Engine::SceneObject* o = s.CreateObject(name, parent);
    o->AddComponent<Engine::LayoutRect>();
    return o;
}

Engine::LayoutRect* Rect(Engine::SceneObject* o) { return o->GetComponent<Engine::LayoutRect>(); }

}  // namespace Kesto::MainGameAuthoring
