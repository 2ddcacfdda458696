#include "store/SpotDisplay.h"

#include <algorithm>
#include <cmath>

#include "core/Tags.h"
#include "money/CashManager.h"
#include "platform/Look.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/PlayerManager.h"
#include "store/ShelfUnlockManager.h"

namespace sf {

namespace {
// The spots' own blue, kept for them alone: full when it can be bought, greyed when not.
const Color kAffordable{0.16f, 0.52f, 0.98f, 1};
const Color kTooDear{0.33f, 0.42f, 0.58f, 1};
const Color kPriceAffordable{1, 1, 1, 1};
const Color kPriceTooDear{0.8f, 0.84f, 0.9f, 1};
}  // namespace

void SpotDisplay::Update() {
    if (!spot) return;
    if (!player_)
        if (GameObject* p = GetWorld().FindWithTag(Tags::Player))
            player_ = p->GetComponent<PlayerManager>();
    const CashManager* wallet = CashManager::instance;
    affordable_ = wallet && spot->price > 0 && wallet->money >= spot->price;
    if (patch) patch->color = affordable_ ? kAffordable : kTooDear;
    if (spot->priceText) spot->priceText->color = affordable_ ? kPriceAffordable : kPriceTooDear;

    // The player's timer is shared with piles and the counter: it counts for this spot only
    // while the player stands on it.
    float fill = 0;
    if (player_) {
        const Vector3 local = transform().InverseTransformPoint(player_->transform().Position());
        const bool on = std::abs(local.x) <= halfSize.x && std::abs(local.z) <= halfSize.z;
        if (on && player_->UnlockingShelf)
            fill = 1;
        else if (on)
            fill = std::clamp(player_->InventoryUnlockTimer / kSpotStandTime, 0.0f, 1.0f);
    }
    fill_ = fill;
    const auto lit = static_cast<size_t>(std::lround(fill * static_cast<float>(border.size())));
    for (size_t i = 0; i < border.size(); ++i)
        if (border[i] && border[i]->enabled() != (i < lit)) border[i]->SetEnabled(i < lit);
}

}  // namespace sf
