#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Material.h"

namespace Kesto::Config {

// Tuning of a tool held like a pen.
class PenLikeDraggableConfig {
public:
    virtual ~PenLikeDraggableConfig() = default;

    float stableThreshold = 0.01f;
    int delayFrames = 10;
    float dropAnimLength = 0.15f;      // seconds
    float releaseAnimLength = 0.1f;    // seconds

    float StableThreshold() const { return stableThreshold; }
    int DelayFrames() const { return delayFrames; }
    float DropAnimLength() const { return dropAnimLength; }
    float ReleaseAnimLength() const { return releaseAnimLength; }
    virtual void Initialize() {}
};

// The tufting gun: how its yarn pixels are spaced, sized and coloured.
class TuftGunConfig : public PenLikeDraggableConfig {
public:
    float paintInterval = 0.f;          // world units between punched pixels along the path
    glm::vec3 pixelScale{0.f};          // local scale of each punched pixel
    Engine::MaterialPtr pixelMaterial;  // copied once per yarn colour
    std::string colorParamName = "_BaseColor";
    bool stopAnimIfStable = true;

    float PaintInterval() const { return paintInterval; }
    const glm::vec3& PixelScale() const { return pixelScale; }
    const Engine::MaterialPtr& PixelMaterial() const { return pixelMaterial; }
    const std::string& ColorParameterName() const { return colorParamName; }
    bool StopAnimIfStable() const { return stopAnimIfStable; }
};

// The web pages the settings popup opens (https addresses).
struct WebPages {
    std::string privacyPolicyUrl;
    std::string termsOfUseUrl;
};

}  // namespace Kesto::Config
