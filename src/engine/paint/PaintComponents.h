#pragma once

namespace Engine {

class ComponentRegistry;

// Content names "PaintableTexture", "PaintSurface", "PaintMask", "ColorCounter", "Stamper",
// "Projector", "ColorReader"; fields in docs/content-format.md under "Paint and effect components".
void RegisterPaintComponents(ComponentRegistry& registry);

}  // namespace Engine
