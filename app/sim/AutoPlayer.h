// The autoplay bot: plays a shop area as a diligent person would, with one finger on the
// joystick and taps on buttons, never by writing into the game. Whenever it is free it does
// the first of these that applies:
//   1. buys the next unlock spot (in the order they open) when the wallet holds its price;
//   2. goes to the staff desk when the sign over it waves (the cashier, an assistant or an
//      assistant upgrade can be bought), stops against it and, in the staff panel, taps every
//      row whose price button is green (upgrades only while they cost a third of the wallet
//      or less), then closes the panel;
//   2b. taps the "LVL" button when it glows (a level-up: it takes the bonus) or its tick
//      wobbles, and buys the green upgrade rows by the same rule;
//   3. goes to the counter when customers queue and no cashier serves them, or when bills
//      the player has to collect pile up (six or more, or enough for the next purchase);
//      takes a rush when the rush button is offered (watching the rewarded ad it asks for);
//   3b. fills a waiting truck's order by what its order display shows: takes what it carries
//      of the order to the truck, else fetches the first product still wanted from its pile,
//      as many as the display asks for;
//   4. takes what it carries to a shelf of that product with room;
//   5. restocks the emptiest bought shelf with room for a few items: to its pile, stands
//      until it carries what the shelf can take (or all it can carry), then to the shelf;
//   6. otherwise waits at the counter, serving and collecting what comes.
// Screens that cover the game come first, as a person deals with them: it accepts the
// consent panel, closes an interstitial once its close button is there, and lets a rewarded
// ad run until its reward before closing it.
// Once a shop is bought out and the wallet holds the next shop's price, it walks out by the
// map exit, stands on that shop's price on the map and plays the new shop when it loads; on
// the map with nothing to buy it walks into the newest open shop. While a loading screen
// shows it keeps its finger off the screen.
// A tutorial step on screen comes before all of these: it lets go of the joystick, waits for
// the OK button and taps it.
// What has no way in through the interface yet is skipped and listed once. It uses no
// random numbers: a run repeats exactly with the world's seed.
#pragma once

#include <string>
#include <vector>

#include "app/sim/Finger.h"
#include "core/Enums.h"

namespace sf {

class Button;
class UpdateButtonControl;
class CashCounterManager;
class MapBuildingControl;
class MapControl;
class Scene;
class DataManager;
class PlayerManager;
class ShelfManager;
class ShelfUnlockManager;
class TutorialManager;

// One tutorial step as the bot met it: game seconds since the run began.
struct TutorialStepSeen {
    int step = 0;
    double shownAt = 0;
    double closedAt = -1;  // -1 while still on screen
};

class AutoPlayer {
public:
    explicit AutoPlayer(World& world);

    bool tapsTutorialOk = true;  // off: it waits for someone else to press OK

    // Decides and steers for the coming frame; call once before each frame.
    void BeforeFrame(double frameSeconds);

    // What it could not do, one line each ("cashier: …"), in the order met.
    const std::vector<std::string>& Skipped() const { return skipped_; }
    int WalksGivenUp() const { return walksGivenUp_; }
    int Trips() const { return trips_; }  // restocking trips to a pile
    int ConsentAccepted() const { return consentAccepted_; }
    int InterstitialsClosed() const { return interstitialsClosed_; }
    int RewardedWatched() const { return rewardedWatched_; }
    int TruckTrips() const { return truckTrips_; }  // trips to the truck with its products
    int RushesTapped() const { return rushTaps_; }
    // What the truck's order display shows of a product: pieces still wanted (0 when it is
    // not on the display or ticked).
    static int ShownWanted(ProductType t);
    const std::vector<TutorialStepSeen>& TutorialSteps() const { return tutorialSteps_; }

private:
    enum class Task {
        Decide,
        Enter,
        ToDoor,
        ToPile,
        AtPile,
        ToShelf,
        AtShelf,
        StepAway,
        ToCounter,
        AtCounter,
        ToSpot,
        AtSpot,
        TapDown,
        TapUp,
        ToMapExit,  // leaving the shop for the map
        OnMap,      // walking to a price or a door; the scene changes when it gets there
        ToDesk,
        PushDesk,
        AtDesk,
        InStaffPanel,
        InUpgrades,
        ToAisle,
        ToAisleEnd,
        ToOutside,
        ToTruck,
        AtTruck,
        WatchAd
    };

    bool Covered();
    bool Tutorial();  // true while a step is on screen: nothing else this frame
    void Decide();
    bool LeaveForNextShop(int money);
    void PlayMap();
    MapBuildingControl* Building(int area) const;
    void Walk(const Vector3& goal, Task walking);
    void Arrive();
    void Pile(double dt);
    void Shelf(double dt);
    void WatchCarried(int carried, double dt);
    void Counter();
    void Spot();
    void Truck(double dt);
    bool TruckWaiting() const;
    int CarriedForTruck() const;
    Vector3 TruckPlace() const;
    Vector3 TruckAisle(float z) const;
    bool TapRush();
    bool AdShowing() const;
    bool CounterNeedsMe() const;
    bool Bought(ProductType t) const;
    ShelfUnlockManager* NextSpot() const;
    ShelfManager* EmptiestShelf() const;
    int Carried(ProductType t) const;
    int CarriedTotal() const;
    Button* CashierButton() const;
    bool DeskCalls() const;
    bool LevelButtonCalls() const;
    void PushDesk(double dt);
    void StaffPanel();
    void Upgrades();
    // Taps `button` like a finger (pressed directly when it has no rectangle on screen), then
    // carries on with `then`.
    void Tap(Button* button, Task then);
    bool Buyable(const UpdateButtonControl* price, bool upgrade) const;
    void NoteSkips();
    void Skip(bool& noted, std::string line);

    World& world_;
    Finger finger_;
    DataManager* data_ = nullptr;
    PlayerManager* player_ = nullptr;
    CashCounterManager* counter_ = nullptr;
    const Scene* scene_ = nullptr;  // the scene it last saw, to notice a change
    MapControl* map_ = nullptr;

    Task task_ = Task::Enter;
    double taskTime_ = 0;  // seconds in the current task
    ProductType product_ = ProductType::Type01;
    ShelfUnlockManager* spot_ = nullptr;
    bool tapTried_ = false;  // the cashier's button was tapped once; not again
    Vector2 tapAt_{0.0f};
    Task afterTap_ = Task::Decide;
    double sinceDesk_ = 1e9;   // seconds since the last visit to the staff desk
    double sinceLevel_ = 1e9;  // since the last tap of the level button
    double sinceLook_ = 0;     // in a panel: since the last tap
    int deskFailures_ = 0;     // visits that opened nothing, in a row: the next waits longer
    int deskTries_ = 0;        // runs at the desk in this visit
    bool pushing_ = false;
    const Button* lastTapped_ = nullptr;
    int moneyAtTap_ = 0, sameTaps_ = 0;
    bool idle_ = false;       // waiting at the counter for want of anything better
    bool retried_ = false;    // stepped away once to walk into the shelf again
    int lastCarried_ = 0;     // of product_, to see items come and go
    double sinceChange_ = 0;  // seconds since that count last changed
    int boughtBefore_ = 0;    // shelves bought when it stepped onto the spot
    ShelfUnlockManager* failedSpot_ = nullptr;
    int spotFailures_ = 0;
    int walksGivenUp_ = 0;
    int trips_ = 0;
    bool forTruck_ = false;  // the pile visit fetches the truck's order
    int truckWant_ = 0;      // pieces of product_ the display asked for
    int truckTrips_ = 0;
    int rushTaps_ = 0;

    bool covered_ = false;      // a panel or an ad covers the game
    bool screenTapUp_ = false;  // a tap on it is down; lift it next frame
    Vector2 screenTap_{0.0f};
    int consentAccepted_ = 0;
    int interstitialsClosed_ = 0;
    int rewardedWatched_ = 0;

    double clock_ = 0;  // game seconds since the bot started
    int stepShown_ = -1;
    std::vector<TutorialStepSeen> tutorialSteps_;

    std::vector<std::string> skipped_;
    bool cashierNoted_ = false, assistantsNoted_ = false, truckNoted_ = false, spotNoted_ = false;
};

}  // namespace sf
