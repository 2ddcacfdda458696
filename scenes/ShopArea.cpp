// The floor plan of a shop area (metres; x to the right, z away from the camera):
//
//   z = 12   back wall ── the eight stock piles stand along it, each behind its shelf column
//   z = 6.5  back row of shelves:   fish    banana   egg     meat
//   z = 1.5  front row of shelves:  water   apple    milk    cereal     (columns x = ±2.5, ±7.5)
//   z = -7.5 staff desk (left) · · · · · · · · · · · · · · · cash counter (right)
//   z = -12  front wall with the door in the middle
//   z = -16  the street: the player starts here, customers arrive and leave here
//
// Aisles between shelf columns are 2.4 m and between rows 4.1 m, wider than two customers
// side by side (0.7 m each). The map exit is a gap in the right wall by the back row, closed
// by the area boundary until seven shelves are bought.
#include "scenes/ShopArea.h"

#include "core/DataManager.h"
#include "core/Products.h"
#include "core/SaveManager.h"
#include "core/SaveNotice.h"
#include "core/ShopLoader.h"
#include "core/Tags.h"
#include "customers/CashCounterManager.h"
#include "customers/CashierPosManager.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "money/CashManager.h"
#include "money/PassiveMoneyManager.h"
#include "orders/TruckManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/NavMeshObstacle.h"
#include "platform/NavMeshSurface.h"
#include "platform/ParticleBurst.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraFollower.h"
#include "player/JoyStickController.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/WalkingSoundManager.h"
#include "progression/GeneralNotificationControl.h"
#include "progression/TutorialManager.h"
#include "scenes/Figure.h"
#include "scenes/Prefabs.h"
#include "scenes/RushData.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenery.h"
#include "scenes/ServicesUi.h"
#include "scenes/StaffScene.h"
#include "scenes/TruckData.h"
#include "scenes/TutorialUi.h"
#include "store/InventoryManager.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"
#include "store/ShelfProductCanvasControl.h"
#include "store/ShelfUnlockManager.h"
#include "store/ShopDoor.h"
#include "store/SpotDisplay.h"

namespace sf {

namespace {

constexpr float kShopHalfWidth = 11;
constexpr float kShopHalfDepth = 12;
constexpr float kWallHeight = 2.4f;
constexpr float kFrontWallHeight = 0.8f;  // low, so the camera sees over it
constexpr float kDoorHalfWidth = 1.6f;

const Vector3 kShelfSize{2.6f, 1.7f, 0.9f};
constexpr float kShelfBackStrip = 0.5f;   // metres kept clear behind a shelf for walkers
constexpr float kShelfFillDepth = 1.65f;  // the fill trigger: from inside the shelf forwards
// Unlock spots alone wear this blue, so a spot reads as a spot wherever it is.
const Color kSpotColor{0.16f, 0.52f, 0.98f, 1};
// Pale boards under dark backs: goods stand out, and an empty shelf shows its bare boards.
const Color kBoardColor{0.95f, 0.93f, 0.88f, 1};
const Vector3 kPileSize{1.8f, 0.7f, 1.2f};

// Where each product's shelf and pile stand, in product order.
struct Place {
    Vector3 shelf;
    float pileX;
};
const Place kPlaces[kProductCount] = {
    {{-2.5f, 0, 1.5f}, -3.6f},  // apple: front row, next to the door, the free first shelf
    {{2.5f, 0, 1.5f}, 1.4f},    // milk
    {{-7.5f, 0, 1.5f}, -8.6f},  // water
    {{7.5f, 0, 1.5f}, 6.4f},    // cereal
    {{-2.5f, 0, 6.5f}, -1.4f},  // banana
    {{2.5f, 0, 6.5f}, 3.6f},    // egg
    {{-7.5f, 0, 6.5f}, -6.4f},  // fish
    {{7.5f, 0, 6.5f}, 8.6f},    // meat
};
constexpr float kPileZ = 10.8f;

std::string Title(ProductType t) {
    std::string n = LookOf(t).name;
    n[0] = static_cast<char>(n[0] - 'a' + 'A');
    return n;
}

struct Built {
    DataManager* data = nullptr;
    SaveManager* save = nullptr;
    PlayerManager* player = nullptr;
    CashCounterManager* counter = nullptr;
    ShelfManager* shelves[kProductCount] = {};
    CustomerSpawner* spawners[2] = {};
    CashManager* wallet = nullptr;
    GeneralNotificationControl* notification = nullptr;
    CameraFollower* follower = nullptr;
    TutorialManager* tutorial = nullptr;
    Canvas* hud = nullptr;
};

void BuildFloor(Scene& s, const AreaDesign& d, GameObject* root) {
    auto floor = [&](const char* name, Vector3 at, Vector3 size, Color c) {
        WalkableFloor(s, root, name, at, size, c);
    };
    // Grass all round, so that the camera never looks past the world's edge (not walkable).
    GameObject* ground = Node(s, root, "Ground", {0, -0.02f, 0});
    auto* grass = ground->AddComponent<Look>();
    grass->shape = MeshShape::Plane;
    grass->size = {120, 0, 120};
    grass->color = {0.4f, 0.56f, 0.32f, 1};  // a darker green than anything the player uses
    grass->castShadow = false;
    floor("ShopFloor", {0, 0, 0}, {2 * kShopHalfWidth, 0, 2 * kShopHalfDepth}, d.floor);
    floor("Street", {0, 0, -16}, {2 * kShopHalfWidth + 6, 0, 8}, {0.7f, 0.7f, 0.7f, 1});
    floor("MapExit", {12.8f, 0, 9.75f}, {3.6f, 0, 3.5f}, d.accent);
}

void BuildWallsAndDoor(Scene& s, const AreaDesign& d, GameObject* root) {
    // Walls: back, left, right (with the map exit gap), front (with the door gap).
    const float t = 0.4f;
    SolidBox(s, root, "BackWall", {0, 0, kShopHalfDepth}, {2 * kShopHalfWidth + t, kWallHeight, t},
             d.walls);
    SolidBox(s, root, "LeftWall", {-kShopHalfWidth, 0, 0}, {t, kWallHeight, 2 * kShopHalfDepth},
             d.walls);
    SolidBox(s, root, "RightWall", {kShopHalfWidth, 0, -2.0f}, {t, kWallHeight, 20}, d.walls);
    SolidBox(s, root, "RightWallBack", {kShopHalfWidth, 0, 11.75f}, {t, kWallHeight, 0.5f},
             d.walls);
    const float frontPiece = kShopHalfWidth - kDoorHalfWidth;
    SolidBox(s, root, "FrontWallLeft", {-(kDoorHalfWidth + frontPiece / 2), 0, -kShopHalfDepth},
             {frontPiece, kFrontWallHeight, t}, d.walls);
    SolidBox(s, root, "FrontWallRight", {kDoorHalfWidth + frontPiece / 2, 0, -kShopHalfDepth},
             {frontPiece, kFrontWallHeight, t}, d.walls);
    // The map exit corridor's sides and end.
    SolidBox(s, root, "ExitSideA", {12.8f, 0, 7.8f}, {3.6f, kWallHeight, t}, d.walls);
    SolidBox(s, root, "ExitSideB", {12.8f, 0, 11.7f}, {3.6f, kWallHeight, t}, d.walls);
    SolidBox(s, root, "ExitEnd", {14.6f, 0, 9.75f}, {t, kWallHeight, 3.5f}, d.walls);

    // The shop door: a solid swing door that walkers may path through. Two glass leaves hang
    // on hinges at the frame and swing inwards.
    GameObject* door = Node(s, root, "Door", {0, 0, -kShopHalfDepth});
    door->tag = Tags::Door;
    auto* panel = door->AddComponent<BoxCollider>();
    panel->size = {2 * kDoorHalfWidth, 2.2f, 0.3f};
    panel->center = {0, 1.1f, 0};
    panel->blocksNavigation = false;
    auto* swing = door->AddComponent<ShopDoor>();
    for (int side = -1; side <= 1; side += 2) {
        GameObject* hinge = Node(s, door, side < 0 ? "LeftHinge" : "RightHinge",
                                 {static_cast<float>(side) * kDoorHalfWidth, 0, 0});
        AddLookPart(*hinge, "Leaf", MeshShape::Box, {kDoorHalfWidth, 2.2f, 0.08f},
                    {0.6f, 0.85f, 0.98f, 0.55f},
                    {-static_cast<float>(side) * kDoorHalfWidth / 2, 1.1f, 0});
        (side < 0 ? swing->leftLeaf : swing->rightLeaf) = hinge;
    }
}

ShelfManager* BuildShelf(Scene& s, const AreaDesign& d, Built& b, ProductType t, GameObject* root) {
    const Place& place = kPlaces[static_cast<size_t>(t)];
    // The root is what the area state and the unlock spot switch on; its first child holds
    // the shelf component and the trigger the player walks into.
    GameObject* shelfRoot = Node(s, root, Title(t) + "Shelf", place.shelf);
    // Reserved while not bought, with a strip behind it, so that the nearest floor to the
    // shelf, where walkers sent to it arrive, is in front: the side the camera sees.
    auto* reserved = shelfRoot->AddComponent<NavMeshObstacle>();
    reserved->size = {kShelfSize.x, kShelfSize.y, kShelfSize.z + 2 * kShelfBackStrip};
    reserved->center = {0, kShelfSize.y / 2, kShelfBackStrip};
    GameObject* holder = Node(s, shelfRoot, "Shelf", Vector3(0.0f));
    holder->layer = Layers::Shelf;
    auto* shelf = holder->AddComponent<ShelfManager>();
    shelf->productType = t;
    shelf->data = b.data;
    // Filled from the front, in sight of the camera, never from behind the shelf.
    BoxCollider* fill = TriggerBox(*holder, {kShelfSize.x + 0.6f, 2.0f, kShelfFillDepth});
    fill->center.z = 0.2f - kShelfFillDepth / 2;
    // Solid to walkers as a whole, but drawn open at the front and the top so its products
    // show to the camera above: a back panel and two sides around the boards.
    Look* body =
        SolidBox(s, holder, "Body", Vector3(0.0f), kShelfSize, d.shelves)->GetComponent<Look>();
    body->size = {kShelfSize.x, kShelfSize.y, 0.12f};
    body->color = Lerp(d.shelves, Color{0.1f, 0.12f, 0.16f, 1}, 0.35f);
    body->offset = {0, kShelfSize.y * 0.5f, kShelfSize.z * 0.5f - 0.06f};
    for (float side : {-1.0f, 1.0f})
        AddLookPart(*holder, "Side", MeshShape::Box, {0.1f, kShelfSize.y, kShelfSize.z}, d.shelves,
                    {side * (kShelfSize.x - 0.1f) * 0.5f, kShelfSize.y * 0.5f, 0});
    // Three boards of four slots, filled bottom board first, left to right.
    for (int board = 0; board < 3; ++board) {
        AddLookPart(*holder, "Board" + std::to_string(board), MeshShape::Box, {2.5f, 0.05f, 0.8f},
                    kBoardColor, {0, 0.42f + 0.5f * static_cast<float>(board), -0.1f});
        for (int i = 0; i < 4; ++i) {
            GameObject* slot = Node(s, holder, "Slot" + std::to_string(board * 4 + i),
                                    {-0.9f + 0.6f * static_cast<float>(i),
                                     0.45f + 0.5f * static_cast<float>(board), -0.25f});
            shelf->allChildren.push_back(&slot->transform);
        }
    }
    shelf->getPos = &Node(s, holder, "CustomerPoint", {0, 0, -1.1f})->transform;
    shelfRoot->SetActive(false);  // the area state switches on the bought ones
    return shelf;
}

GameObject* BuildPile(Scene& s, const AreaDesign& d, ProductType t, GameObject* root) {
    const Place& place = kPlaces[static_cast<size_t>(t)];
    GameObject* pile = Node(s, root, Title(t) + "Inventory", {place.pileX, 0, kPileZ});
    pile->layer = Layers::Pile;
    auto* inv = pile->AddComponent<InventoryManager>();
    inv->productType = t;
    TriggerBox(*pile, {kPileSize.x + 0.6f, 2.0f, kPileSize.z + 2.0f});
    SolidBox(s, pile, "Crate", Vector3(0.0f), kPileSize, {0.62f, 0.46f, 0.3f, 1});
    // Reserved on the floor while the pile waits to be bought, as the shelves are: the floor is
    // baked when the area loads, and walkers must not be sent through a crate that came later.
    auto* reserved = pile->AddComponent<NavMeshObstacle>();
    reserved->size = kPileSize;
    reserved->center = {0, kPileSize.y / 2, 0};
    const ProductLook& look = LookOf(t);
    GameObject* details = Node(s, pile, "Details", {0, kPileSize.y, 0});
    for (int i = 0; i < 6; ++i) {
        GameObject* product = Node(s, details, "Product",
                                   {-0.6f + 0.6f * static_cast<float>(i % 3), 0,
                                    -0.3f + 0.6f * static_cast<float>(i / 3)});
        auto* main = product->AddComponent<Look>();
        main->shape = look.shape;
        main->size = look.size;
        main->offset = {0, look.size.y * 0.5f, 0};
        main->color = look.color;
        AddProductDetails(*product, t);
    }
    inv->DetailObjects = details;
    // The crate's sign: the product's picture on a board facing the camera.
    GameObject* sign = AddLookPart(*pile, "Sign", MeshShape::Box, {0.9f, 0.9f, 0.05f}, {1, 1, 1, 1},
                                   {0, kPileSize.y * 0.5f, -kPileSize.z * 0.5f - 0.04f});
    sign->GetComponent<Look>()->material = look.name;
    sign->GetComponent<Look>()->castShadow = false;
    GameObject* filler = AddLookPart(*pile, "PictureBoard", MeshShape::Box, {1.6f, 1.2f, 0.1f},
                                     look.color, {0, kPileSize.y + 0.6f, 0});
    filler->GetComponent<Look>()->material = look.name;  // drawn with the product's picture
    filler->SetActive(false);
    if (d.pilesUseFiller) inv->ImageFiller = filler;
    inv->CanvasPosition = &Node(s, pile, "CanvasPoint", {0, 2.4f, -1.0f})->transform;
    pile->SetActive(false);
    return pile;
}

ShelfUnlockManager* BuildSpot(Scene& s, const AreaDesign& d, ProductType t, GameObject* root,
                              GameObject* shelf, GameObject* pile) {
    const Place& place = kPlaces[static_cast<size_t>(t)];
    GameObject* spot = Node(s, root, Title(t) + "Unlock", place.shelf + Vector3(0, 0, -0.4f));
    spot->tag = Tags::Unlock;
    auto* unlock = spot->AddComponent<ShelfUnlockManager>();
    // The price is the spot's first child.
    // Large, and at the spot's near edge so that the player standing on it covers it less.
    unlock->priceText =
        WorldText(s, spot, "Price", {0, 0.15f, -0.7f}, "$0", 1.15f, {1, 1, 1, 1}, 3.4f);
    auto* patch = spot->AddComponent<Look>();
    patch->shape = MeshShape::Plane;
    patch->size = {2.4f, 0, 1.8f};
    patch->color = kSpotColor;
    patch->castShadow = false;
    // What the spot opens: the product's picture on the patch.
    GameObject* icon = Node(s, spot, "Icon", {0, 0.004f, 0.4f});
    auto* iconLook = icon->AddComponent<Look>();
    iconLook->shape = MeshShape::Plane;
    iconLook->size = {0.85f, 0, 0.85f};
    iconLook->color = kSpotColor;  // only the picture shows on the patch
    iconLook->material = LookOf(t).name;
    iconLook->castShadow = false;
    TriggerBox(*spot, {2.4f, 1.0f, 1.8f});
    // The border that fills while the player stands on the spot: segments clockwise round
    // the patch's edge from the middle of its far side, as the camera sees it.
    auto* display = spot->AddComponent<SpotDisplay>();
    display->spot = unlock;
    display->patch = patch;
    display->halfSize = {1.2f, 0, 0.9f};
    GameObject* border = Node(s, spot, "Border", Vector3(0.0f));
    constexpr float kInsetX = 1.08f, kInsetZ = 0.78f;  // half sizes of the border's line
    struct Edge {
        Vector2 from, to;
        int segments;
    };
    const Edge edges[] = {{{0, kInsetZ}, {kInsetX, kInsetZ}, 4},
                          {{kInsetX, kInsetZ}, {kInsetX, -kInsetZ}, 6},
                          {{kInsetX, -kInsetZ}, {-kInsetX, -kInsetZ}, 8},
                          {{-kInsetX, -kInsetZ}, {-kInsetX, kInsetZ}, 6},
                          {{-kInsetX, kInsetZ}, {0, kInsetZ}, 4}};
    for (const Edge& e : edges) {
        const Vector2 step = (e.to - e.from) / static_cast<float>(e.segments);
        const bool alongX = std::abs(step.x) > std::abs(step.y);
        const float length = glm::length(step) * 0.82f;
        for (int i = 0; i < e.segments; ++i) {
            const Vector2 at = e.from + step * (static_cast<float>(i) + 0.5f);
            GameObject* part =
                AddLookPart(*border, "Segment", MeshShape::Box,
                            alongX ? Vector3(length, 0.03f, 0.12f) : Vector3(0.12f, 0.03f, length),
                            {1, 1, 1, 1}, {at.x, 0.015f, at.y});
            Look* look = part->GetComponent<Look>();
            look->castShadow = false;
            look->SetEnabled(false);
            display->border.push_back(look);
        }
    }
    unlock->shelf = shelf;
    unlock->inventory = pile;
    unlock->shelfType = ShelfTypeOf(t);
    unlock->SetPrice(d.priceLadder.empty() ? 0 : d.priceLadder.back());
    return unlock;
}

void BuildCounter(Scene& s, const AreaDesign& d, Built& b, GameObject* root) {
    // Customers come from the shelves (larger z) and stand in a crowd on the open floor in
    // front of the desk; the player and the cashier work behind it, towards the front wall.
    GameObject* counterGo = Node(s, root, "CashCounter", {6.5f, 0, -7.5f});
    counterGo->tag = Tags::CashCounter;
    auto* counter = counterGo->AddComponent<CashCounterManager>();
    counter->CashierUnlockPrice = 200;
    auto* zone = TriggerBox(*counterGo, {3.0f, 2.0f, 1.8f});
    zone->center = {0, 1.0f, -1.5f};
    // The counter in the shelves' colour with a pale top, the register on it facing the cashier.
    SolidBox(s, counterGo, "Desk", Vector3(0.0f), {3.4f, 1.0f, 1.2f}, d.shelves);
    AddLookPart(*counterGo, "Top", MeshShape::Box, {3.55f, 0.08f, 1.32f}, {0.9f, 0.9f, 0.88f, 1},
                {0, 1.02f, 0});
    GameObject* reg = AddLookPart(*counterGo, "Register", MeshShape::Box, {0.6f, 0.3f, 0.5f},
                                  {0.2f, 0.2f, 0.25f, 1}, {1.1f, 1.2f, 0});
    AddLookPart(*reg, "Screen", MeshShape::Box, {0.5f, 0.3f, 0.05f}, {0.3f, 0.85f, 0.95f, 1},
                {0, 0.3f, 0.12f})
        ->transform.SetLocalRotation(EulerDegrees(-20, 0, 0));
    // The bills pile from the desk's left end: three side by side, 0.5 m apart, then a layer up.
    counter->firstPose = &Node(s, counterGo, "DeskStack", {-1.2f, 1.05f, 0})->transform;
    FigureStyle cashierLook;
    cashierLook.role = FigureRole::Cashier;
    cashierLook.shirt = {0.2f, 0.45f, 0.42f, 1};
    cashierLook.headwear = {0.98f, 0.85f, 0.2f, 1};
    cashierLook.skin = {0.72f, 0.5f, 0.36f, 1};
    GameObject* cashier = AddFigure(*counterGo, "Cashier", cashierLook);
    cashier->transform.SetLocalPosition({0, 0, -1.4f});
    cashier->transform.SetLocalRotation(EulerDegrees(0, 0, 0));  // faces the customers (+z)
    cashier->SetActive(false);
    counter->cashier = cashier;
    GameObject* marker = Node(s, counterGo, "CashierPos", {0, 0, -1.5f});
    marker->tag = Tags::Cashier;
    TriggerBox(*marker, {1.0f, 2.0f, 1.0f});
    marker->AddComponent<CashierPosManager>()->cashCounter = counter;
    counter->player = b.player;
    b.counter = counter;
    b.data->cashCounterManager = counter;
}

// Movement: the character crosses the 24 m shop in about 3.4 s at 7 m/s; the camera looks
// down at 53° from 15 m up and 11 m behind, so a portrait screen shows the shop's width
// around the character (about 11 m across at the player, the people large enough to tell
// apart on a phone), and lags 0.2 s.
void BuildPlayer(Scene& s, Built& b) {
    GameObject* player = Node(s, nullptr, "Player", {0, 0, -16});  // on the street, facing the door
    player->tag = Tags::Player;
    b.player = player->AddComponent<PlayerManager>();
    b.player->data = b.data;
    b.player->tutorial = b.tutorial;
    b.data->player = b.player;
    // The first carrying capacity, pick-up time and magnet are the staff data's.
    auto* controller = player->AddComponent<PlayerController>();
    controller->MainSpeed = 7;
    controller->rotationOffset = -90;  // screen right runs along +x
    controller->data = b.data;
    player->AddComponent<Rigidbody>();
    auto* body = player->AddComponent<SphereCollider>();
    body->radius = 0.4f;
    body->center = {0, 0.5f, 0};
    body->ignoresTriggers = true;  // the reach below is what meets piles and shelves
    GameObject* reach = Node(s, player, "Reach", Vector3(0.0f));
    b.player->reach = reach->AddComponent<SphereCollider>();
    b.player->reach->isTrigger = true;
    b.player->reach->radius = b.player->currentRadius * b.player->reachScale;
    b.player->reach->center = {0, 0.8f, 0};
    GameObject* figure = Node(s, player, "Figure", Vector3(0.0f));
    auto* anim = figure->AddComponent<Animator>();
    anim->strideFrequency = 0.8f;  // a footstep every 1.25 m
    controller->anim = anim;
    AddFigure(*figure, "Body", PlayerStyle(true));  // the stack rides on the hands
    player->AddComponent<WalkingSoundManager>()->isPlayer = true;
    // The stack is carried in front of the chest.
    b.player->SpawnPos = &Node(s, player, "StackBase", {0, 0.9f, 0.55f})->transform;
}

void BuildCamera(Scene& s, Built& b) {
    const Vector3 offset{0, 15, -11};
    GameObject* cam = Node(s, nullptr, "Main Camera", Vector3(0, 0, -16) + offset);
    cam->tag = Tags::MainCamera;
    cam->transform.SetRotation(EulerDegrees(53.7f, 0, 0));  // looking down at the character
    cam->AddComponent<Camera>()->fieldOfView = 50;          // widens to 60 at start
    auto* follower = b.follower = cam->AddComponent<CameraFollower>();
    follower->target = &b.player->transform();
    follower->offset = offset;
    follower->smoothSpeed = 0.2f;
}

// The screen's interface: the joystick under everything, the money panel above it.
void BuildHud(Scene& s, const AreaDesign& d, Built& b) {
    Canvas* hud = b.hud = ScreenCanvas(s, "HUD");
    BuildJoystick(s, *hud->gameObject);
    // In the top-left corner, where the far end of the floor shows only the back wall's top;
    // at the top centre it covered the back row's piles.
    GameObject* panel = UIImage(s, hud->gameObject, "MoneyPanel", {0.0f, 1.0f}, {122, -50},
                                {224, 76}, {0.1f, 0.12f, 0.16f, 0.75f})
                            ->gameObject;
    UIImage(s, panel, "CashIcon", {0.5f, 0.5f}, {-72, 0}, {56, 38}, {1, 1, 1, 1}, "cash");
    auto* wallet = b.wallet = panel->AddComponent<CashManager>();
    wallet->moneyText =
        UIText(s, panel, "MoneyText", {0.5f, 0.5f}, {28, 0}, {150, 66}, "0", 44, {1, 1, 1, 1});
    wallet->increaseAmount = d.billValue;

    // Below the wallet, out of the joystick's way: shown only while progress is not saved.
    auto* notice =
        UIRect(s, hud->gameObject, "SaveNotice", {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -140}, {600, 44})
            ->gameObject->AddComponent<SaveNotice>();
    Image* noticePanel = UIImage(s, notice->gameObject, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 44},
                                 {0.55f, 0.1f, 0.1f, 0.85f});
    noticePanel->raycastTarget = false;
    notice->panel = noticePanel->gameObject;
    notice->label =
        UIText(s, notice->panel, "Label", {0.5f, 0.5f}, {0, 0}, {580, 40}, "", 24, {1, 1, 1, 1});
    notice->label->raycastTarget = false;
}

// The pick-up progress display: a ring over the pile the player is taking from.
void BuildPickUpDisplay(Scene& s) {
    GameObject* display = Node(s, nullptr, "PickUpDisplay", Vector3(0.0f));
    auto* control = display->AddComponent<ShelfProductCanvasControl>();
    GameObject* canvas = Node(s, display, "Canvas", Vector3(0.0f));
    canvas->transform.SetLocalScale(Vector3(0.01f));
    canvas->AddComponent<RectTransform>()->sizeDelta = {140, 140};
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* ring = UIImage(s, canvas, "FillCircle", {0.5f, 0.5f}, {0, 0}, {140, 140},
                         {0.3f, 0.9f, 0.4f, 1}, "ring");
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    control->FillCircle = ring;
    control->ProductImage =
        UIImage(s, canvas, "ProductImage", {0.5f, 0.5f}, {0, 0}, {80, 80}, {1, 1, 1, 1});
    control->DisplayCanvas = canvas;
    for (ProductType t : kAllProducts) control->productSprites.emplace_back(LookOf(t).name);
}

void BuildNotification(Scene& s, Built& b) {
    GameObject* note = Node(s, nullptr, "Notification", Vector3(0.0f));
    auto* notification = b.notification = note->AddComponent<GeneralNotificationControl>();
    notification->notificationText =
        WorldText(s, note, "Text", Vector3(0.0f), "", 0.6f, {1, 0.95f, 0.35f, 1}, 6.0f);
    note->SetActive(false);
}

void BuildPools(Scene& s, const AreaDesign& d) {
    GameObject* pools =
        Node(s, nullptr, "Pools", {0, -10, 0});  // pooled objects wait below the floor
    auto* items = Node(s, pools, "Items", Vector3(0.0f))->AddComponent<ItemPoolControl>();
    for (ProductType t : kAllProducts) {
        auto* pool = Node(s, items->gameObject, Title(t) + "Pool", Vector3(0.0f))
                         ->AddComponent<SpawnedItemControl>();
        pool->prefab = ItemPrefab(t);
        pool->numberOfItems = d.itemsPerProduct;
        // The search does not wrap round, so over hours of play a product's pool grows a few
        // items (eight in an eight-hour run); spares made now keep that growth free.
        pool->spareItems = d.spareItemsPerProduct;
        items->SpawedItemControls.push_back(pool);
    }
    auto* holder = Node(s, pools, "Objects", Vector3(0.0f))->AddComponent<ObjectPoolerControl>();
    auto make = [&](const char* name) { return Node(s, holder->gameObject, name, Vector3(0.0f)); };
    holder->moneyPooler = make("CustomerMoney")->AddComponent<MoneyPooler>();
    holder->moneyPooler->prefab = BillPrefab(false);
    holder->moneyPoolerTruck = make("TruckMoney")->AddComponent<MoneyPooler>();
    holder->moneyPoolerTruck->prefab = BillPrefab(true);
    holder->moneyPoolerTruck->numberOfItems = 48;  // the largest order (28 pieces) pays 43
    holder->customerPooler = make("Customers")->AddComponent<CustomerPooler>();
    holder->customerPooler->prefab = CustomerPrefab();
    // A full shop holds about 30 customers at once; the pool search does not wrap round, so
    // it needs room beyond that to find a free one without growing.
    holder->customerPooler->numberOfItems = 48;
    holder->displayMoneyPooler = make("FloatingAmounts")->AddComponent<DisplayMoneyPooler>();
    holder->displayMoneyPooler->prefab = FloatingAmountPrefab();
}

// The save manager comes first: on a first entry its reset writes the keys before the area
// state reads them.
void BuildManagers(Scene& s, const AreaDesign& d, Built& b) {
    GameObject* managers = Node(s, nullptr, "AreaManagers", Vector3(0.0f));
    b.save = Node(s, managers, "SaveManager", Vector3(0.0f))->AddComponent<SaveManager>();
    // Before the area state, which reads the tutorial step the tutorial checks at creation.
    auto* tutorial = b.tutorial =
        Node(s, managers, "Tutorial", Vector3(0.0f))->AddComponent<TutorialManager>();
    b.data = Node(s, managers, "DataManager", Vector3(0.0f))->AddComponent<DataManager>();
    b.save->data = b.data;
    DataManager& data = *b.data;
    data.areaNumber = d.areaNumber;
    data.unlockPrice = d.priceLadder;
    tutorial->MapNavigator = AddLookPart(*tutorial->gameObject, "MapNavigator", MeshShape::Cone,
                                         {0.6f, 0.9f, 0.6f}, d.accent, {12.8f, 2.5f, 9.75f});
    AddLookPart(*tutorial->MapNavigator, "Arrow", MeshShape::Cone, {0.4f, 0.6f, 0.4f}, d.accent);
    Node(s, tutorial->MapNavigator, "CameraTarget", Vector3(0.0f));
    tutorial->MapNavigator->SetActive(false);
}

void BuildShelvesAndPiles(Scene& s, const AreaDesign& d, Built& b) {
    GameObject* shelves = Node(s, nullptr, "Shelves", Vector3(0.0f));
    GameObject* piles = Node(s, nullptr, "Inventories", Vector3(0.0f));
    for (ProductType t : kAllProducts) {
        ShelfManager* shelf = b.shelves[ProductIndex(t)] = BuildShelf(s, d, b, t, shelves);
        GameObject* pile = BuildPile(s, d, t, piles);
        DataManager::ShelfObjects.Set(*b.data, t, shelf->transform().Parent()->gameObject);
        DataManager::InventoryObjects.Set(*b.data, t, pile);
        DataManager::ShelfLists.Set(*b.data, t, shelf);
    }
}

void BuildSpots(Scene& s, const AreaDesign& d, Built& b) {
    DataManager& data = *b.data;
    GameObject* spots = Node(s, nullptr, "UnlockSpots", Vector3(0.0f));
    for (size_t r = 0; r < std::size(kRevealOrder); ++r) {
        const ProductType t = kRevealOrder[r];
        ShelfUnlockManager* spot =
            BuildSpot(s, d, t, spots, data.ShelfObject(t), data.InventoryObject(t));
        data.unlockers.push_back(spot);
        if (r >= kBackRowOpensAfter) spot->gameObject->SetActive(false);
        DataManager::UnlockSpots.Set(data, t, spot->gameObject);
    }
}

void BuildStaffDesk(Scene& s, const AreaDesign& d, Built& b) {
    GameObject* desk =
        SolidBox(s, nullptr, "StaffDesk", {-6.5f, 0, -7.5f}, {2.6f, 1.0f, 1.2f}, d.accent);
    desk->tag = Tags::Staff;
    desk->AddComponent<NavMeshObstacle>()->size = {2.6f, 1.0f, 1.2f};
    desk->GetComponent<NavMeshObstacle>()->center = {0, 0.5f, 0};
    // In the first shop the desk appears once the tutorial reaches hiring.
    if (d.areaNumber == 1) desk->transform.SetLocalScale(Vector3(0.0f));
    b.data->staffDesk = desk;
    b.tutorial->staff = desk;  // grown in at the tutorial's hiring step
}

void BuildBoundary(Scene& s, const AreaDesign& d, Built& b) {
    if (!d.hasBoundary) return;
    GameObject* boundary = SolidBox(s, nullptr, "AreaBoundary", {kShopHalfWidth, 0, 9.75f},
                                    {0.5f, kWallHeight, 3.5f}, {0.95f, 0.3f, 0.25f, 1});
    boundary->tag = Tags::AreaBoundary;
    // The walkable floor is baked once, when the area loads; the boundary goes later, so it
    // must not cut the way to the map exit out of the floor (nobody else walks there).
    boundary->GetComponent<BoxCollider>()->blocksNavigation = false;
    b.data->areaBoundary = boundary;
}

// The street: two customer spawners, one on each side, and the first customers' places.
void BuildStreet(Scene& s, const AreaDesign& d, Built& b) {
    GameObject* street = Node(s, nullptr, "Street", Vector3(0.0f));
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        auto* spawner =
            Node(s, street, "CustomerSpawner" + std::to_string(i + 1), {9 * side, 0, -17})
                ->AddComponent<CustomerSpawner>();
        spawner->exit =
            &Node(s, street, "Exit" + std::to_string(i + 1), {12 * side, 0, -18.5f})->transform;
        spawner->cashCounterManager = b.counter;
        spawner->demand = d.customerDemand;
        for (ProductType t : kAllProducts) {
            // Each product's demand picture is the product's own picture.
            CustomerSpawner::Pictures.Set(*spawner, t, LookOf(t).name);
            CustomerSpawner::Shelves.Set(*spawner, t, b.shelves[ProductIndex(t)]);
        }
        b.spawners[i] = spawner;
    }
    b.data->c1 = b.save->c1 = b.spawners[0];
    b.data->c2 = b.save->c2 = b.spawners[1];

    auto* initial =
        Node(s, street, "InitialCustomers", Vector3(0.0f))->AddComponent<InitialCustomerManager>();
    for (int i = 0; i < kProductCount; ++i)
        initial->InitialCustomerTransforms.push_back(
            &Node(s, initial->gameObject, "Point" + std::to_string(i),
                  kPlaces[i].shelf + Vector3(0.6f, 0, -2.2f))
                 ->transform);
    initial->exit = &Node(s, street, "InitialExit", {0, 0, -18.5f})->transform;
    initial->demand = d.customerDemand;
    for (ProductType t : kAllProducts) initial->demandPictures.emplace_back(LookOf(t).name);
    initial->cashCounterManager = b.counter;
    b.data->initialCustomerManager = initial;
}

// The assistants, the hire sign, the staff panel and the player's upgrades, with their level
// data (scenes/StaffScene.cpp, scenes/StaffData.cpp).
void BuildStaffParts(Scene& s, const AreaDesign& d, Built& b) {
    StaffWiring w;
    w.data = b.data;
    w.player = b.player;
    w.counter = b.counter;
    w.wallet = b.wallet;
    w.desk = b.data->staffDesk;
    for (ProductType t : kAllProducts) {
        w.shelves[ProductIndex(t)] = b.shelves[ProductIndex(t)];
        w.piles[ProductIndex(t)] = b.data->InventoryObject(t);
    }
    BuildStaff(s, d, w);
}

void WirePlayer(Built& b) {
    PlayerManager& player = *b.player;
    for (ProductType t : kAllProducts)
        PlayerManager::Shelves.Set(player, t, b.shelves[ProductIndex(t)]);
    player.moneyText = b.wallet->moneyText;
    player.generalNotification = b.notification;
    auto* controller = player.GetComponent<PlayerController>();
    controller->generalNotification = b.notification;
    b.tutorial->playerController = controller;
}

// One confetti effect serves every spot, moved to the spot bought.
void WireSpots(Scene& s, Built& b) {
    // Cards big enough to read from the camera's height.
    auto* burst = AddConfetti(s, nullptr, Vector3(0.0f), 120, 0.28f, 8, {0, 0.3f, 0});
    burst->playOnEnable = true;  // the spot switches it off and on where the shelf opens
    GameObject* confetti = burst->gameObject;
    confetti->SetActive(false);
    for (ShelfUnlockManager* spot : b.data->unlockers) {
        spot->data = b.data;
        spot->player = b.player;
        spot->cam = b.follower;
        spot->confetti = confetti;
    }
}

// The map exit: the far end of the corridor past the boundary leads out to the map, so the
// player walks the corridor's length (and sees where it goes) before the scene changes.
void BuildMapExit(Scene& s, GameObject* root) {
    GameObject* exit = Node(s, root, "MapExitDoor", {13.6f, 0, 9.75f});
    TriggerBox(*exit, {1.6f, 2.0f, 3.2f});
    exit->AddComponent<ShopLoader>()->loadMap = true;
}

// The shops the player is not in pay their earnings here every second.
void BuildPassiveIncome(Scene& s) {
    Node(s, nullptr, "PassiveMoney", Vector3(0.0f))->AddComponent<PassiveMoneyManager>();
}

}  // namespace

// The order of the steps is the order of the scene's objects, which fixes the order in which
// they wake and update.
void BuildShopArea(Scene& s, const AreaDesign& d) {
    Built b;
    BuildManagers(s, d, b);
    BuildPlayer(s, b);
    BuildCamera(s, b);
    GameObject* floor = Node(s, nullptr, "Floor", Vector3(0.0f));
    BuildFloor(s, d, floor);
    BuildWallsAndDoor(s, d, floor);
    BuildScenery(s, floor);
    BuildMapExit(s, floor);
    BuildShelvesAndPiles(s, d, b);
    BuildSpots(s, d, b);
    BuildCounter(s, d, b, Node(s, nullptr, "Checkout", Vector3(0.0f)));
    BuildStaffDesk(s, d, b);
    BuildBoundary(s, d, b);
    BuildStreet(s, d, b);
    BuildHud(s, d, b);
    BuildTruck(s, d, {b.data, b.tutorial, b.shelves, &b.player->transform(), b.hud});
    BuildPickUpDisplay(s);
    BuildNotification(s, b);
    WirePlayer(b);
    BuildStaffParts(s, d, b);
    BuildRush(s, d, *b.data, *b.hud);  // after the assistants, whose reach a rush widens
    WireSpots(s, b);
    BuildTutorialUi(s, *b.tutorial, *b.data, *b.follower);
    BuildPools(s, d);
    BuildSettingsPanel(s);
    BuildPassiveIncome(s);
}

}  // namespace sf
