// The people of the shop: one low-poly figure (legs, torso, arms with hands, head with hair
// or a cap) built from looks, its limbs swinging with the walk of an Animator on the figure's
// root. Roles read without colour: the player wears a cap, assistants an apron, the cashier
// a visor; customers vary their clothes, skin and hair from a palette.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Look.h"
#include "platform/Scene.h"

namespace sf {

enum class FigureRole { Player, Assistant, Cashier, Customer };

struct FigureStyle {
    FigureRole role = FigureRole::Customer;
    float height = 1.7f;  // metres, feet to crown
    Color shirt{0.5f, 0.5f, 0.5f, 1};
    Color trousers{0.25f, 0.27f, 0.32f, 1};
    Color skin{0.93f, 0.76f, 0.62f, 1};
    Color hair{0.25f, 0.17f, 0.1f, 1};
    Color headwear{0.9f, 0.1f, 0.15f, 1};  // the player's cap, the cashier's visor
    bool carrying = false;                 // arms held forward at chest height
};

// The player's colour: used by nothing else in the shop.
inline constexpr Color kPlayerColor{0.93f, 0.16f, 0.24f, 1};

// The player's look, in the shops (carrying its stack) and on the map (empty-handed).
FigureStyle PlayerStyle(bool carrying);

// A customer's look, picked from the palette by `seed` (the same seed, the same look).
FigureStyle CustomerStyle(uint32_t seed, bool female);

// Builds the figure under `parent` on an object named `name` whose origin is at the feet,
// facing +z; returns that object (put the walker's Animator on it). The torso is its first
// look. Where the hands are, at chest height in front: `HandsPoint()` above the feet.
GameObject* AddFigure(GameObject& parent, std::string name, const FigureStyle& style);
Vector3 HandsPoint(float height);

}  // namespace sf
