#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Material.h"
#include "engine/core/Texture.h"
#include "engine/render/Mesh.h"

namespace Engine {

// A 64-bit hash of everything one frame puts on the screen, so that a frame equal to the last
// drawn one need not be drawn again. Values go in by their bytes (a change in any bit counts);
// meshes and textures by their address and Version(), materials by their whole content.
// An address names one object only while that object lives, so every mesh and texture named
// is kept alive until the next frame's fingerprint is taken (Finish): a new object can never
// take a named one's address and pass for it.
class FrameFingerprint {
public:
    // Starts a new frame's value; what the last one named stays held until Finish.
    void Begin();
    // Ends the frame: its value, and its meshes and textures held in place of the last ones.
    std::uint64_t Finish();

    void AddBytes(const void* data, std::size_t size);
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "plain values only");
        AddBytes(&value, sizeof value);
    }
    void Add(const std::string& text);
    void Add(const MeshPtr& mesh);
    // Its pixels by Version(), and how it is sampled; nullptr and empty ones count as themselves.
    void Add(const TexturePtr& texture);
    void Add(const Material& material);

private:
    void Mix(std::uint64_t word);

    std::uint64_t hash_ = 0;
    std::vector<std::shared_ptr<const void>> named_, held_;
};

}  // namespace Engine
