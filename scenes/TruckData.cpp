// The delivery truck. It drives along the far side of the street (z = -19), in front of the
// shop's door, from off the left edge of the world to off the right one (the other way in the
// second shop, whose truck is turned round). The two holds stand either side of the door, so
// the walk from the back wall's piles is about 30 m whichever half is ordered, and neither
// stops in the customers' lane to the spawners (x = ±9).
//
// Model (metres, local x forward): a cab in front, a box behind it with the order display
// above, a striped drum at the back (the "belt", turned at arrival and departure), four
// wheels that turn by the distance driven. The truck is not solid: walkers pass it, as it
// stands where the floor was baked without it.
#include "scenes/TruckData.h"

#include <string>

#include "core/DataManager.h"
#include "orders/TruckItemDisplayControl.h"
#include "orders/TruckManager.h"
#include "orders/TruckPointer.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopArea.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {

constexpr float kStreetZ = -19;
constexpr float kOffWorld = 42;  // beyond the grass's edge seen from the shop (60 m wide)
// Close enough to the door that a player standing outside it sees the whole truck.
const Vector3 kHoldUpper{-3.2f, 0, kStreetZ};  // left of the door
const Vector3 kHoldLower{3.2f, 0, kStreetZ};   // right of the door

void BuildModel(Scene& s, const AreaDesign& d, TruckManager& truck) {
    GameObject& root = *truck.gameObject;
    const Color cab{0.9f, 0.3f, 0.25f, 1}, box{0.97f, 0.97f, 0.95f, 1};
    const Color tyre{0.12f, 0.12f, 0.14f, 1}, glass{0.35f, 0.55f, 0.75f, 1};
    AddLookPart(root, "Cab", MeshShape::RoundedBox, {1.8f, 1.9f, 2.2f}, cab, {2.3f, 1.45f, 0});
    AddLookPart(root, "Windscreen", MeshShape::Box, {0.08f, 0.8f, 1.9f}, glass, {3.2f, 1.85f, 0});
    AddLookPart(root, "Box", MeshShape::Box, {3.8f, 2.5f, 2.3f}, box, {-0.6f, 1.75f, 0});
    // The shop's colour along the box's sides, so each shop's truck is its own.
    for (float side : {-1.0f, 1.0f})
        AddLookPart(root, "Stripe", MeshShape::Box, {3.8f, 0.35f, 0.04f}, d.accent,
                    {-0.6f, 1.4f, side * 1.17f});
    AddLookPart(root, "Chassis", MeshShape::Box, {5.6f, 0.35f, 2.0f}, {0.3f, 0.3f, 0.32f, 1},
                {0.2f, 0.55f, 0});

    // The belt: a drum across the back with a stripe, so that its turn shows.
    GameObject* belt = Node(s, &root, "Belt", {-2.65f, 1.0f, 0});
    AddLookPart(*belt, "Drum", MeshShape::Cylinder, {0.5f, 2.0f, 0.5f}, {0.95f, 0.75f, 0.2f, 1})
        ->transform.SetLocalRotation(EulerDegrees(90, 0, 0));
    AddLookPart(*belt, "Mark", MeshShape::Box, {0.52f, 0.12f, 2.02f}, {0.2f, 0.2f, 0.2f, 1});
    truck.belt = belt;

    for (int i = 0; i < 4; ++i) {
        const float x = i < 2 ? 1.9f : -1.6f, z = i % 2 == 0 ? -1.1f : 1.1f;
        GameObject* hub = Node(s, &root, "Wheel" + std::to_string(i), {x, truck.wheelRadius, z});
        AddLookPart(*hub, "Tyre", MeshShape::Cylinder,
                    {2 * truck.wheelRadius, 0.35f, 2 * truck.wheelRadius}, tyre)
            ->transform.SetLocalRotation(EulerDegrees(90, 0, 0));
        AddLookPart(*hub, "Spoke", MeshShape::Box, {0.7f, 0.12f, 0.37f}, {0.75f, 0.75f, 0.78f, 1});
        truck.wheels.push_back(hub);
    }

    // The driver, who waves on arrival and sits down to leave.
    GameObject* driver = AddLookPart(root, "Driver", MeshShape::Capsule, {0.5f, 0.9f, 0.5f},
                                     {0.95f, 0.75f, 0.55f, 1}, {2.3f, 1.9f, 0.3f});
    truck.anim = driver->AddComponent<Animator>();

    // Loading: items go in at the back door and stack up inside the box, three rows of ten.
    truck.productStart = &Node(s, &root, "ProductStart", {-3.2f, 1.4f, 0})->transform;
    truck.productEnd = &Node(s, &root, "ProductEnd", {-2.2f, 1.4f, 0})->transform;
    for (int k = 0; k < 30; ++k)
        truck.allChildren.push_back(&Node(s, &root, "Slot" + std::to_string(k),
                                          {-2.1f + 0.4f * static_cast<float>(k % 10),
                                           0.8f + 0.3f * static_cast<float>(k / 20),
                                           -0.6f + 0.6f * static_cast<float>((k / 10) % 2)})
                                         ->transform);

    // The volume the player walks into: the truck's whole side and a step beyond it.
    GameObject* zone = Node(s, &root, "LoadZone", Vector3(0.0f));
    zone->tag = "truck";
    TriggerBox(*zone, {6.2f, 2.0f, 4.4f});
}

// The order display: four slots in a row on a board above the box, a picture over each count.
void BuildDisplay(Scene& s, TruckManager& truck) {
    // Over the front of the box, nearer the door than the truck's middle: from outside the
    // door the whole board is on screen.
    GameObject* board = Node(s, truck.gameObject, "OrderCanvas", {0.9f, 4.4f, 0});
    board->transform.SetLocalScale(Vector3(0.011f));  // 460 × 180 units: 5 × 2 m
    board->AddComponent<RectTransform>()->sizeDelta = {460, 180};
    board->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    UIImage(s, board, "Backing", {0.5f, 0.5f}, {0, 0}, {460, 180}, {0.1f, 0.12f, 0.16f, 0.8f})
        ->raycastTarget = false;
    truck.canvas = board;
    for (int i = 0; i < 4; ++i) {
        RectTransform* slotRect =
            UIRect(s, board, "Slot" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                   {-210.0f + 140.0f * static_cast<float>(i), 0}, {130, 170});
        auto* slot = slotRect->gameObject->AddComponent<TruckItemDisplayControl>();
        slot->displayLogo = UIImage(s, slotRect->gameObject, "Logo", {0.5f, 0.5f}, {0, 30},
                                    {88, 88}, {1, 1, 1, 1}, LookOf(ProductType::Type01).name);
        slot->displayLogo->preserveAspect = true;
        slot->displayLogo->raycastTarget = false;
        slot->itemCounttext = UIText(s, slotRect->gameObject, "Count", {0.5f, 0.5f}, {0, -52},
                                     {105, 64}, "0", 60, {1, 1, 1, 1});
        slot->itemCounttext->bold = true;
        Image* tick = UIImage(s, slotRect->gameObject, "Tick", {0.5f, 0.5f}, {0, -52}, {64, 64},
                              {0.35f, 0.9f, 0.4f, 1}, "tick");
        tick->raycastTarget = false;
        slot->CompleteTick = tick->gameObject;
        slot->DisableItemDisplay();
        truck.truckItemDisplayControls.push_back(slot);
    }
}

// The pointer: an arrow on the shop's screen. 60 px inside the edges, and 170 px up at the
// bottom so that it clears the thumb on the joystick.
GameObject* BuildPointer(Scene& s, const TruckLinks& links, TruckManager& truck) {
    GameObject* hud = links.hud->gameObject;
    RectTransform* holder = UIRect(s, hud, "TruckIndicator", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    holder->anchorMax = {1, 1};
    auto* pointer = holder->gameObject->AddComponent<TruckPointer>();
    Image* arrow = UIImage(s, holder->gameObject, "pointer", {0, 0}, {0, 0}, {96, 96},
                           {1, 0.85f, 0.25f, 1}, "arrow");
    arrow->raycastTarget = false;
    arrow->gameObject->GetComponent<RectTransform>()->anchorMax = {0, 0};
    pointer->point = arrow;
    pointer->targetPosition = &truck.transform();
    pointer->player = links.player;
    pointer->borderSize = 60;
    pointer->x = 170;
    return holder->gameObject;
}

}  // namespace

TruckManager* BuildTruck(Scene& s, const AreaDesign& d, const TruckLinks& links) {
    GameObject* road = Node(s, nullptr, "DeliveryRoad", Vector3(0.0f));
    const float dir =
        d.areaNumber == 2 ? -1.0f : 1.0f;  // the second shop's truck comes from the right
    Transform* start1 = &Node(s, road, "TruckStart", {-dir * kOffWorld, 0, kStreetZ})->transform;
    Transform* end1 = &Node(s, road, "TruckEnd", {dir * kOffWorld, 0, kStreetZ})->transform;
    GameObject* go = Node(s, nullptr, "Truck", start1->LocalPosition());
    auto* truck = go->AddComponent<TruckManager>();
    truck->start1 = start1;
    truck->end1 = end1;
    truck->hold1 = &Node(s, road, "HoldUpper", kHoldUpper)->transform;
    truck->hold2 = &Node(s, road, "HoldLower", kHoldLower)->transform;
    truck->data = links.data;
    truck->tutorial = links.tutorial;
    ShelfManager** shelves[] = {&truck->AppleList,  &truck->MilkList,   &truck->WaterList,
                                &truck->CerealList, &truck->BananaList, &truck->EggList,
                                &truck->FishList,   &truck->MeatList};
    std::string* pictures[] = {&truck->appleI,  &truck->milkI, &truck->waterI, &truck->cerealI,
                               &truck->bananaI, &truck->eggI,  &truck->fishI,  &truck->meatI};
    for (int i = 0; i < kProductCount; ++i) {
        *shelves[i] = links.shelves ? links.shelves[i] : nullptr;
        *pictures[i] = LookOf(static_cast<ProductType>(i)).name;
    }
    BuildModel(s, d, *truck);
    BuildDisplay(s, *truck);
    if (links.hud) truck->indicator = BuildPointer(s, links, *truck);
    return truck;
}

}  // namespace sf
