// Ids for things that come and go (objects, routines, tweens, navigation agents): a slot
// index plus a generation, zero is null. Releasing a slot raises its generation, so an id
// kept past the end of its thing fails IsValid instead of naming whatever took the slot.
//
// The map keeps only the slots' generations and the free list; each owner keeps its records
// in its own array indexed by Slot(), so records can sit in fixed blocks (tweens) or in a
// growing vector (objects, routines, agents). The slot released last is handed out first, then new
// slots in order, so runs repeat exactly. Once the slots of a peak exist, acquiring and
// releasing allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf {

// `Owner` is the class that hands the ids out; it only keeps ids of different owners apart.
template <typename Owner>
struct SlotId {
    uint32_t index = 0;  // slot + 1; 0 is null
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    uint32_t Slot() const { return index - 1; }  // only for a non-null id
    bool operator==(const SlotId&) const = default;
};

template <typename Owner>
class SlotMap {
public:
    using Id = SlotId<Owner>;

    // A slot's generation is odd while it is in use and even while it is free, so the one
    // number tells both which id holds and whether any does; it wraps from 0xffffffff (in
    // use) to 0 (free), and no id handed out carries 0.
    static constexpr bool IsLiveGeneration(uint32_t g) { return (g & 1u) != 0; }

    // Takes the slot released last, or a new one at the end (Size() grows by one).
    Id Acquire() {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(generations_.size());
            generations_.push_back(0);
        }
        ++live_;
        return {slot + 1, ++generations_[slot]};
    }

    // Frees the id's slot; a null or stale id is ignored. False when nothing was freed.
    bool Release(Id id) {
        if (!IsValid(id)) return false;
        ++generations_[id.Slot()];
        free_.push_back(id.Slot());
        --live_;
        return true;
    }

    // The id names a slot that is in use and has not been released since.
    bool IsValid(Id id) const {
        const uint32_t slot = id.index - 1;  // a null id wraps to the largest number
        return slot < generations_.size() && generations_[slot] == id.generation &&
               IsLiveGeneration(id.generation);
    }
    bool IsLive(uint32_t slot) const {
        return slot < generations_.size() && IsLiveGeneration(generations_[slot]);
    }
    // The id that a live slot was handed out with.
    Id IdOf(uint32_t slot) const { return {slot + 1, generations_[slot]}; }

    uint32_t Size() const { return static_cast<uint32_t>(generations_.size()); }  // slots made
    size_t LiveCount() const { return live_; }
    // Room for `slots` slots, so that reaching that many allocates nothing.
    void Reserve(size_t slots) {
        generations_.reserve(slots);
        free_.reserve(slots);
    }

private:
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace sf
