// The one rule every pool of the shop follows: objects are made when the area is created,
// then only taken and returned; an exhausted pool grows by one and never shrinks.
//
// Taking searches from the cursor to the end of the list only; when everything from the
// cursor on is in use, a new object is made even if earlier ones are free (the cursor then
// points past the end, so the next search starts at 0 again).
//
// A pool may also make a few spare objects when it is filled and keep them aside: when it
// grows it takes the next spare, in the state a fresh copy would have, so growing during play
// builds nothing. Spares are not in SpawnedItems until the pool grows into them.
#pragma once

#include <algorithm>
#include <vector>

#include "core/Wiring.h"
#include "platform/Inspector.h"
#include "platform/World.h"

namespace sf {

template <typename T>  // T: a component on the pooled object's root with a bool `inUse`
class ObjectPool {
public:
    Prefab prefab;                 // copied to make new pool objects
    int numberOfItems = 30;        // made when the pool is filled; at least 1
    std::vector<T*> SpawnedItems;  // every object this pool made, in the order made
    int currentItemIndex = 0;      // where the next search starts
    int spareItems = 0;            // made with the pool and kept aside for its growth

    int SparesLeft() const { return static_cast<int>(spares_.size() - nextSpare_); }

    // The fields every pool shows; its component's Inspect adds its own after them.
    void InspectPool(Inspector& v) const {
        v.Field("numberOfItems", numberOfItems);
        v.Field("SpawnedItems", static_cast<long long>(SpawnedItems.size()));
        v.Field("currentItemIndex", currentItemIndex);
        v.Field("spareItems", spareItems);
        v.Field("sparesLeft", SparesLeft());
    }

protected:
    // Makes one object as a switched-off child of `owner` and appends it to the list.
    template <typename Made>
    T* MakeOne(GameObject& owner, Made&& made) {
        T* item = Make(owner, made);
        SpawnedItems.push_back(item);
        return item;
    }

    template <typename Made>
    void Fill(GameObject& owner, Made&& made) {
        const int spares = std::max(spareItems, 0);
        SpawnedItems.reserve(static_cast<size_t>(std::max(numberOfItems, 1) + spares) + 16);
        for (int i = 0; i < numberOfItems; ++i) MakeOne(owner, made);
        spares_.reserve(static_cast<size_t>(spares));
        for (int i = 0; i < spares; ++i) spares_.push_back(Make(owner, made));
    }

    template <typename Made>
    T* Take(GameObject& owner, Made&& made) {
        // An empty pool (misconfigured) grows like an exhausted one.
        if (SpawnedItems.empty()) return Grow(owner, made);
        if (currentItemIndex >= static_cast<int>(SpawnedItems.size())) currentItemIndex = 0;
        while (true) {
            T* item = SpawnedItems[static_cast<size_t>(currentItemIndex)];
            ++currentItemIndex;
            if (!item->inUse) {
                item->inUse = true;
                return item;
            }
            if (currentItemIndex >= static_cast<int>(SpawnedItems.size())) return Grow(owner, made);
        }
    }

    // Returns an object to the pool; false (and nothing done) when the pool did not make it.
    bool Return(GameObject& owner, T* item) {
        if (!item ||
            std::find(SpawnedItems.begin(), SpawnedItems.end(), item) == SpawnedItems.end())
            return false;
        item->inUse = false;
        item->transform().SetParent(&owner.transform);
        return true;
    }

private:
    // `made` runs the pool's extra step on the new object.
    template <typename Made>
    T* Make(GameObject& owner, Made&& made) {
        GameObject* copy = owner.GetWorld().Instantiate(prefab, &owner);
        T* item = copy->GetComponent<T>();
        if (!item) {
            WiringFault("pool", "the template '" + prefab.name + "' has no pooled component");
            item = copy->AddComponent<T>();
        }
        made(*item);
        item->inUse = false;
        copy->SetActive(false);
        return item;
    }

    template <typename Made>
    T* Grow(GameObject& owner, Made&& made) {
        T* item = nextSpare_ < spares_.size() ? spares_[nextSpare_++] : Make(owner, made);
        SpawnedItems.push_back(item);
        currentItemIndex = static_cast<int>(SpawnedItems.size());
        item->inUse = true;
        return item;
    }

    std::vector<T*> spares_;  // kept aside at the fill, taken in order as the pool grows
    size_t nextSpare_ = 0;
};

}  // namespace sf
