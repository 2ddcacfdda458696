/*
 * Writes the area's price on its label and, through SpawnArea, turns on the area object while its
 * own box collider and first child go off.
 */
#include "map/AreaManager.h"

#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/ParticleBurst.h"
#include "platform/ui/Text.h"
#include "store/ShelfUnlockManager.h"

namespace sf {

void AreaManager::Start() {
    if (priceText) priceText->text = PriceText(price);
}

void AreaManager::SpawnArea() {
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    // Hides only the first child, so the order of the children matters.
    if (transform().ChildCount() > 0) transform().GetChild(0)->gameObject->SetActive(false);
    if (confetti) confetti->Play();
    if (area) area->SetActive(true);
}

void AreaManager::Inspect(Inspector& v) {
    v.Field("price", price);
    v.Field("area", area);
}

}  // namespace sf
