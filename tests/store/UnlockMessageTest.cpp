// The message a purchase raises on a real spot: the spot's collider goes off under the
// player, which is no walking away, so the message rises and fades for its whole 0.95 s.
#include "money/CashManager.h"
#include "platform/Collider.h"
#include "platform/ui/Text.h"
#include "progression/GeneralNotificationControl.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

class UnlockMessage : public PlayerFixture {};

TEST_F(UnlockMessage,
       NewShelfUnlockedRisesAndFadesForItsWholeTimeThoughTheSpotGoesFromUnderThePlayer) {
    CashManager::instance->UpdateMoney(500);
    GameObject* spot = Data().MilkUn;
    ASSERT_NE(spot, nullptr);
    Place(spot->transform.Position());
    GameObject* shelf = Data().milkShelf;
    for (int i = 0; i < 200 && !shelf->ActiveSelf(); ++i) Frames(1);
    ASSERT_TRUE(shelf->ActiveSelf());
    GeneralNotificationControl& note = *player->generalNotification;
    ASSERT_TRUE(note.InUse());
    EXPECT_EQ(note.notificationText->text, "NEW SHELF UNLOCKED!");
    EXPECT_FALSE(spot->GetComponent<BoxCollider>()->enabled());
    Seconds(0.6);  // well past the physics step that drops the spot's overlap
    EXPECT_TRUE(note.InUse());
    EXPECT_TRUE(note.gameObject->ActiveSelf());
    EXPECT_GT(note.transform().Position().y, spot->transform.Position().y + 3.5f + 2.7f)
        << "it rose the whole way";
    Seconds(0.5);
    EXPECT_FALSE(note.InUse()) << "and freed itself after its fade";
}

TEST_F(UnlockMessage, WalkingOffASpotStillTakesDownItsNotEnoughMoney) {
    GameObject* spot = Data().MilkUn;
    Place(spot->transform.Position());
    Seconds(1);
    GeneralNotificationControl& note = *player->generalNotification;
    ASSERT_TRUE(note.InUse());
    EXPECT_EQ(note.notificationText->text, "NOT ENOUGH MONEY");
    Place(spot->transform.Position() + Vector3(0, 0, -4));
    Frames(2);
    EXPECT_FALSE(note.InUse());
}

}  // namespace
}  // namespace sf
