#pragma once

namespace Engine {

class ComponentRegistry;

// Content template factories of the UI components: "LayoutRect", "UiCanvas", "UiImage",
// "TextLabel", "UiButton", "CanvasGroup", "ScrollView", "GridLayout" (fields in
// docs/content-format.md, "UI components").
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Engine
