/*
 * Looks up named material properties, with a fallback when a key is absent, and maps the main
 * colour and texture onto two alternative key names.
 */
#include "engine/core/Material.h"

namespace Engine {

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

glm::vec4 Material::GetColor(const std::string& key, glm::vec4 fallback) const {
    auto it = colors_.find(key);
    return it == colors_.end() ? fallback : it->second;
}

TexturePtr Material::GetTexture(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

glm::vec4 Material::MainColor() const {
    if (HasColor("_BaseColor")) return GetColor("_BaseColor");
    return GetColor("_Color");
}

void Material::SetMainColor(glm::vec4 c) {
    // The older-looking key is written only when it alone exists; otherwise the write goes to
    // "_BaseColor", which MainColor reads first.
    if (HasColor("_Color") && !HasColor("_BaseColor")) SetColor("_Color", c);
    else SetColor("_BaseColor", c);
}

TexturePtr Material::MainTexture() const {
    // A null texture stored under "_BaseMap" also falls through to "_MainTex".
    if (auto t = GetTexture("_BaseMap")) return t;
    return GetTexture("_MainTex");
}

void Material::SetMainTexture(TexturePtr t) {
    if (HasTexture("_MainTex") && !HasTexture("_BaseMap")) SetTexture("_MainTex", std::move(t));
    else SetTexture("_BaseMap", std::move(t));
}

std::shared_ptr<Material> Material::Instantiate() const {
    // The property maps are copied, so setting a value on the copy leaves the source unchanged.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + "_Instance";
    return copy;
}

}  // namespace Engine
