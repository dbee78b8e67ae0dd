/*
 * Builds the order scene: a shop room with a customer behind a counter, and a canvas with the HUD
 * and the popups. BuildOrderScene creates the OrderSceneManager early, and the later steps store
 * in its fields the objects it works with, such as buttons, labels, badges and table decorations.
 * The manager therefore has to exist before the customer, table, HUD and popups are built.
 * Optional pieces, the badges and the per-item decorations, are created inactive, while the
 * default decoration is left active.
 */
#include "game/core/SceneLight.h"
#include "game/authoring/OrderScene.h"

#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Customers.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/authoring/SceneWidgets.h"
#include "game/authoring/TableSkins.h"
#include "game/authoring/ToolSkins.h"
#include "game/core/GameDirector.h"
#include "game/core/GeneralPool.h"
#include "game/scenes/AmbientPulse.h"
#include "game/scenes/CharacterController.h"
#include "game/scenes/CurrentLevelLabel.h"
#include "game/scenes/OrderSceneManager.h"
#include "game/services/SceneMusic.h"
#include "game/ui/hud/PinToSafeArea.h"

namespace Kesto {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
namespace P = Engine::Primitives;
using MeshParts::At;
using MeshParts::Part;

// World height of the counter's top. The table's origin is placed here and the customer is set
// relative to it, so both follow a change.
constexpr float kTableTop = -2.6f;

void BuildRoom(Engine::SceneManager& s) {
    SceneObject* main = s.CreateObject("MainCamera");
    main->transform.SetPosition({0.f, 0.2f, -14.f});
    main->transform.SetEulerAngles({6.f, 0.f, 0.f});
    main->AddComponent<Engine::Camera>();
    main->AddComponent<Engine::ViewBlender>();
    // Repeats the main camera's position and tilt; a change of view has to be made to both to keep
    // them equal.
    SceneObject* vcam = s.CreateObject("vcam");
    vcam->transform.SetPosition({0.f, 0.2f, -14.f});
    vcam->transform.SetEulerAngles({6.f, 0.f, 0.f});
    vcam->AddComponent<Engine::VirtualCamera>()->fieldOfView = 58.f;

    SceneLight::Build(s);
    Part(s, nullptr, "Wall", P::Quad(60.f, 60.f), Pictures::Solid("Wall", "lit", Rgb(250, 224, 196)))
        ->transform.SetPosition({0.f, 0.f, 5.f});
    // Shelves of yarn behind the customer: the shop.
    auto boards = std::make_shared<Engine::Mesh>("Shelves");
    // Both boards go into one mesh, so the shelves take one renderer.
    for (float y : {0.6f, 2.8f}) boards->Append(*P::Box({9.f, 0.18f, 1.2f}), At({0.f, y, 4.2f}));
    SceneObject* shelf = Part(s, nullptr, "Shelves", boards, Pictures::Solid("Shelf", "lit", Rgb(170, 118, 78)));
    const glm::vec4 yarns[] = {Rgb(230, 80, 100), Rgb(250, 190, 70), Rgb(90, 170, 230), Rgb(120, 200, 120), Rgb(180, 120, 220)};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 7; ++i) {
            // Seven balls, 1.2 apart, run from x -3.6 to 3.6. Each centre is 0.5 above its board's
            // centre, so a ball of radius 0.42 sinks 0.01 into the board's top at 0.09 and does
            // not seem to float. The upper row starts two colours further on, so no ball has the
            // colour of the one below it.
            Part(s, shelf, "Yarn", P::Sphere(0.42f, 16, 10), Pictures::Solid("Yarn", "yarn", yarns[(i + row * 2) % 5]))
                ->transform.SetPosition({-3.6f + 1.2f * i, (row ? 2.8f : 0.6f) + 0.5f, 4.f});
        }
}

// One decoration per table item, as its shop picture shows it: the counter's top in the
// table's wood, a runner of its cloth, and its still life in its colours.
SceneObject* Decoration(Engine::SceneManager& s, SceneObject* parent, int index, glm::vec3 onCounter) {
    using TableSkins::Decoration;
    // The index wraps, so having more table items than skins repeats skins instead of reading past
    // the array.
    const TableSkins::Table& table = TableSkins::kTables[size_t(index) % std::size(TableSkins::kTables)];
    const glm::vec4 deco = ToolSkins::Color(table.deco), green = ToolSkins::Color(TableSkins::kGreen);
    SceneObject* o = s.CreateObject("TableDecoration_" + std::to_string(index), parent);

    // The top over the counter's own and the runner hanging over its front edge, both laid
    // from the counter's middle.
    auto top = std::make_shared<Engine::Mesh>("DecorationTop");
    // Taking onCounter away brings the mesh back to the counter's middle, since this object hangs
    // under the offset holder. The box is 0.04 wider and deeper and 0.02 thicker than the
    // counter's slab with the same centre, so it encloses the slab and their faces never coincide.
    top->Append(*P::RoundedBox({10.04f, 0.37f, 3.04f}, 0.08f, 2), At(-onCounter + glm::vec3(0.f, -0.17f, 0.f)));
    Part(s, o, "Top", top, Pictures::Solid("DecorationTop", "lit", ToolSkins::Color(table.wood)));
    auto runner = std::make_shared<Engine::Mesh>("DecorationCloth");
    // At x 0 the runner lies under the still life. Its z 0.3 cancels the holder's -0.3, so it is
    // centred front to back on the counter; change it together with onCounter in BuildTable.
    runner->Append(*P::Box({2.f, 0.03f, 3.1f}), At({0.f, 0.02f, 0.3f}));
    // The hanging part faces the camera on the -Z side. Its outer face is at z -1.535 from the
    // counter's middle, just clear of the decoration top's front at -1.52.
    runner->Append(*P::Box({2.f, 0.42f, 0.03f}), At({0.f, -0.19f, -1.22f}));
    Part(s, o, "Cloth", runner, Pictures::Solid("DecorationCloth", "lit", ToolSkins::Color(table.cloth)));

    // The still life, in the picture's proportions (its units to world units).
    constexpr float u = 0.34f;
    // Two meshes collect the still life by colour rather than by part, so each decoration needs
    // only two draws for it, whatever its shape.
    auto body = std::make_shared<Engine::Mesh>("Decoration");   // in the decoration's colour
    auto leaves = std::make_shared<Engine::Mesh>("DecorationGreen");
    // Inside this function Decoration names the TableSkins type, since the using declaration hides
    // the function's own name. There is no default case: a kind not listed here leaves both meshes
    // without shapes, though their renderers are still added.
    switch (table.decoration) {
        case Decoration::PottedPlant:
            body->Append(*P::Cylinder(1.f * u, 1.45f * u, 16), At({0.f, 0.72f * u, 0.f}));
            // A unit sphere is first stretched into a leaf, then tilted, then moved. With the
            // scale applied last the leaf would be skewed. The 25 degrees lean this leaf's tip
            // towards -X, and the next leaf mirrors it.
            leaves->Append(*P::Sphere(1.f, 12, 10), glm::rotate(At({-0.75f * u, 2.6f * u, 0.f}), glm::radians(25.f), {0.f, 0.f, 1.f}) *
                                                        glm::scale(glm::mat4(1.f), glm::vec3(0.55f, 1.2f, 0.5f) * u));
            leaves->Append(*P::Sphere(1.f, 12, 10), glm::rotate(At({0.75f * u, 2.6f * u, 0.f}), glm::radians(-25.f), {0.f, 0.f, 1.f}) *
                                                        glm::scale(glm::mat4(1.f), glm::vec3(0.55f, 1.2f, 0.5f) * u));
            leaves->Append(*P::Sphere(1.f, 12, 10), At({0.f, 2.9f * u, 0.f}, glm::vec3(0.5f, 1.4f, 0.5f) * u));
            break;
        case Decoration::VaseOfFlowers:
            body->Append(*P::Sphere(1.f, 16, 12), At({0.f, 1.f * u, 0.f}, glm::vec3(0.9f, 1.1f, 0.9f) * u));
            // Three flowers fan out from one point at height 1.6u, which lies inside the vase (its
            // top is at 2.1u), so the lower ends of the stems stay hidden.
            for (int k = -1; k <= 1; ++k) {
                const glm::vec3 flower{0.9f * k * u, 3.2f * u, 0.f};
                const glm::vec3 from{0.f, 1.6f * u, 0.f};
                const float length = glm::length(flower - from);
                // A cylinder is centred on its origin and stands along Y, so the stem is placed at
                // the midpoint and turned towards its flower. For k = 1 the offset is (0.9u,
                // 1.6u), giving a length of about 1.84u and a turn of about -29 degrees; the minus
                // is needed because a positive turn about Z leans Y towards -X.
                leaves->Append(*P::Cylinder(0.07f * u, length, 6),
                               glm::rotate(At((from + flower) * 0.5f), -std::atan2(flower.x - from.x, flower.y - from.y), {0.f, 0.f, 1.f}));
                body->Append(*P::Sphere(0.5f * u, 10, 8), At(flower, glm::vec3(1.f, 1.f, 0.6f)));
            }
            break;
        case Decoration::Lamp:
            leaves->Append(*P::Cylinder(0.9f * u, 0.25f * u, 16), At({0.f, 0.12f * u, 0.f}));
            // The stand reaches from 0.1u to 1.9u, so its foot is sunk in the base and its top
            // goes 0.3u into the shade, which starts at 1.6u.
            leaves->Append(*P::Cylinder(0.13f * u, 1.8f * u, 8), At({0.f, 1.f * u, 0.f}));
            body->Append(*P::Cylinder(1.15f * u, 1.8f * u, 18), At({0.f, 2.5f * u, 0.f}));
            break;
        case Decoration::Cake:
            body->Append(*P::Cylinder(1.3f * u, 1.5f * u, 18), At({0.f, 0.75f * u, 0.f}));
            // The icing is slightly wider than the cake and straddles its top edge, from 1.3u to
            // 1.7u. The candle stands on it from 1.7u to 2.5u, and the flame overlaps the candle's
            // end.
            leaves->Append(*P::Cylinder(1.35f * u, 0.4f * u, 18), At({0.f, 1.5f * u, 0.f}));
            leaves->Append(*P::Cylinder(0.08f * u, 0.8f * u, 6), At({0.f, 2.1f * u, 0.f}));
            body->Append(*P::Sphere(1.f, 8, 6), At({0.f, 2.7f * u, 0.f}, glm::vec3(0.16f, 0.28f, 0.16f) * u));
            break;
    }
    // The main colour is drawn by the decoration object itself and the green by a child, so
    // switching the object off hides both, along with the top and the cloth.
    o->AddComponent<Engine::MeshRenderer>(body, Pictures::Solid("Decoration", "lit", deco));
    Part(s, o, "Accent", leaves, Pictures::Solid("DecorationAccent", "lit", green));
    return o;
}

void BuildTable(Engine::SceneManager& s, OrderSceneManager& manager) {
    auto top = std::make_shared<Engine::Mesh>("Counter");
    top->Append(*P::RoundedBox({10.f, 0.35f, 3.f}, 0.08f, 2), At({0.f, -0.17f, 0.f}));
    // The block under the slab reaches up to y -0.3, a little above the slab's underside at
    // -0.345, which leaves no gap between them.
    top->Append(*P::Box({9.4f, 6.f, 2.6f}), At({0.f, -3.3f, 0.1f}));
    SceneObject* table = Part(s, nullptr, "Table", top, Pictures::Solid("Counter", "lit", Rgb(176, 120, 82)));
    table->transform.SetPosition({0.f, kTableTop, -2.f});

    SceneObject* decorations = s.CreateObject("TableDecorations", table);
    // The spot for the still life, measured from the counter's middle. Decoration needs the same
    // vector to bring its top back to that middle.
    const glm::vec3 onCounter{2.9f, 0.f, -0.3f};
    decorations->transform.SetLocalPosition(onCounter);
    int tables = 0;
    // Without a director or its item data the count stays 0: no item decorations are made and only
    // the default one stands on the counter.
    if (GameDirector* director = GameDirector::Instance(); director && director->RewardItemMasterData())
        tables = static_cast<int>(director->RewardItemMasterData()->OfType(Item::Types::TABLE).size());
    for (int i = 0; i < tables; ++i) {
        SceneObject* d = Decoration(s, decorations, i, onCounter);
        d->SetActive(false);
        // Entry i belongs to the i-th table item, so the list has to keep the order in which the
        // items are counted.
        manager.tableDecorations.push_back(d);
    }
    // The default: a plain ball of yarn on a saucer.
    SceneObject* plain = Part(s, decorations, "DefaultTableDecoration",
                              MeshParts::Placed("Saucer", P::Cylinder(0.5f, 0.08f, 18), At({0.f, 0.04f, 0.f})),
                              Pictures::Solid("Saucer", "lit", Rgb(245, 245, 240)));
    // The ball's lowest point is at 0.05 and the saucer's top at 0.08, so the ball rests slightly
    // sunk into the saucer.
    Part(s, plain, "Ball", P::Sphere(0.4f, 16, 10), Pictures::Solid("DefaultYarn", "yarn", Rgb(236, 120, 140)))
        ->transform.SetLocalPosition({0.f, 0.45f, 0.f});
    manager.defaultTableDecoration = plain;
}

// Adds a red disc with an exclamation mark to a button, hidden at first. The mark is a child of
// the disc, so the returned object turns both on or off together.
SceneObject* Badge(Engine::SceneManager& s, SceneObject* button) {
    Engine::UiImage* badge = Widgets::Image(s, button, "Badge", {1.f, 1.f}, {-18.f, -18.f}, {64.f, 64.f}, Rgb(236, 60, 70));
    badge->SetTexture(Pictures::Disc(64, {255, 255, 255, 255}));
    Widgets::Label(s, &badge->Object(), "Mark", "!", {0.5f, 0.5f}, {0.f, 2.f}, {64.f, 64.f}, 44.f, Rgb(255, 255, 255));
    badge->Object().SetActive(false);
    return &badge->Object();
}

void BuildHud(Engine::SceneManager& s, SceneObject* canvas, OrderSceneManager& manager) {
    // The zero size is only a starting value, since Stretch follows. The HUD's top-level elements
    // are parented here rather than to the canvas, so they all move with the safe area.
    SceneObject* safe = Widgets::UiObject(s, canvas, "SafeArea", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    safe->GetComponent<Engine::LayoutRect>()->Stretch();
    safe->AddComponent<UI::PinToSafeArea>();

    // Top bar: level on the left, gold and settings on the right.
    SceneObject* levelObject = Widgets::UiObject(s, safe, "LevelLabel", {0.f, 1.f}, {230.f, -90.f}, {400.f, 110.f});
    auto* levelBack = levelObject->AddComponent<Engine::UiImage>();
    // The picture is about a quarter of the 400 by 110 rectangle it fills, so its corner radius of
    // 13 comes out near 52, almost a half-round end. It is white so that the tint below alone sets
    // the colour. The gold pill and the order card use the same scale.
    levelBack->SetTexture(Pictures::RoundedRect(100, 28, 13.f, {255, 255, 255, 255}));
    levelBack->SetColor(Rgb(120, 80, 170, 230));
    // The backing is only decoration, so it is kept out of pointer hits.
    levelBack->SetRaycastTarget(false);
    auto* level = levelObject->AddComponent<CurrentLevelLabel>();
    level->label = Widgets::Label(s, levelObject, "Text", "Level - 1", {0.5f, 0.5f}, {0.f, 2.f}, {400.f, 110.f}, 62.f,
                                  Rgb(255, 255, 255));
    manager.levelLabel = level;

    SceneObject* gold = Widgets::UiObject(s, safe, "GoldBalance", {1.f, 1.f}, {-460.f, -90.f}, {300.f, 110.f});
    auto* goldBack = gold->AddComponent<Engine::UiImage>();
    goldBack->SetTexture(Pictures::RoundedRect(75, 28, 13.f, {255, 255, 255, 255}));
    goldBack->SetColor(Rgb(60, 44, 40, 200));
    goldBack->SetRaycastTarget(false);
    Engine::UiImage* coin = Widgets::Image(s, gold, "Coin", {0.f, 0.5f}, {55.f, 0.f}, {80.f, 80.f}, Rgb(255, 200, 60));
    coin->SetTexture(Pictures::Disc(80, {255, 255, 255, 255}));
    manager.goldBalanceLabel = Widgets::Label(s, gold, "Amount", "0", {0.5f, 0.5f}, {35.f, 2.f}, {200.f, 110.f}, 62.f,
                                              Rgb(255, 230, 120));
    // Wide enough for its word with room round it, as the other pills have.
    manager.settingsButton = Widgets::Button(s, safe, PopupAuthoring::kSettings, "Settings", {1.f, 1.f}, {-160.f, -90.f},
                                             {260.f, 110.f}, Rgb(120, 130, 150), 42.f);

    // The order: the picture of the next rug on a card, on the side away from the customer.
    SceneObject* card = Widgets::UiObject(s, safe, "OrderCard", {0.5f, 1.f}, {250.f, -420.f}, {460.f, 520.f});
    auto* cardBack = card->AddComponent<Engine::UiImage>();
    cardBack->SetTexture(Pictures::RoundedRect(115, 130, 16.f, {255, 255, 255, 255}));
    cardBack->SetColor(Rgb(255, 252, 244));
    cardBack->SetRaycastTarget(false);
    Widgets::Label(s, card, "Caption", "Next order", {0.5f, 1.f}, {0.f, -55.f}, {440.f, 80.f}, 52.f, Rgb(255, 150, 90));
    manager.targetImage = Widgets::Image(s, card, "TargetImage", {0.5f, 0.5f}, {0.f, -35.f}, {380.f, 380.f},
                                         Rgb(255, 255, 255));

    // Bottom: the start button over the three popup buttons.
    manager.startButton = Widgets::Button(s, safe, "StartButton", "Start", {0.5f, 0.f}, {0.f, 430.f}, {640.f, 200.f},
                                          Rgb(255, 132, 84), 96.f);
    manager.startButton->Object().AddComponent<AmbientPulse>();
    struct Small { const char* name; const char* caption; float x; glm::vec4 color; };
    // The row's order matters: the manager's fields below are filled by index, so moving an entry
    // here means moving its assignment too, or a button would be wired to another popup's field.
    const Small small[] = {{PopupAuthoring::kGallery, "Gallery", -330.f, Rgb(90, 160, 230)},
                           {PopupAuthoring::kShop, "Shop", 0.f, Rgb(100, 190, 120)},
                           {PopupAuthoring::kDailyBonus, "Bonus", 330.f, Rgb(240, 180, 60)}};
    Engine::UiButton* buttons[3];
    for (int i = 0; i < 3; ++i)
        buttons[i] = Widgets::Button(s, safe, small[i].name, small[i].caption, {0.5f, 0.f}, {small[i].x, 190.f},
                                     {290.f, 160.f}, small[i].color, 58.f);
    manager.galleryButton = buttons[0];
    manager.shopButton = buttons[1];
    manager.dailyBonusButton = buttons[2];
    // Badges are made last because they hang on finished buttons. Only the gallery and the shop
    // get one.
    manager.galleryBadge = Badge(s, &buttons[0]->Object());
    manager.shopBadge = Badge(s, &buttons[1]->Object());
}

}  // namespace

// Fills the scene in dependency order: the room and pool, then the manager, then the parts that
// register themselves with it.
void BuildOrderScene(Engine::SceneManager& s) {
    auto build = s.Build();
    auto& registry = s.GetRuntime().Service<Engine::RenderRegistry>();
    // The same colour as the room's wall, so a view past the wall's edge shows a matching tone.
    registry.clearColor = Rgb(250, 224, 196);

    BuildRoom(s);
    GeneralPool* pool = MainGameAuthoring::BuildGeneralPool(s);
    // The popups' slot entries join the yarn entries in the same object pool, and this is done
    // before BuildPopups runs.
    PopupAuthoring::AddSlotEntries(*pool->pool);

    s.CreateObject("Music")->AddComponent<SceneMusic>()->setting = "mainBgm";
    SceneObject* managerObject = s.CreateObject("OrderSceneManager");
    auto* manager = managerObject->AddComponent<OrderSceneManager>();

    SceneObject* customer = s.CreateObject("Customer");
    // The model's origin is 1.4 below the counter's top, at y -4, and at z 0.2 it stands behind
    // the slab, whose back edge is at z -0.5. The counter therefore hides the lower part of the
    // body.
    customer->transform.SetPosition({-1.6f, kTableTop - 1.4f, 0.2f});
    customer->transform.SetEulerAngles({0.f, 10.f, 0.f});
    customer->transform.SetLocalScale(glm::vec3(1.15f));
    Customers::Build(s, customer);
    auto* chara = customer->AddComponent<CharacterController>();
    // The trigger names come from Customers, which also builds the model, so the controller and
    // the model share one set of names.
    chara->idleTrigger = Customers::kIdle;
    chara->greetingTrigger = Customers::kGreeting;
    chara->happyTrigger = Customers::kHappy;
    chara->clapTrigger = Customers::kClap;
    manager->charaController = chara;
    BuildTable(s, *manager);

    SceneObject* canvas = Widgets::Canvas(s, "Canvas", 5);
    BuildHud(s, canvas, *manager);
    manager->popupsHolder = PopupAuthoring::BuildPopups(s, canvas);
}

}  // namespace Kesto
