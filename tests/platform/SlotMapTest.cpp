// SlotMap: the ids of objects, routines, tweens and agents.
#include "platform/SlotMap.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace sf {
namespace {

struct Owner;
struct OtherOwner;
using Map = SlotMap<Owner>;
using Id = Map::Id;

static_assert(!std::is_convertible_v<SlotId<Owner>, SlotId<OtherOwner>>,
              "ids of different owners must not mix");

TEST(SlotMap, ANullIdIsNeverValidAndReleasingItDoesNothing) {
    Map map;
    EXPECT_TRUE(Id{}.IsNull());
    EXPECT_FALSE(map.IsValid(Id{}));
    const Id live = map.Acquire();
    EXPECT_FALSE(map.Release(Id{}));
    EXPECT_FALSE(map.IsValid(Id{}));
    EXPECT_TRUE(map.IsValid(live));
    EXPECT_EQ(map.LiveCount(), 1u);
}

TEST(SlotMap, AnIdFromBeyondTheSlotsOrWithAForeignGenerationIsNotValid) {
    Map map;
    const Id id = map.Acquire();
    EXPECT_FALSE(map.IsValid({id.index + 1, id.generation}));
    EXPECT_FALSE(map.IsValid({id.index, id.generation + 1}));
    EXPECT_FALSE(map.IsValid({id.index, 0}));
}

TEST(SlotMap, AStaleIdFailsItsCheckAfterItsSlotIsReusedAndCannotFreeTheNewOwner) {
    Map map;
    const Id old = map.Acquire();
    ASSERT_TRUE(map.Release(old));
    EXPECT_FALSE(map.IsValid(old));
    EXPECT_FALSE(map.IsLive(old.Slot()));

    const Id fresh = map.Acquire();
    EXPECT_EQ(fresh.Slot(), old.Slot());  // the same slot
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(map.IsValid(old));
    EXPECT_TRUE(map.IsValid(fresh));

    // Releasing twice through the old id must not free the slot under its new owner.
    EXPECT_FALSE(map.Release(old));
    EXPECT_TRUE(map.IsValid(fresh));
    EXPECT_EQ(map.LiveCount(), 1u);
    EXPECT_EQ(map.IdOf(fresh.Slot()), fresh);
}

// Runs repeat only if slots are handed out in the same order every time.
TEST(SlotMap, TheSlotReleasedLastIsHandedOutFirstThenNewSlotsInOrder) {
    Map map;
    std::vector<Id> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(map.Acquire());
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(ids[i].Slot(), i);
    map.Release(ids[1]);
    map.Release(ids[3]);
    EXPECT_EQ(map.Acquire().Slot(), 3u);
    EXPECT_EQ(map.Acquire().Slot(), 1u);
    EXPECT_EQ(map.Acquire().Slot(), 4u);
    EXPECT_EQ(map.Size(), 5u);
    EXPECT_EQ(map.LiveCount(), 5u);
}

TEST(SlotMap, ChurnBelowAPeakReusesSlotsInsteadOfMakingNewOnes) {
    Map map;
    std::vector<Id> ids;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 8; ++i) ids.push_back(map.Acquire());
        for (const Id id : ids) EXPECT_TRUE(map.Release(id));
        ids.clear();
    }
    EXPECT_EQ(map.Size(), 8u);
    EXPECT_EQ(map.LiveCount(), 0u);
}

TEST(SlotMap, AFreeSlotsGenerationNeverPassesForALiveOne) {
    Map map;
    const Id id = map.Acquire();
    EXPECT_TRUE(Map::IsLiveGeneration(id.generation));
    map.Release(id);
    // The generation the free slot carries now is no id that was ever handed out.
    EXPECT_FALSE(map.IsValid({id.index, id.generation + 1}));
    EXPECT_FALSE(Map::IsLiveGeneration(0));           // where the count wraps
    EXPECT_TRUE(Map::IsLiveGeneration(0xffffffffu));  // the last before the wrap
}

}  // namespace
}  // namespace sf
