/*
 * Lists the main fields of looks and limbs for inspection, and builds the child objects that carry
 * a look. A new part is placed relative to its parent, and its offset, shadow and material keep
 * the defaults of Look.
 */
#include "platform/Look.h"

#include "platform/Inspector.h"
#include "platform/World.h"

namespace sf {

void Look::Inspect(Inspector& v) {
    v.Field("shape", shape);
    v.Field("size", size);
    v.Field("color", color);
}

void Limb::Inspect(Inspector& v) {
    v.Field("swing", swing);
    v.Field("phase", phase);
}

GameObject* AddLookPart(GameObject& parent, std::string name, MeshShape shape, const Vector3& size,
                        const Color& color, const Vector3& localPosition) {
    GameObject* part = parent.GetWorld().CreateObject(std::move(name), &parent);
    part->transform.SetLocalPosition(localPosition);
    auto* look = part->AddComponent<Look>();
    look->shape = shape;
    look->size = size;
    look->color = color;
    return part;
}

}  // namespace sf
