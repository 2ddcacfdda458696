/*
 * Hires assistants through HireManager and the staff panel, and checks who may be hired, what a
 * hire changes, and when the sign and the panel's tabs offer something. The tests set up a state
 * by writing shelf counts, hire counters and preferences directly, then set the wallet, whose
 * change makes the sign and tabs look at that state again. Two counters matter throughout: the
 * per-area DeliveryManIndex preference limits hiring, while numOfAssitantUnlocked opens the
 * upgrades. Prices come from a ladder indexed by the number already hired in the area.
 */
#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "customers/CustomerSpawner.h"
#include "platform/Log.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/ui/Text.h"
#include "tests/staff/StaffFixture.h"

namespace sf {
namespace {

using Hiring = StaffFixture;

TEST_F(Hiring, WhoMayBeHiredDependsOnTheShopTheShelvesAndTheAssistantsAlreadyHired) {
    struct Case {
        const char* what;
        int area, bought, hired, money;
        bool can;
    };
    // Open shelves are the bought ones plus the free one, and there may be one assistant for each.
    // Two bought make three open, so a third hire is possible and a fourth is not. Area 1 also
    // asks for two bought shelves before its first hire, which area 2 does not. The first price is
    // 150, and having exactly that is enough.
    const Case cases[] = {
        {"area 1, one shelf bought", 1, 1, 0, 100000, false},
        {"area 1, two shelves bought", 1, 2, 0, 100000, true},
        {"area 1, two bought, too little money", 1, 2, 0, 149, false},
        {"area 1, two bought, exactly the price", 1, 2, 0, 150, true},
        {"area 1, as many assistants as open shelves", 1, 2, 3, 100000, false},
        {"area 2, only the free shelf", 2, 0, 0, 100000, true},
        {"area 2, one assistant for the one shelf", 2, 0, 1, 100000, false},
        {"area 1, all eight hired", 1, 7, 8, 100000, false},
    };
    for (const Case& c : cases) {
        // The area is set first because the hire counter's key is built from it.
        Data().areaNumber = c.area;
        Buy(c.bought);
        Prefs().SetInt("DeliveryManIndex" + std::to_string(c.area), c.hired);
        Money(c.money);
        EXPECT_EQ(hire->CanUnlockAssitant(), c.can) << c.what;
    }
}

TEST_F(Hiring, AHireTakesItsTenStepsAndASecondPressOfTheSameRowChangesNothing) {
    Buy(2);
    Money(1000);
    // Taken before the hire, because the hire shortens both spawn times by 0.35.
    const float c1 = Data().c1->spawnTime, c2 = Data().c2->spawnTime;
    auto& events = static_cast<RecordingAnalytics&>(world.GetServices().Analytics());
    // The recorder may already hold such events, so the check below is on the difference.
    const int reported = events.Count("assitant_unlock");
    panel->OpenPanel();
    Row(ShelfType::Milk).OnUnlockButtonpressed();
    // The second press must find the row already taken: the wallet loses 150 once, and the
    // counters and the event count move by one.
    Row(ShelfType::Milk).OnUnlockButtonpressed();  // twice in one frame
    EXPECT_EQ(Wallet(), 1000 - 150);
    ASSERT_EQ(events.Count("assitant_unlock"), reported + 1) << "the hire is reported once";
    // The hire has to be the last event recorded, since its fields are read from the end of the
    // list.
    const RecordedEvent& e = events.Events().back();
    EXPECT_EQ(e.Find("assistant_unlock_price")->intValue, 150);
    EXPECT_EQ(e.Find("shelf_type")->intValue, static_cast<int>(ShelfType::Milk));
    EXPECT_EQ(e.Find("shop_number")->intValue, 1);
    EXPECT_EQ(Data().numOfAssitantUnlocked, 1);
    EXPECT_TRUE(Data().milkD);
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Prefs().GetInt("Dboy"), 1);
    EXPECT_TRUE(Data().milkBoy->ActiveSelf());
    EXPECT_NEAR(Data().c1->spawnTime, c1 - 0.35f, 1e-5f);
    EXPECT_NEAR(Data().c2->spawnTime, c2 - 0.35f, 1e-5f);
    EXPECT_TRUE(Saves().GetBool("milkd1", false)) << "the progress was saved";
    auto* boy = Data().milkBoy->GetComponent<DeliveryBoyManager>();
    // A new assistant starts at the upgrade levels already reached, not at fixed values of its
    // own.
    EXPECT_EQ(boy->mainSpeed, assistants->currentSpeed);
    EXPECT_EQ(boy->maxCap, assistants->currentCapacity);
    EXPECT_EQ(Row(ShelfType::Milk).assistantPanelState, AssitantPanelState::AssitantUnlocked);
    // Cereal has not been bought, so its row stays locked, while the free apple shelf's row moves
    // on to the ladder's second price, 250.
    EXPECT_EQ(Row(ShelfType::Cereal).assistantPanelState, AssitantPanelState::shelfLocked);
    EXPECT_EQ(Row(ShelfType::Apple).UnlockButton->Price, 250) << "the next hire's price";
    // The new assistant is scaled up over time; its full height is checked after the animation has
    // had time to end.
    Seconds(0.7);
    EXPECT_NEAR(Data().milkBoy->transform.LocalScale().y, 1, 1e-3f) << "grown in";
}

TEST_F(Hiring, HiresInTwoShopsCountApartAndTogether) {
    Buy(2);
    Money(100000);
    hire->UnlockAsst(ShelfType::Apple);
    // Switching the area number alone is enough to send the next hire to the other counter; no
    // scene is loaded.
    Data().areaNumber = 2;
    hire->UnlockAsst(ShelfType::Milk);
    EXPECT_EQ(Prefs().GetInt("DeliveryManIndex1"), 1);
    EXPECT_EQ(Prefs().GetInt("DeliveryManIndex2"), 1);
    // Dboy is the total over the shops, one from each here, next to the two per-area counters.
    EXPECT_EQ(Prefs().GetInt("Dboy"), 2);
}

TEST_F(Hiring, AfterTheEighthHireEveryRowShowsItsAssistantAndTheLadderIsNotReadPastItsEnd) {
    ScopedLogCapture log;
    // Seven bought shelves and the free one make eight open, enough for the eight hires below.
    Buy(7);
    Money(1000000);
    for (int i = 0; i < 8; ++i) hire->UnlockAsst(static_cast<ShelfType>(i));
    EXPECT_EQ(Index(), 8);
    EXPECT_FALSE(hire->CanUnlockAssitant());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Row(static_cast<ShelfType>(i)).assistantPanelState,
                  AssitantPanelState::AssitantUnlocked);
    const int money = Wallet();
    // The counter stands at 8, one past the last price, so this press must be refused before the
    // ladder is read.
    hire->UnlockAsst(ShelfType::Apple);  // a ninth press
    EXPECT_EQ(Wallet(), money);
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(Row(ShelfType::Meat).AssistantName->text, "Assistant 8");
    EXPECT_EQ(Row(ShelfType::Cereal).gameObject->name, "Cereal Unlock Panel");
}

TEST_F(Hiring, AShortHiringLadderIsSaidOnceAndSellsNothingPastItsEnd) {
    ScopedLogCapture log;
    // The ladder is replaced before the first hire, because the number hired is the index into it:
    // after two hires the next index, 2, is past its end.
    hire->unlockPrice = {150, 250};
    Buy(4);
    Money(100000);
    hire->UnlockAsst(ShelfType::Apple);
    hire->UnlockAsst(ShelfType::Milk);
    hire->UnlockAsst(ShelfType::Water);  // no third price
    EXPECT_EQ(Index(), 2);
    // 150 and 250 were paid; the third press took nothing.
    EXPECT_EQ(Wallet(), 100000 - 400);
    EXPECT_FALSE(hire->CanUnlockAssitant());
    EXPECT_NE(Row(ShelfType::Water).assistantPanelState, AssitantPanelState::ShelfUnlocked);
    int lines = 0;
    // Each matching line adds 1. The short ladder is met several times, by the third press and by
    // the later question, yet may be logged once.
    for (const std::string& l : log.lines) lines += l.find("hiring ladder") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(Hiring, TheSignSwitchesItsPictureWithoutGoingDownAndNeedsMoreThanTheUpgradePrice) {
    Buy(2);
    // With the cashier out of the way, the sign depends on the assistants and the upgrades alone.
    Prefs().SetInt("Cashier1", 1);  // the cashier is not on offer
    // Both counters are set by hand: the preference stops hiring at three open shelves, and the
    // field below opens the upgrades. Setting one of them would leave the other rule in its
    // starting state.
    Prefs().SetInt("DeliveryManIndex1", 3);
    Data().numOfAssitantUnlocked = 3;  // the upgrades count from the third assistant
    Money(0);
    EXPECT_FALSE(hire->SignShown());
    Money(100000);  // hire: no, three hired for three open shelves; upgrades: yes
    EXPECT_TRUE(hire->SignShown());
    EXPECT_TRUE(Shows(hire->hireImage, hire->UpdateSprite));
    // Buy just writes fields, so the change of money after it is what brings the sign up to date.
    Buy(3);  // a fourth shelf: an assistant can be hired
    Money(100001);
    EXPECT_TRUE(Shows(hire->hireImage, hire->hireSprite));
    EXPECT_TRUE(hire->SignShown());
    Buy(2);
    Money(100002);  // back to an upgrade only: the picture changes, the sign stays up
    EXPECT_TRUE(Shows(hire->hireImage, hire->UpdateSprite));
    // No downward tween may be running: the sign swaps its sprite in place instead of leaving and
    // coming back.
    EXPECT_FALSE(world.Tweens().IsTweening("HireManagerWaveDown"));
    EXPECT_TRUE(hire->glow->ActiveSelf());
    // Exactly the cheapest upgrade's price: the sign does not count it, its button does.
    int price = 0;
    ASSERT_TRUE(assistants->PriceOf(static_cast<int>(AssitantUpdateType::Speed), price));
    // At exactly the price the sign treats the upgrade as out of reach and starts to go down,
    // while the upgrade button below counts as affordable. The sign compares with "more than", the
    // button with "at least".
    Money(price);
    EXPECT_FALSE(hire->SignShown());
    EXPECT_TRUE(world.Tweens().IsTweening("HireManagerWaveDown"));
    EXPECT_FALSE(hire->glow->ActiveSelf());
    panel->OpenPanel();
    panel->OnAssitantUpdateButtonPressed();
    EXPECT_TRUE(assistants->assistantUpgradePanelControls[0]->SpeedUpdateButton->Affordable());
}

TEST_F(Hiring, TheCashierShowsTheSignOnceAShelfIsBought) {
    Prefs().SetInt("Cashier1", 0);
    Money(100000);
    EXPECT_FALSE(hire->SignShown()) << "no shelf bought yet";
    // One bought shelf is below the two that area 1 asks for before hiring, so it is the cashier
    // that raises the sign here.
    Buy(1);
    Money(99999);
    EXPECT_TRUE(hire->SignShown());
    EXPECT_TRUE(Shows(hire->hireImage, hire->hireSprite));
}

TEST_F(Hiring, TheStaffPanelOpensOnTheTabWithSomethingToBuy) {
    Buy(2);
    Prefs().SetInt("Cashier1", 1);
    Money(100000);
    // Two hired in area 1: the upgrade tab is not offered yet, whatever the money.
    Prefs().SetInt("DeliveryManIndex1", 2);
    // The upgrade tab opens at three assistants, so two keep it hidden. With three open shelves
    // and two hired there is still one to hire, which is why the unlock tick shows.
    Data().numOfAssitantUnlocked = 2;
    panel->OpenPanel();
    EXPECT_EQ(panel->_selectedPanelType, SelectedPanelType::unlock);
    EXPECT_FALSE(panel->AssitantUpdateButton->ActiveSelf());
    EXPECT_TRUE(panel->asstUnlockTick->ActiveSelf());
    panel->ClosePanel();
    EXPECT_FALSE(panel->IsOpen());
    // This brings both counters to three, which opens the upgrade tab and leaves no free shelf to
    // hire for, so the tick moves from one tab to the other.
    hire->UnlockAsst(ShelfType::Milk);  // the third; the next wallet change shows the tab
    EXPECT_TRUE(panel->AssitantUpdateButton->ActiveSelf());
    EXPECT_TRUE(panel->asstUndateTick->ActiveSelf());
    EXPECT_FALSE(panel->asstUnlockTick->ActiveSelf()) << "three assistants for three shelves";
    // Nothing to hire, an upgrade affordable: it opens on the upgrade tab.
    panel->OpenPanel();
    EXPECT_EQ(panel->_selectedPanelType, SelectedPanelType::update);
    EXPECT_TRUE(panel->AssitantUpdatePanel->ActiveSelf());
    EXPECT_FALSE(panel->AssitantUnlockPanel->ActiveSelf());
    // The two ticks wobble apart.
    EXPECT_FALSE(world.Tweens().IsTweening("tickAnimation" + panel->asstUnlockTick->name));
    // Each tick's tween is named after its object, so the two need different names to be started
    // and stopped apart.
    EXPECT_TRUE(world.Tweens().IsTweening("tickAnimation" + panel->asstUndateTick->name));
}

TEST_F(Hiring, InTheFirstShopTheHireListStaysEmptyAndPinnedUntilTwoShelvesAreBought) {
    Buy(1);
    panel->OpenPanel();
    AssistantUnlockPanelControl& list = *Data().assistantUnlockPanelControlAera01;
    EXPECT_FALSE(list.canMove);
    EXPECT_FALSE(Row(ShelfType::Apple).gameObject->ActiveSelf());
    // The list is brought up to date when the panel opens, so it is opened again after the
    // purchase; closing it first is not needed.
    Buy(2);
    panel->OpenPanel();
    EXPECT_TRUE(list.canMove);
    EXPECT_TRUE(Row(ShelfType::Apple).gameObject->ActiveSelf());
    // A shelf type without a record changes nothing.
    list.UpdateSinglePanel(static_cast<ShelfType>(12), true, true, 5);
}

}  // namespace
}  // namespace sf
