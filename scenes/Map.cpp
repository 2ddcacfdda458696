// The world map (build index 4): the three shops stand side by side along one street.
//
//   z = 12    the buildings' middles: Groccery x = -20 · Fashion x = 0 · Electronic x = 20
//   z = 8     their fronts, each with its door in the middle; hedges fill the gaps between
//   z = 4.5   a closed shop's price patch in front of its door (the buying volume)
//   z = 1     where the player comes back out of each shop
//   z = -4    the street's near kerb; x = ±32 its ends (the pedestrians come in at the left)
//
// The street is 8 m and the pavement 4 m deep, so the door of one shop is 20 m (about 3 s at
// the player's 7 m/s) from the next: a player sees two buildings at once on a portrait
// screen and walks to the third. The camera looks down as in the shops, so the map plays as
// a shop does.
//
// Prices. The map is reached only through the boundary that opens once a shop's seven
// shelves are bought. Area 1's shelf ladder comes to $3,530 and its staff list to $6,900; a
// full first shop brings about $900 a minute with its cashier and assistants. Shop 2 at
// $2,500 is a few minutes of a full first shop: it comes after a good session there, once
// the shelves (and, for a player who hires, the staff) are paid for. Area 2's ladders come
// to $7,200 and $11,600 and it earns about twice as much, plus shop 1's passive income ($12
// a second with its cashier and eight assistants), so shop 3 asks for a longer stay in shop
// 2 than the first shop took. At $15,000 the bot, which hires everyone, fills truck orders
// and takes every rush, stayed only 18 min in shop 2 against 28 in shop 1; at $35,000 it
// opens shop 2 at 27:41 and shop 3 at 52:19 of a fresh game, 25 min later, about ten of them
// saving with shop 2 bought out while its trucks, rushes and upgrades still pay off
// (bench/results/map.md). The buildings take what they show (Price equals UnlockPrice).
#include <memory>

#include "core/ShopLoader.h"
#include "core/Tags.h"
#include "map/MapBuildingControl.h"
#include "map/MapControl.h"
#include "map/MapCustomerController.h"
#include "map/MapCustomerSpawner.h"
#include "map/PlayerMapManager.h"
#include "money/CashManager.h"
#include "money/PassiveMoneyManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"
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
#include "player/WalkingSoundManager.h"
#include "progression/GeneralNotificationControl.h"
#include "scenes/Figure.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenery.h"
#include "scenes/Scenes.h"

namespace sf {

namespace {

constexpr float kBuildingZ = 12;
const Vector3 kBuildingSize{12, 4.5f, 8};
constexpr float kStreetHalfLength = 32;
constexpr float kSpawnZ = 1;
constexpr float kPatchZ = 4.5f;

struct Shop {
    int area;
    const char* name;  // the object's name, as the map's code knows it
    const char* sign;  // what the building says
    float x;
    int price;   // Price and UnlockPrice: see the opening comment
    Color open;  // the building's look once open
};
const Shop kShops[3] = {
    {1, "Groccery", "GROCERY", -20, 0, {0.35f, 0.8f, 0.45f, 1}},
    {2, "Fashion", "FASHION", 0, 2500, {0.95f, 0.75f, 0.25f, 1}},
    {3, "Electronic", "ELECTRONICS", 20, 35000, {0.55f, 0.45f, 0.9f, 1}},
};
const Color kClosed{0.62f, 0.62f, 0.66f, 1};

struct Built {
    GameObject* player = nullptr;
    PlayerController* controller = nullptr;
    MapBuildingControl* buildings[3] = {};
};

void BuildGround(Scene& s) {
    GameObject* root = Node(s, nullptr, "Ground", Vector3(0.0f));
    GameObject* grass = Node(s, root, "Grass", {0, -0.02f, 0});
    auto* look = grass->AddComponent<Look>();
    look->shape = MeshShape::Plane;
    look->size = {140, 0, 120};
    look->color = {0.55f, 0.72f, 0.45f, 1};
    look->castShadow = false;
    WalkableFloor(s, root, "Street", {0, 0, 0}, {2 * kStreetHalfLength, 0, 8},
                  {0.42f, 0.43f, 0.47f, 1});
    WalkableFloor(s, root, "Pavement", {0, 0, 6}, {2 * kStreetHalfLength, 0, 4},
                  {0.8f, 0.78f, 0.74f, 1});
    // Lane marks, so the street reads as one from above.
    for (int i = -7; i <= 7; ++i)
        AddLookPart(*root, "LaneMark", MeshShape::Box, {2.2f, 0.02f, 0.25f},
                    {0.96f, 0.96f, 0.9f, 1}, {static_cast<float>(i) * 4.4f, 0.01f, 0});
    // Kerbs and hedges keep the player on the street: a low kerb at the near side, hedges
    // between the buildings and at the ends.
    SolidBox(s, root, "Kerb", {0, 0, -4.2f}, {2 * kStreetHalfLength, 0.3f, 0.4f},
             {0.7f, 0.7f, 0.72f, 1});
    const Color hedge{0.3f, 0.55f, 0.3f, 1};
    for (float x : {-10.0f, 10.0f})
        SolidBox(s, root, "Hedge", {x, 0, 8.2f}, {8, 1.2f, 0.6f}, hedge);
    for (float x : {-29.0f, 29.0f})
        SolidBox(s, root, "Hedge", {x, 0, 8.2f}, {6, 1.2f, 0.6f}, hedge);
    for (float side : {-1.0f, 1.0f})
        SolidBox(s, root, "StreetEnd", {side * (kStreetHalfLength + 0.3f), 0, 2}, {0.6f, 1.2f, 13},
                 hedge);
    // Looks only: a verge of trees and parked cars below the kerb, trees behind the hedges,
    // so the grass the camera sees over the street is not one empty plane.
    GameObject* scenery = Node(s, root, "Scenery", Vector3(0.0f));
    const Color cars[] = {
        {0.85f, 0.85f, 0.88f, 1}, {0.2f, 0.3f, 0.55f, 1}, {0.62f, 0.16f, 0.14f, 1}};
    for (int i = 0; i < 8; ++i) {
        const float x = -28.0f + 8.0f * static_cast<float>(i);
        Tree(s, scenery, {x, 0, -7.0f}, i % 2 ? 0.9f : 1.1f);
        if (i % 3 == 1) Car(s, scenery, {x + 4.0f, 0, -7.5f}, cars[i % 3]);
    }
    for (float x : {-10.0f, 10.0f, -29.0f, 29.0f}) Tree(s, scenery, {x, 0, 11.0f}, 1.2f);
}

MapBuildingControl* BuildBuilding(Scene& s, const Shop& shop, GameObject* root) {
    GameObject* go = Node(s, root, shop.name, {shop.x, 0, kBuildingZ});
    auto* b = go->AddComponent<MapBuildingControl>();
    b->AreaIndex = shop.area;
    b->Price = b->UnlockPrice = shop.price;
    b->mat = shop.open;
    GameObject* body = SolidBox(s, go, "Body", Vector3(0.0f), kBuildingSize, kClosed);
    b->mesh = body->GetComponent<Look>();
    const float front = -kBuildingSize.z / 2;
    AddLookPart(*go, "Roof", MeshShape::Box, {kBuildingSize.x + 0.6f, 0.4f, kBuildingSize.z + 0.6f},
                {0.35f, 0.3f, 0.3f, 1}, {0, kBuildingSize.y + 0.2f, 0});
    AddLookPart(*go, "DoorLook", MeshShape::Box, {3, 2.6f, 0.1f}, {0.6f, 0.85f, 0.98f, 0.8f},
                {0, 1.3f, front - 0.05f});
    WorldText(s, go, "Sign", {0, 3.4f, front - 0.2f}, shop.sign, 1.1f, {1, 1, 1, 1}, 10);

    // The door: an open shop loads behind it half a second after the player walks in.
    GameObject* door = Node(s, go, "Door", {0, 0, front - 0.6f});
    TriggerBox(*door, {3, 2, 1.2f});
    door->AddComponent<ShopLoader>()->mapBuildingControl = b;

    // The price patch and its buying volume, in front of the door of a shop still closed.
    GameObject* display = Node(s, go, "PriceDisplay", {0, 0, kPatchZ - kBuildingZ});
    display->tag = Tags::Unlock;
    TriggerBox(*display, {3, 2, 3});
    AddLookPart(*display, "Patch", MeshShape::Box, {3, 0.04f, 3}, {0.98f, 0.8f, 0.3f, 0.9f},
                {0, 0.02f, 0});
    b->UnlockPriceText =
        WorldText(s, display, "PriceText", {0, 0.3f, -2.2f}, "", 1.0f, {1, 1, 1, 1}, 4);
    b->areaUnlockPriceDisplay = display;

    // Shown while the shop is open: a burst of sparks over the door and an "OPEN" sign.
    GameObject* particle = Node(s, go, "OpenEffect", {0, 3.2f, front - 0.3f});
    auto* sparks = particle->AddComponent<ParticleBurst>();
    sparks->playOnEnable = true;
    sparks->count = 40;
    sparks->speed = 4;
    sparks->colors = {shop.open, {1, 1, 1, 1}};
    WorldText(s, particle, "OpenSign", {0, -0.9f, 0}, "OPEN", 0.6f, {0.2f, 0.95f, 0.4f, 1}, 3);
    b->areaParticle = particle;

    // What the shop earns while the player is elsewhere, high enough to clear the roof.
    b->EarningText = WorldText(s, go, "Earnings", {0, kBuildingSize.y + 1.2f, front}, "", 1.2f,
                               {0.98f, 0.85f, 0.3f, 1}, 6);
    b->EarningCanvas = b->EarningText->gameObject;

    b->SpawnPosition = &Node(s, go, "SpawnPosition", {0, 0, kSpawnZ - kBuildingZ})->transform;
    return b;
}

// The player as in the shops (same speed, same body), without a stack: on the map it only
// walks, buys shops and goes through doors. Its body meets the volumes itself.
void BuildPlayer(Scene& s, Built& b) {
    GameObject* player = Node(s, nullptr, "Player", {kShops[0].x, 0, kSpawnZ});
    player->tag = Tags::Player;
    auto* controller = b.controller = player->AddComponent<PlayerController>();
    controller->MainSpeed = 7;
    controller->rotationOffset = -90;
    player->AddComponent<Rigidbody>();
    auto* body = player->AddComponent<SphereCollider>();
    body->radius = 0.4f;
    body->center = {0, 0.5f, 0};
    GameObject* figure = Node(s, player, "Figure", Vector3(0.0f));
    auto* anim = figure->AddComponent<Animator>();
    anim->strideFrequency = 0.8f;
    controller->anim = anim;
    AddFigure(*figure, "Body", PlayerStyle(false));
    player->AddComponent<WalkingSoundManager>()->isPlayer = true;
    auto* manager = player->AddComponent<PlayerMapManager>();
    manager->playerController = controller;
    b.player = player;
}

GeneralNotificationControl* BuildNotification(Scene& s, const char* name) {
    GameObject* note = Node(s, nullptr, name, Vector3(0.0f));
    auto* n = note->AddComponent<GeneralNotificationControl>();
    n->notificationText =
        WorldText(s, note, "Text", Vector3(0.0f), "", 0.6f, {1, 0.95f, 0.35f, 1}, 6.0f);
    note->SetActive(false);
    return n;
}

void BuildCamera(Scene& s, Built& b) {
    // The shops' angle (53.6° down) from a little farther back: a building and the street in
    // front of it fit a portrait screen together.
    const Vector3 offset{0, 24, -17.7f};
    GameObject* cam = Node(s, nullptr, "Main Camera", b.player->transform.Position() + offset);
    cam->tag = Tags::MainCamera;
    cam->transform.SetRotation(EulerDegrees(53.6f, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = 50;
    auto* follower = cam->AddComponent<CameraFollower>();
    follower->target = &b.player->transform;
    follower->offset = offset;
    follower->smoothSpeed = 0.2f;
}

void BuildHud(Scene& s) {
    Canvas* hud = ScreenCanvas(s, "HUD");
    BuildJoystick(s, *hud->gameObject);
    GameObject* panel = UIImage(s, hud->gameObject, "MoneyPanel", {0.5f, 1.0f}, {0, -70}, {260, 84},
                                {0.1f, 0.12f, 0.16f, 0.75f})
                            ->gameObject;
    UIImage(s, panel, "CashIcon", {0.5f, 0.5f}, {-85, 0}, {64, 44}, {1, 1, 1, 1}, "cash");
    auto* wallet = panel->AddComponent<CashManager>();
    wallet->moneyText =
        UIText(s, panel, "MoneyText", {0.5f, 0.5f}, {30, 0}, {170, 70}, "0", 44, {1, 1, 1, 1});
}

Prefab PedestrianPrefab() {
    auto copies = std::make_shared<uint32_t>(0);  // each copy its own pair of looks
    return {"Pedestrian", [copies](GameObject& root) {
                auto* walker = root.AddComponent<MapCustomerController>();
                auto* agent = root.AddComponent<NavMeshAgent>();
                agent->speed = 3.5f;
                agent->radius = 0.35f;
                walker->agent = agent;
                // Two looks from the customers' palette; each pedestrian wears one.
                const uint32_t copy = (*copies)++;
                for (const bool female : {false, true}) {
                    GameObject* body = AddFigure(root, female ? "LookB" : "LookA",
                                                 CustomerStyle(copy * 2 + 101, female));
                    body->AddComponent<Animator>()->SetFloat("speed", 0);
                }
            }};
}

// One pedestrian every 1.2 s at 3.5 m/s: the shops are 7 to 14 s' walk from where they
// come in, so with all three open about eight are on the street at a time, three or four
// with only the first. The pool has room for four times that, so a busy street never makes
// one during play.
void BuildPedestrians(Scene& s, Built& b) {
    auto* spawner = Node(s, nullptr, "Pedestrians", {-kStreetHalfLength + 1.5f, 0, -1.5f})
                        ->AddComponent<MapCustomerSpawner>();
    spawner->Groccery = b.buildings[0];
    spawner->Fashion = b.buildings[1];
    spawner->Electronic = b.buildings[2];
    spawner->spawnTime = 1.2f;
    spawner->people = PedestrianPrefab();
    spawner->poolSize = 32;
}

void BuildConfetti(Scene& s, PlayerMapManager& manager) {
    auto* burst = AddConfetti(s, nullptr, Vector3(0.0f), 160, 0.3f, 9, {0, 0.3f, 0});
    manager.confetti = burst;
}

}  // namespace

int MapShopPrice(int area) {
    for (const Shop& shop : kShops)
        if (shop.area == area) return shop.price;
    return 0;
}

// The map control comes first so that it places the player before anything reads its place.
void BuildMap(Scene& s) {
    Built b;
    auto* map = Node(s, nullptr, "Map", Vector3(0.0f))->AddComponent<MapControl>();
    BuildGround(s);
    GameObject* shops = Node(s, nullptr, "Shops", Vector3(0.0f));
    for (int i = 0; i < 3; ++i) {
        b.buildings[i] = BuildBuilding(s, kShops[i], shops);
        map->mapBuildings.push_back(b.buildings[i]);
    }
    BuildPlayer(s, b);
    map->Player = b.player;
    BuildCamera(s, b);
    BuildHud(s);
    auto* manager = b.player->GetComponent<PlayerMapManager>();
    manager->generalNotification = BuildNotification(s, "Notification");
    b.controller->generalNotification = BuildNotification(s, "PlayerNotification");
    BuildConfetti(s, *manager);
    BuildPedestrians(s, b);
    Node(s, nullptr, "PassiveMoney", Vector3(0.0f))->AddComponent<PassiveMoneyManager>();
}

}  // namespace sf
