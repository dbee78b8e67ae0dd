// Where the renderer's shaders find their vertex attributes.
#include "engine/render/VertexLayout.h"

#include <cstddef>

#include "engine/render/Mesh.h"

namespace Engine::VertexLayout {

// Bind the vertex array and the array buffer before the call: each pointer call records the buffer
// bound at that moment.
void DescribeMeshVertices() {
    glEnableVertexAttribArray(0);
    // With a buffer bound, the last argument is a byte offset into it.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

}  // namespace Engine::VertexLayout
