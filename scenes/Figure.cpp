#include "scenes/Figure.h"

#include "platform/World.h"

namespace sf {

namespace {

// Clothes and skin for customers: muted tones, so that the player's red and the staff's
// aprons stand out of a crowd.
const Color kShirts[] = {
    {0.33f, 0.47f, 0.66f, 1}, {0.55f, 0.58f, 0.35f, 1}, {0.72f, 0.6f, 0.38f, 1},
    {0.5f, 0.36f, 0.52f, 1},  {0.36f, 0.58f, 0.56f, 1}, {0.8f, 0.78f, 0.72f, 1},
    {0.62f, 0.42f, 0.34f, 1}, {0.4f, 0.42f, 0.46f, 1},  {0.82f, 0.62f, 0.66f, 1},
};
const Color kTrousers[] = {
    {0.2f, 0.26f, 0.4f, 1},  {0.3f, 0.28f, 0.26f, 1},  {0.45f, 0.4f, 0.32f, 1},
    {0.18f, 0.18f, 0.2f, 1}, {0.36f, 0.38f, 0.42f, 1},
};
const Color kSkins[] = {
    {0.96f, 0.8f, 0.67f, 1},  {0.88f, 0.68f, 0.52f, 1}, {0.72f, 0.5f, 0.36f, 1},
    {0.52f, 0.35f, 0.24f, 1}, {0.36f, 0.24f, 0.17f, 1},
};
const Color kHairs[] = {
    {0.12f, 0.09f, 0.07f, 1}, {0.32f, 0.2f, 0.11f, 1}, {0.62f, 0.42f, 0.2f, 1},
    {0.86f, 0.74f, 0.46f, 1}, {0.6f, 0.6f, 0.6f, 1},
};

template <typename T, size_t N>
const T& Pick(const T (&list)[N], uint32_t& state) {
    // A hash step (murmur's finaliser): neighbouring seeds give unrelated looks.
    state += 0x9e3779b9u;
    uint32_t h = state;
    h = (h ^ (h >> 16)) * 0x85ebca6bu;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u;
    return list[(h ^ (h >> 16)) % N];
}

// Swing at full stride, degrees each way: legs a little more than arms, as people walk.
constexpr float kLegSwing = 26;
constexpr float kArmSwing = 22;
constexpr float kCarrySwing = 5;    // arms that hold something barely move
constexpr float kCarryPitch = -55;  // arms held forward, the hands under a carried stack

GameObject* Part(GameObject& parent, const char* name, MeshShape shape, const Vector3& size,
                 const Color& color, const Vector3& at, bool shadow = false) {
    GameObject* part = AddLookPart(parent, name, shape, size, color, at);
    part->GetComponent<Look>()->castShadow = shadow;
    return part;
}

// A limb hangs from a joint at `at`: its object turns there, its look hangs below it.
GameObject* AddLimb(GameObject& parent, const char* name, const Vector3& at, const Vector3& size,
                    const Color& color, float swing, float phase, bool shadow) {
    GameObject* joint = parent.GetWorld().CreateObject(name, &parent);
    joint->transform.SetLocalPosition(at);
    auto* look = joint->AddComponent<Look>();
    look->shape = MeshShape::Box;  // low-poly limbs: a software renderer pays per vertex
    look->size = size;
    look->offset = {0, -size.y * 0.5f, 0};
    look->color = color;
    look->castShadow = shadow;
    auto* limb = joint->AddComponent<Limb>();
    limb->swing = swing;
    limb->phase = phase;
    return joint;
}

}  // namespace

FigureStyle CustomerStyle(uint32_t seed, bool female) {
    uint32_t state = seed * 2654435761u;
    FigureStyle s;
    s.role = FigureRole::Customer;
    s.height = female ? 1.62f : 1.74f;
    s.shirt = Pick(kShirts, state);
    s.trousers = Pick(kTrousers, state);
    s.skin = Pick(kSkins, state);
    s.hair = Pick(kHairs, state);
    return s;
}

Vector3 HandsPoint(float height) {
    return Vector3(0, 1.04f, 0.49f) * (height / 1.7f);  // the carrying hands
}

FigureStyle PlayerStyle(bool carrying) {
    FigureStyle look;
    look.role = FigureRole::Player;
    look.height = 1.75f;
    look.shirt = kPlayerColor;
    look.headwear = kPlayerColor;
    look.trousers = {0.16f, 0.2f, 0.32f, 1};
    look.carrying = carrying;
    return look;
}

GameObject* AddFigure(GameObject& parent, std::string name, const FigureStyle& style) {
    GameObject* root = parent.GetWorld().CreateObject(std::move(name), &parent);
    const float k = style.height / 1.7f;
    auto at = [k](float x, float y, float z) { return Vector3(x, y, z) * k; };
    // The torso first: what the tests and tools take as the figure's colour.
    Part(*root, "Torso", MeshShape::Box, at(0.48f, 0.62f, 0.3f), style.shirt, at(0, 1.13f, 0));
    Part(*root, "Head", MeshShape::Ball, at(0.3f, 0.32f, 0.3f), style.skin, at(0, 1.6f, 0));
    const float legSwing = kLegSwing;
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        const float phase = side < 0 ? 0.0f : 0.5f;
        AddLimb(*root, side < 0 ? "LeftLeg" : "RightLeg", at(0.12f * sx, 0.84f, 0),
                at(0.18f, 0.86f, 0.18f), style.trousers, legSwing, phase, true);
        const float armSwing = style.carrying ? kCarrySwing : kArmSwing;
        GameObject* arm =
            AddLimb(*root, side < 0 ? "LeftArm" : "RightArm", at(0.31f * sx, 1.38f, 0),
                    at(0.13f, 0.58f, 0.13f), style.shirt, armSwing, 0.5f - phase, false);
        if (style.carrying) arm->transform.SetLocalRotation(EulerDegrees(kCarryPitch, -8 * sx, 0));
        Part(*arm, "Hand", MeshShape::Box, at(0.12f, 0.12f, 0.12f), style.skin, at(0, -0.6f, 0));
    }
    switch (style.role) {
        case FigureRole::Player:  // a cap with its peak forward
            Part(*root, "Cap", MeshShape::Ball, at(0.33f, 0.2f, 0.33f), style.headwear,
                 at(0, 1.69f, -0.01f));
            Part(*root, "Peak", MeshShape::Box, at(0.26f, 0.035f, 0.2f), style.headwear,
                 at(0, 1.68f, 0.18f));
            break;
        case FigureRole::Cashier:  // a visor's band and shade over the hair
            Part(*root, "Hair", MeshShape::Ball, at(0.32f, 0.18f, 0.32f), style.hair,
                 at(0, 1.69f, -0.02f));
            Part(*root, "Visor", MeshShape::Box, at(0.34f, 0.035f, 0.22f), style.headwear,
                 at(0, 1.66f, 0.17f));
            break;
        case FigureRole::Assistant:  // an apron over the front, tied at the neck
            Part(*root, "Hair", MeshShape::Ball, at(0.32f, 0.18f, 0.32f), style.hair,
                 at(0, 1.69f, -0.02f));
            Part(*root, "Apron", MeshShape::Box, at(0.42f, 0.7f, 0.04f), {0.97f, 0.97f, 0.95f, 1},
                 at(0, 1.0f, 0.16f));
            break;
        case FigureRole::Customer:
            Part(*root, "Hair", MeshShape::Ball, at(0.32f, 0.18f, 0.32f), style.hair,
                 at(0, 1.69f, -0.02f));
            break;
    }
    return root;
}

}  // namespace sf
