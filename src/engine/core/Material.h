#pragma once
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Texture.h"

namespace Engine {

// A material is plain data: the shader that draws it and its named properties
// ("_BaseColor", "_MainTex", "_GrassCut", ...). The GL backend reads it each frame.
class Material {
public:
    Material() = default;
    Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    void SetFloat(const std::string& key, float v) { floats_[key] = v; }
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    bool HasFloat(const std::string& key) const { return floats_.count(key) != 0; }

    void SetColor(const std::string& key, glm::vec4 c) { colors_[key] = c; }
    glm::vec4 GetColor(const std::string& key, glm::vec4 fallback = {1, 1, 1, 1}) const;
    bool HasColor(const std::string& key) const { return colors_.count(key) != 0; }

    void SetTexture(const std::string& key, TexturePtr t) { textures_[key] = std::move(t); }
    TexturePtr GetTexture(const std::string& key) const;
    bool HasTexture(const std::string& key) const { return textures_.count(key) != 0; }

    // The material's main colour and texture (the first of "_BaseColor"/"_Color", "_BaseMap"/"_MainTex").
    glm::vec4 MainColor() const;
    void SetMainColor(glm::vec4 c);
    TexturePtr MainTexture() const;
    void SetMainTexture(TexturePtr t);

    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& Colors() const { return colors_; }
    const std::map<std::string, TexturePtr>& Textures() const { return textures_; }

    // A copy owned by whoever asked for it, named "<source>_Instance".
    std::shared_ptr<Material> Instantiate() const;

    // Draw order hint for transparent materials; higher draws later.
    int renderQueue = 0;
    bool transparent = false;
    bool doubleSided = false;

private:
    std::string name_;
    std::string shader_ = "lit";
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, TexturePtr> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
