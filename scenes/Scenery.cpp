#include "scenes/Scenery.h"

#include <cmath>
#include <iterator>

#include "platform/Look.h"
#include "scenes/SceneKit.h"

namespace sf {

namespace {

// The shop's floor plan (see ShopArea.cpp): x −11 … 11, z −12 … 12, the street to z −20.
constexpr float kRoadNear = -20.6f;  // the kerb between the street and the road
constexpr float kRoadFar = -27.0f;
constexpr float kStockRoomFar = 36.0f;  // far enough for the camera over the back row

const Color kAsphalt{0.3f, 0.31f, 0.34f, 1};
const Color kKerb{0.78f, 0.77f, 0.74f, 1};
const Color kLine{0.95f, 0.94f, 0.88f, 1};
const Color kParking{0.42f, 0.43f, 0.46f, 1};
const Color kStockFloor{0.6f, 0.56f, 0.5f, 1};
const Color kRack{0.36f, 0.42f, 0.52f, 1};
const Color kPallet{0.66f, 0.5f, 0.32f, 1};
const Color kCarton{0.8f, 0.66f, 0.46f, 1};
const Color kTrunk{0.45f, 0.32f, 0.2f, 1};
const Color kLeaves{0.24f, 0.5f, 0.26f, 1};
const Color kCars[] = {{0.85f, 0.85f, 0.88f, 1},
                       {0.2f, 0.3f, 0.55f, 1},
                       {0.15f, 0.15f, 0.17f, 1},
                       {0.62f, 0.16f, 0.14f, 1}};

GameObject* Flat(Scene& s, GameObject* root, const char* name, const Vector3& at,
                 const Vector3& size, const Color& c) {
    GameObject* go = Node(s, root, name, at);
    auto* look = go->AddComponent<Look>();
    look->shape = MeshShape::Plane;
    look->size = size;
    look->color = c;
    look->castShadow = false;
    return go;
}

// A large flat area in pieces below the renderer's tiled-floor size, so that it stays plain:
// tiles are for the floors people walk on.
void PlainArea(Scene& s, GameObject* root, const char* name, const Vector3& centre,
               const Vector3& size, const Color& c) {
    const int nx = static_cast<int>(std::ceil(size.x / 9.5f));
    const int nz = static_cast<int>(std::ceil(size.z / 9.5f));
    const Vector3 piece(size.x / static_cast<float>(nx), 0, size.z / static_cast<float>(nz));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            Flat(s, root, name,
                 centre + Vector3(piece.x * (static_cast<float>(i) + 0.5f) - size.x / 2, 0,
                                  piece.z * (static_cast<float>(j) + 0.5f) - size.z / 2),
                 piece, c);
}

GameObject* Block(Scene& s, GameObject* root, const char* name, const Vector3& at,
                  const Vector3& size, const Color& c, MeshShape shape = MeshShape::Box) {
    GameObject* go = Node(s, root, name, at);
    auto* look = go->AddComponent<Look>();
    look->shape = shape;
    look->size = size;
    look->offset = {0, size.y * 0.5f, 0};
    look->color = c;
    return go;
}

}  // namespace

void Tree(Scene& s, GameObject* root, const Vector3& at, float scale) {
    GameObject* tree =
        Block(s, root, "Tree", at, Vector3(0.3f, 1.6f, 0.3f) * scale, kTrunk, MeshShape::Cylinder);
    AddLookPart(*tree, "Crown", MeshShape::Ball, Vector3(2.0f, 1.9f, 2.0f) * scale, kLeaves,
                {0, 2.3f * scale, 0});
}

void Car(Scene& s, GameObject* root, const Vector3& at, const Color& c) {
    GameObject* car = Block(s, root, "Car", at, {1.8f, 0.75f, 4.0f}, c, MeshShape::Box);
    AddLookPart(*car, "Cabin", MeshShape::Box, {1.6f, 0.6f, 2.1f}, {0.55f, 0.7f, 0.82f, 1},
                {0, 1.05f, -0.2f})
        ->GetComponent<Look>()
        ->castShadow = false;
}

void BuildScenery(Scene& s, GameObject* root) {
    GameObject* scenery = Node(s, root, "Scenery", Vector3(0.0f));
    // In front: a kerb, the road with its centre line, and the pavement beyond.
    Flat(s, scenery, "Kerb", {0, 0, kRoadNear + 0.3f}, {70, 0, 0.6f}, kKerb);  // 42 m², plain
    PlainArea(s, scenery, "Road", {0, -0.01f, (kRoadNear + kRoadFar) / 2},
              {70, 0, kRoadNear - kRoadFar}, kAsphalt);
    for (int i = -9; i <= 9; ++i)
        if (std::abs(i) > 1)  // the crossing's place
            Flat(s, scenery, "RoadLine",
                 {static_cast<float>(i) * 4.0f, 0, (kRoadNear + kRoadFar) / 2}, {2.0f, 0, 0.2f},
                 kLine);
    PlainArea(s, scenery, "FarPavement", {0, 0, kRoadFar - 1.5f}, {70, 0, 3}, kKerb);
    // A crossing in front of the door, where the customers come from.
    for (int i = -2; i <= 2; ++i)
        Flat(s, scenery, "Crossing", {static_cast<float>(i) * 1.0f, 0, (kRoadNear + kRoadFar) / 2},
             {0.4f, 0, kRoadNear - kRoadFar - 2.4f}, {0.74f, 0.74f, 0.74f, 1});
    // The car parks beside the shop, with bays and a few cars.
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        // From the road's side to the back room; the truck stops in front of it.
        PlainArea(s, scenery, "CarPark", {sx * 20.5f, -0.008f, 1}, {18, 0, 22}, kParking);
        for (int bay = 0; bay < 7; ++bay) {
            const float z = -9.0f + 3.0f * static_cast<float>(bay);
            Flat(s, scenery, "Bay", {sx * 17.5f, 0, z}, {4.5f, 0, 0.12f}, kLine);
            if ((bay * 3 + side + 4) % 4 != 0)
                Car(s, scenery, {sx * 17.5f, 0, z + 1.5f},
                    kCars[static_cast<size_t>(bay + side + 1) % std::size(kCars)]);
        }
        // A row of trees along each side wall and along the road.
        // A row of trees along each side wall (short of the map exit) and beyond the road.
        for (int i = 0; i < 5; ++i)
            Tree(s, scenery, {sx * 12.8f, 0, -9.0f + 3.3f * static_cast<float>(i)},
                 i % 2 ? 0.8f : 0.95f);
        for (int i = 0; i < 4; ++i)
            Tree(s, scenery, {sx * (3.0f + 7.0f * static_cast<float>(i)), 0, kRoadFar - 1.5f},
                 0.9f);
        for (int i = 0; i < 5; ++i)
            Tree(s, scenery, {sx * 12.8f, 0, 15.0f + 4.5f * static_cast<float>(i)},
                 i % 2 ? 0.85f : 1.0f);
    }
    // Behind the back wall, the stock room: a floor, outer walls and racks of cartons.
    PlainArea(s, scenery, "StockRoomFloor", {0, 0, (12.2f + kStockRoomFar) / 2},
              {22, 0, kStockRoomFar - 12.2f}, kStockFloor);
    for (int side = -1; side <= 1; side += 2)
        Block(s, scenery, "StockRoomWall",
              {static_cast<float>(side) * 11.0f, 0, (12.2f + kStockRoomFar) / 2},
              {0.4f, 2.4f, kStockRoomFar - 12.2f}, {0.84f, 0.9f, 0.96f, 1});
    for (int row = 0; row < 5; ++row) {
        const float z = 15.0f + 4.6f * static_cast<float>(row);
        for (int col = -1; col <= 1; col += 2) {
            const float x = static_cast<float>(col) * 5.5f;
            Block(s, scenery, "Rack", {x, 0, z}, {7.0f, 0.12f, 1.3f}, kRack);
            Block(s, scenery, "RackTop", {x, 1.6f, z}, {7.0f, 0.08f, 1.3f}, kRack);
            for (int c = 0; c < 4; ++c) {
                const float cx = x - 2.6f + 1.75f * static_cast<float>(c);
                Block(s, scenery, "Pallet", {cx, 0.12f, z}, {1.4f, 0.14f, 1.1f}, kPallet);
                if ((row + c + col) % 3 != 0)
                    Block(s, scenery, "Cartons", {cx, 0.26f, z}, {1.2f, 1.1f, 1.0f}, kCarton);
            }
        }
    }
}

}  // namespace sf
