/*
 * Builds a demonstration scene in code, pictures included, that runs painting, projection,
 * particles, cameras and screen controls side by side. A finger moves the marker over the cloth,
 * the marker's stamper paints the ink surface, and the burlap material shows that ink together
 * with the projector's layer. The rug cut, camera switch and ring fill work out their state from
 * the frame count, so they store no progress. BuildShowcase must fill the components' pointers
 * before the first update, because their OnUpdate methods use them unchecked.
 */
#include "game/authoring/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/input/Touch.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "engine/paint/Stamper.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Models.h"

namespace Kesto {
namespace {

using Engine::MaterialPtr;
using Engine::MeshPtr;
using Engine::SceneObject;

// The frame, the cloth mesh and both paint surfaces share this size; if they differed, paint would
// land beside the finger.
constexpr float kBurlapSize = 10.f;
// The cloth, outline and caption take their depth from this, at z -0.1, -0.15 and -0.22, each
// nearer to the camera at -19.
constexpr float kFrameDepth = 0.4f;

MaterialPtr MakeMaterial(const std::string& name, const std::string& shader, glm::vec4 color) {
    auto m = std::make_shared<Engine::Material>(name, shader);
    m->SetColor("_BaseColor", color);
    return m;
}

glm::vec4 Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// A picture for the projector: a heart on a transparent ground.
Engine::TexturePtr ProjectorPicture() {
    const int n = 128;
    auto t = std::make_shared<Engine::Texture>("ShowcasePicture", n, n, glm::u8vec4(0, 0, 0, 0));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Texel centres map to u from -1.3 to 1.3 and v from -1.1 to 1.5; v is shifted up
            // because the heart reaches further above zero than below it.
            const float u = (x + 0.5f) / n * 2.6f - 1.3f, v = (y + 0.5f) / n * 2.6f - 1.1f;
            const float a = u * u + v * v - 1.f;
            // Inside the heart curve the expression is zero or less. On the middle line, u = 0, it
            // holds for v from -1 to 1; the point u = v = 1 gives 1 - 1 = 0 and lies on the edge.
            if (a * a * a - u * u * v * v * v <= 0.f) t->SetPixel(x, y, {235, 90, 120, 255});
        }
    }
    return t;
}

// A rug design: a round medallion with a star, transparent around it.
Engine::TexturePtr RugPicture() {
    const int n = 128;
    auto t = std::make_shared<Engine::Texture>("ShowcaseRug", n, n, glm::u8vec4(0, 0, 0, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) / float(n) - 0.5f;
            const float r = glm::length(p), a = std::atan2(p.y, p.x);
            // Texels beyond the medallion keep the clear fill, and the radius of 0.45 leaves a
            // clear margin before the picture's edge at 0.5.
            if (r > 0.45f) continue;
            // The star's edge swings with the angle: 0.32 at its five tips, the first towards +x,
            // and 0.08 in the notches between.
            const bool star = r < 0.2f + 0.12f * std::cos(5.f * a);
            t->SetPixel(x, y, star ? glm::u8vec4(240, 200, 60, 255) : glm::u8vec4(60, 110, 170, 255));
        }
    return t;
}

// Cuts the rug sample to its silhouette and back every two seconds.
class ShowcaseRugCut : public Engine::Component {
public:
    // Must be the same material the rug's renderer draws with, or the cut would not show.
    Engine::MaterialPtr rug;

protected:
    void OnUpdate() override {
        // Whole periods are counted and the odd ones are cut, so the rug starts uncut. The length
        // is in frames and stretches if the frame rate drops.
        const bool cut = (GetRuntime().FrameCount() / ShowcaseLayout::kRugCutFrames) % 2 == 1;
        rug->SetFloat("_GrassCut", cut ? 1.f : 0.f);
    }
};

// A white ring with soft edges, for the radial fill.
Engine::TexturePtr RingPicture() {
    const int n = 128;
    // Clear texels are white too, so filtering across the soft edge brings in no dark fringe.
    auto t = std::make_shared<Engine::Texture>("ShowcaseRing", n, n, glm::u8vec4(255, 255, 255, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) / float(n) - 0.5f);
            // Two ramps, each one texel wide, are multiplied: one fades the rim at 0.5, the other
            // the hole at 0.3. At d = 0.4 both are 1; at d = 0.304 the inner one gives about 0.51,
            // an alpha of 130.
            const float a = glm::clamp((0.5f - d) * n, 0.f, 1.f) * glm::clamp((d - 0.3f) * n, 0.f, 1.f);
            t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.f)});
        }
    return t;
}

// Holds the marker where finger 0 points at the burlap, its tip on the cloth, so the
// marker's stamper paints there; hides it when the finger is up or off the cloth.
class ShowcaseMarkerControl : public Engine::Component {
public:
    Engine::PaintSurface* burlap = nullptr;
    SceneObject* marker = nullptr;

protected:
    void OnUpdate() override {
        const Engine::Finger* f = Engine::Touch::Of(GetRuntime()).FindFinger(0);
        // Left unset until HitBurlap writes it, so it may be read only when the test below
        // succeeds.
        glm::vec3 hit;
        // The checks run left to right, so the finger is tested for null before use. A touch that
        // began on a button does not draw, even if it slides onto the cloth.
        const bool on = f && f->active && !f->startedOverUi && HitBurlap(f->screenPosition, hit);
        if (on) {
            // Moved before it is switched on below, so a new stroke starts under the finger and
            // not where the last one ended.
            marker->transform.SetPosition(hit);
            // The model's origin is its tip, so the tilt leaves the contact point in place.
            marker->transform.SetEulerAngles({-25.f, 20.f, 0.f});
        }
        marker->SetActive(on);
    }

private:
    // Meets the screen ray with the cloth's endless plane, then asks the paint surface whether
    // that point lies within its bounds. A point outside is still written to hit, so callers must
    // check the result first.
    bool HitBurlap(glm::vec2 screen, glm::vec3& hit) const {
        Engine::Runtime& rt = GetRuntime();
        const Engine::Camera* camera = Engine::Camera::Main(rt);
        if (!camera) return false;
        const glm::vec2 size(rt.GetScreen().width, rt.GetScreen().height);
        const Engine::Ray ray = camera->View().ScreenPointToRay(screen, size);
        const Engine::Transform& t = burlap->GetTransform();
        const glm::vec3 normal = t.Up();
        const float denom = glm::dot(ray.direction, normal);
        // A ray almost parallel to the cloth would divide by nearly zero.
        if (std::abs(denom) < 1e-6f) return false;
        // Distance along the ray: from z -19 straight ahead to the cloth at -0.1, both products
        // are negative, -18.9 / -1 = 18.9. A negative result means the plane is behind the ray's
        // start.
        const float d = glm::dot(t.Position() - ray.origin, normal) / denom;
        if (d < 0.f) return false;
        hit = ray.At(d);
        return burlap->Locate(hit).inside;
    }
};

// Keeps the screen buttons' taps wired while the showcase lasts.
class ShowcaseButtons : public Engine::Component {
public:
    std::vector<Engine::Connection> taps;
};

// Swaps which virtual camera leads now and then, so the view blender blends between them.
class ShowcaseCameraSwitch : public Engine::Component {
public:
    Engine::VirtualCamera* front = nullptr;
    Engine::VirtualCamera* side = nullptr;
    int firstSwitchFrame = ShowcaseLayout::kBlendStartFrame;
    // Used as a divisor, so it must not be 0.
    int holdFrames = 120;

protected:
    void OnUpdate() override {
        const long f = GetRuntime().FrameCount() - firstSwitchFrame;
        // The test for f >= 0 is needed because integer division rounds towards zero: -1 / 120 is
        // 0, which would let the side camera lead too early. Frames 0 to 119 give it the lead, 120
        // to 239 give it back.
        const bool sideLeads = f >= 0 && (f / holdFrames) % 2 == 0;
        // The front camera stays at 10, so moving this one between 0 and 20 is enough to change
        // the leader.
        side->SetPriority(sideLeads ? 20 : 0);
    }
};

// Runs the radial fill round once every two seconds.
class ShowcaseFillCycle : public Engine::Component {
public:
    Engine::UiImage* image = nullptr;

protected:
    void OnUpdate() override {
        const long f = GetRuntime().FrameCount();
        // Dividing by 119 lets the last frame of the cycle reach exactly 1; with 120 the ring
        // would stop just short of full.
        image->SetFillAmount(static_cast<float>(f % 120) / 119.f);
    }
};

Engine::UiButton* AddButton(Engine::SceneManager& scenes, SceneObject* canvas, const std::string& name,
                            const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec4 color) {
    SceneObject* o = scenes.CreateObject(name, canvas);
    // The anchor doubles as the pivot, so a button tied to a corner grows inwards from it and the
    // position is the gap to that corner.
    o->AddComponent<Engine::LayoutRect>()->Place(anchor, anchor, position, {ShowcaseLayout::kButtonWidth,
                                                                           ShowcaseLayout::kButtonHeight});
    o->AddComponent<Engine::UiImage>()->SetColor(color);
    auto* button = o->AddComponent<Engine::UiButton>();
    SceneObject* label = scenes.CreateObject("Text", o);
    label->AddComponent<Engine::LayoutRect>()->Stretch();
    auto* t = label->AddComponent<Engine::TextLabel>();
    t->SetText(text);
    t->SetFontSize(64.f);
    t->SetBold(true);
    t->SetColor({1.f, 1.f, 1.f, 1.f});
    return button;
}

void BuildShowcase(Engine::SceneManager& scenes) {
    // Named so that it lives until the function returns; an unnamed result would be destroyed at
    // the end of this line.
    auto build = scenes.Build();
    auto& registry = scenes.GetRuntime().Service<Engine::RenderRegistry>();
    registry.clearColor = Rgb(46, 52, 64);

    SceneObject* light = scenes.CreateObject("Light");
    // Points right, down and away from the camera, so the light falls on the sides the camera
    // sees.
    light->transform.SetRotation(Engine::LookRotation(glm::normalize(glm::vec3(0.4f, -0.5f, 1.f))));
    light->AddComponent<Engine::DirectionalLight>();

    SceneObject* camera = scenes.CreateObject("MainCamera");
    camera->transform.SetPosition({0.f, 0.f, -19.f});
    camera->AddComponent<Engine::Camera>();
    camera->AddComponent<Engine::ViewBlender>();
    SceneObject* frontCam = scenes.CreateObject("FrontCamera");
    // Same place as the main camera, so the view does not jump when this camera takes the lead at
    // the start.
    frontCam->transform.SetPosition({0.f, 0.f, -19.f});
    auto* front = frontCam->AddComponent<Engine::VirtualCamera>();
    front->SetPriority(10);
    front->blendTime = ShowcaseLayout::kBlendSeconds;
    SceneObject* sideCam = scenes.CreateObject("SideCamera");
    sideCam->transform.SetPosition({9.f, 6.f, -14.f});
    // Looking along the negated position turns the camera towards the world's origin, where the
    // frame stands.
    sideCam->transform.SetRotation(Engine::LookRotation(-sideCam->transform.Position()));
    auto* side = sideCam->AddComponent<Engine::VirtualCamera>();
    side->blendTime = ShowcaseLayout::kBlendSeconds;
    auto* cameraSwitch = camera->AddComponent<ShowcaseCameraSwitch>();
    cameraSwitch->front = front;
    cameraSwitch->side = side;

    MeshParts::Part(scenes, nullptr, "Backdrop", Engine::Primitives::Quad(60.f, 60.f), MakeMaterial("Wall", "lit", Rgb(92, 104, 120)))
        ->transform.SetPosition({0.f, -1.f, 6.f});

    SceneObject* frame = MeshParts::Part(scenes, nullptr, "WoodFrame", Models::WoodFrame(kBurlapSize, 0.7f, kFrameDepth),
                                         MakeMaterial("Wood", "lit", Rgb(160, 110, 64)));

    SceneObject* burlap = scenes.CreateObject("Burlap", frame);
    burlap->transform.SetLocalPosition({0.f, 0.f, -kFrameDepth * 0.25f});
    // Turns the plane's +Y to face the camera and its +Z to point up; HitBurlap and the yarn rows
    // rely on this.
    burlap->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    // Two paint layers cover the cloth: the marker's ink and the projector's picture.
    auto* ink = burlap->AddComponent<Engine::PaintableTexture>();
    // 256 texels over 10 units are 25.6 to a unit, so the marker's radius of 0.28 covers about 7
    // texels.
    ink->SetBlank(256, 256);
    auto* inkSurface = burlap->AddComponent<Engine::PaintSurface>();
    inkSurface->size = {kBurlapSize, kBurlapSize};
    inkSurface->SetTarget(ink);
    // The second layer has its own object in the same pose as the cloth, which keeps the picture
    // apart from the ink: clearing one leaves the other.
    SceneObject* projection = scenes.CreateObject("ProjectionLayer", burlap);
    auto* projectionLayer = projection->AddComponent<Engine::PaintableTexture>();
    projectionLayer->SetBlank(256, 256);
    auto* projectionSurface = projection->AddComponent<Engine::PaintSurface>();
    projectionSurface->size = {kBurlapSize, kBurlapSize};
    projectionSurface->SetTarget(projectionLayer);
    auto burlapMat = MakeMaterial("Burlap", "burlap", Rgb(196, 170, 124));
    burlapMat->SetTexture("_BaseMap", ink->Texture());
    burlapMat->SetTexture("_ProjectionMap", projectionLayer->Texture());
    burlap->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(kBurlapSize, kBurlapSize), burlapMat);

    SceneObject* projectorObject = scenes.CreateObject("Projector");
    projectorObject->transform.SetPosition({0.f, 0.5f, -3.f});
    auto* projector = projectorObject->AddComponent<Engine::Projector>();
    projector->target = projectionSurface;
    projector->SetTexture(ProjectorPicture());
    // Half of the rug size, because this is a radius.
    projector->radius = ShowcaseLayout::kRugSize * 0.5f;
    projector->opacity = 0.6f;

    // Yarn pixels: one shared mesh, one material per colour, so a handful of draws.
    const std::vector<glm::vec4> palette = {Rgb(220, 50, 50), Rgb(250, 200, 40), Rgb(40, 170, 160), Rgb(140, 70, 190)};
    std::vector<MaterialPtr> yarn;
    for (size_t i = 0; i < palette.size(); ++i)
        yarn.push_back(MakeMaterial("Yarn" + std::to_string(i), "yarn", palette[i]));
    const MeshPtr yarnMesh = Engine::Primitives::Cylinder(ShowcaseLayout::kYarnPitch * 0.45f, 0.12f, 12);
    SceneObject* holder = scenes.CreateObject("YarnPixels", burlap);
    for (int row = 0; row < ShowcaseLayout::kYarnRows; ++row) {
        for (int col = 0; col < ShowcaseLayout::kYarnColumns; ++col) {
            // Subtracting half of the last index centres the columns on the cloth.
            const float x = (col - (ShowcaseLayout::kYarnColumns - 1) * 0.5f) * ShowcaseLayout::kYarnPitch;
            // Local z runs up the cloth, so rows start 0.8 above its lower edge at -5 and climb.
            const float z = -4.2f + row * ShowcaseLayout::kYarnPitch;
            // Multiplying first keeps the integer division useful: with eight columns, column 5
            // would give 5 * 4 / 8 = 2. As col stays below the column count, the band stays below
            // the palette's size.
            const size_t band = static_cast<size_t>(col) * palette.size() / ShowcaseLayout::kYarnColumns;
            // 0.06 is half the cylinder's height, so it rests on the cloth instead of sinking into
            // it.
            MeshParts::Part(scenes, holder, "YarnPixel", yarnMesh, yarn[band])->transform.SetLocalPosition({x, 0.06f, z});
        }
    }

    // The marker that follows the finger; its stamper paints at the tip (its origin).
    auto markerModel = std::make_shared<Engine::Mesh>("Marker");
    // The transforms apply from right to left: the capsule is laid along z, then moved back by
    // 0.6, half of its 1.2, which brings the tip to the origin.
    markerModel->Append(*Engine::Primitives::Capsule(0.18f, 1.2f, 16, 6),
                        glm::translate(glm::mat4(1.f), {0, 0, -0.6f}) *
                            glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    // Slightly wider than the body, 0.19 against 0.18, so the ring stands out from it.
    markerModel->Append(*Engine::Primitives::Torus(0.19f, 0.05f, 20, 8),
                        glm::translate(glm::mat4(1.f), {0, 0, -0.9f}) *
                            glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    SceneObject* marker = MeshParts::Part(scenes, nullptr, "Marker", markerModel, MakeMaterial("MarkerBody", "lit", Rgb(225, 225, 230)));
    // Sparks at the tip while it draws.
    auto* sparks = marker->AddComponent<Engine::ParticleEffect>();
    // With lives of up to 0.8 seconds, about 120 sparks are in the air at once.
    sparks->settings.rate = 150.f;
    sparks->settings.lifetimeMin = 0.4f;
    sparks->settings.lifetimeMax = 0.8f;
    sparks->settings.speedMin = 2.f;
    sparks->settings.speedMax = 4.f;
    sparks->settings.direction = {0.f, 0.f, -1.f};   // off the cloth, towards the camera
    sparks->settings.spread = 70.f;
    sparks->settings.gravity = {0.f, -6.f, 0.f};
    sparks->settings.startColor = {1.f, 0.85f, 0.3f, 1.f};
    sparks->settings.endColor = {1.f, 0.3f, 0.1f, 0.f};
    sparks->settings.startSize = 0.22f;
    sparks->settings.endSize = 0.05f;
    sparks->settings.seed = 7;
    // The control shows and hides the whole marker, so enabling it is what starts the sparks for
    // each stroke.
    sparks->playOnEnable = true;
    marker->AddComponent<Engine::ParticleRenderer>()->additive = true;
    auto* stamper = marker->AddComponent<Engine::Stamper>();
    stamper->target = inkSurface;
    stamper->radius = 0.28f;
    stamper->color = Rgb(30, 40, 120);
    marker->SetActive(false);
    // Kept on an object of its own, since it has to switch the marker back on after hiding it.
    auto* control = scenes.CreateObject("MarkerControl")->AddComponent<ShowcaseMarkerControl>();
    control->burlap = inkSurface;
    control->marker = marker;

    // A line around the projected picture.
    SceneObject* lineObject = scenes.CreateObject("Outline");
    auto* line = lineObject->AddComponent<Engine::LineRenderer>();
    // The angle stops one step short of a full turn; the loop flag closes the gap, so the first
    // point is not repeated.
    for (int i = 0; i < 48; ++i) {
        const float a = i / 48.f * glm::two_pi<float>();
        // Centred at height 1.5 with radius 3.4, the circle spans -1.9 to 4.9 and stays within the
        // cloth's edge at 5. It floats 0.05 in front of the cloth so the two do not fight for
        // depth.
        line->points.push_back({std::cos(a) * 3.4f, 1.5f + std::sin(a) * 3.4f, -kFrameDepth * 0.25f - 0.05f});
    }
    line->loop = true;
    line->width = 0.08f;
    line->material = MakeMaterial("OutlineLine", "line", Rgb(250, 250, 250));

    // A rug surface sample above the frame, cut to its silhouette now and then.
    SceneObject* rug = scenes.CreateObject("RugSample");
    rug->transform.SetPosition(ShowcaseLayout::kRugSampleCenter);
    auto rugMat = MakeMaterial("RugSample", "rug", Rgb(255, 255, 255));
    rugMat->SetTexture("_BaseMap", RugPicture());
    rugMat->SetFloat("_GrassCut", 0.f);
    // The design is clear outside its medallion, so the quad's corners must blend away.
    rugMat->transparent = true;
    rug->AddComponent<Engine::MeshRenderer>(
        Engine::Primitives::Quad(ShowcaseLayout::kRugSampleSize, ShowcaseLayout::kRugSampleSize), rugMat);
    rug->AddComponent<ShowcaseRugCut>()->rug = rugMat;

    // The screen overlay: two buttons with text and a radial filled image.
    SceneObject* canvas = scenes.CreateObject("Canvas");
    canvas->AddComponent<Engine::UiCanvas>();
    Engine::UiButton* clear = AddButton(scenes, canvas, "ClearButton", "Clear", {0.f, 0.f},
                                        {ShowcaseLayout::kButtonMargin, ShowcaseLayout::kButtonMargin}, Rgb(40, 140, 90));
    // The listeners below capture plain pointers to objects of this scene, so their connections
    // are stored on its canvas and not somewhere longer lived.
    auto* buttons = canvas->AddComponent<ShowcaseButtons>();
    buttons->taps.push_back(clear->OnClick().Listen([ink] { ink->Clear(); }));
    Engine::UiButton* picture = AddButton(scenes, canvas, "PictureButton", "Picture", {1.f, 0.f},
                                          {-ShowcaseLayout::kButtonMargin, ShowcaseLayout::kButtonMargin},
                                          Rgb(200, 90, 60));
    buttons->taps.push_back(
        picture->OnClick().Listen([projectorObject] { projectorObject->SetActive(!projectorObject->ActiveSelf()); }));

    SceneObject* ring = scenes.CreateObject("FillRing", canvas);
    // Anchor and pivot are both the top middle, so the ring's upper edge hangs 90 units below the
    // top of the screen.
    ring->AddComponent<Engine::LayoutRect>()->Place({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -90.f}, {220.f, 220.f});
    auto* fill = ring->AddComponent<Engine::UiImage>();
    fill->SetTexture(RingPicture());
    fill->SetColor(Rgb(250, 210, 60));
    fill->SetType(Engine::UiImage::DisplayType::Filled);
    fill->SetFillMethod(Engine::UiImage::FillMethod::Radial360);
    fill->SetRaycastTarget(false);
    ring->AddComponent<ShowcaseFillCycle>()->image = fill;

    // A world-space overlay: a caption on the frame's top bar.
    SceneObject* caption = scenes.CreateObject("Caption", frame);
    // Half the cloth plus half the bar's 0.7 gives 5.35, the middle of the top bar; the extra 0.02
    // keeps the text in front of the wood.
    caption->transform.SetLocalPosition({0.f, kBurlapSize * 0.5f + 0.35f, -kFrameDepth * 0.5f - 0.02f});
    // Canvas units become hundredths of a world unit: the 600 by 60 box measures 6 by 0.6 and fits
    // on the 0.7 bar.
    caption->transform.SetLocalScale(glm::vec3(0.01f));
    caption->AddComponent<Engine::LayoutRect>()->SetSizeDelta({600.f, 60.f});
    caption->AddComponent<Engine::UiCanvas>()->SetMode(Engine::UiCanvas::Mode::World);
    SceneObject* captionText = scenes.CreateObject("Text", caption);
    captionText->AddComponent<Engine::LayoutRect>()->Stretch();
    auto* captionLabel = captionText->AddComponent<Engine::TextLabel>();
    captionLabel->SetText("K E S T O");
    captionLabel->SetFontSize(50.f);
    captionLabel->SetColor(Rgb(255, 240, 210));
}

}  // namespace

void RegisterShowcaseScene(Engine::SceneManager& scenes) { scenes.Register(kShowcaseScene, BuildShowcase); }

}  // namespace Kesto
