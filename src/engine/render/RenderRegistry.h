#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Runtime;
class MeshRenderer;
class LineRenderer;
class DirectionalLight;
class ParticleRenderer;

// The drawable components that are live (active and enabled), kept by the components
// themselves so a frame's draw list is built without walking the scene tree.
// A runtime service: works headless too, where nothing draws.
class RenderRegistry {
public:
    explicit RenderRegistry(Runtime&) {}

    // Constant time; each item remembers its slot in registrySlot.
    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (item->registrySlot >= 0) return;
        item->registrySlot = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) {
        const int slot = item->registrySlot;
        if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != item) return;
        list[slot] = list.back();
        list[slot]->registrySlot = slot;
        list.pop_back();
        item->registrySlot = -1;
    }

    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleRenderer*> particles;
    std::vector<DirectionalLight*> lights;

    // Scene-wide light settings.
    glm::vec3 ambient{0.38f, 0.38f, 0.42f};
    glm::vec4 clearColor{0.16f, 0.17f, 0.2f, 1.f};
};

}  // namespace Engine
