// Where the renderer's shaders find their vertex attributes.
#pragma once
#include "engine/render/GlHeaders.h"

namespace Engine::VertexLayout {

constexpr GLuint kInstanceLocation = 3;   // 3..6 model matrix, 7 tint, 8 variation
constexpr GLuint kInstanceAttributes = 6;
constexpr GLsizei kUiFloats = 13;   // per UI vertex

// Points attributes 0..2 (position, normal, uv) of the bound vertex array at Vertex records
// in the bound array buffer.
void DescribeMeshVertices();

}  // namespace Engine::VertexLayout
