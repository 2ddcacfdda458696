// Rush hour: a 60-second boost of a shop. Every money object collected is worth 5 more, all
// money turns golden, a golden vignette pulses over the screen and the assistants' reach
// widens to 6 m. The first rush a player takes is free; later ones cost a rewarded ad
// (placement "rush_hour"). A rush still running when the scene goes carries on in the next
// shop scene if more than 5 s are left.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class CustomerSpawner;
class DeliveryBoyManager;
class Image;
class Material;
class PlayerManager;
class RushButtonControl;
class Text;
struct AdEvent;

class RushManager : public Component {
public:
    static inline RushManager* instance = nullptr;
    CustomerSpawner *c1 = nullptr, *c2 = nullptr, *c3 = nullptr, *c4 = nullptr;  // untouched
    std::vector<DeliveryBoyManager*> alldeliveryman;  // whose reach a rush widens
    bool rush = false;                                // a rush is running
    float timer = 60;                                 // seconds left; 60 again after a rush
    Text* timerText = nullptr;                        // the countdown on the button
    Material* moneyMat = nullptr;                     // shared by every money object
    const char* goldTexture = "goldcash";             // its base texture in a rush
    const char* normalTexture = "cash";               // and outside one
    PlayerManager* player = nullptr;                  // not used by the rush
    GameObject* rushButton = nullptr;                 // not used by the rush
    RushButtonControl* rushButtonControl = nullptr;
    Image* goldenVignette = nullptr;  // full-screen golden frame, its alpha pulses in a rush

    static constexpr int kBonus = 5;           // added to each collected money object
    static constexpr float kReach = 6;         // metres: the assistants' reach in a rush
    static constexpr float kCarryOverMin = 5;  // seconds left that a new scene carries on

    // Operations.
    void EnableRushButton();              // offer a rush
    void DisableRushButton(float delay);  // withdraw the offer at once; delay has no effect
    void GiveRush();                      // the rewarded ad's reward
    void Rush(bool startFromPrevious);    // start, or carry on with the time left
    Routine CountDown();
    bool Offered() const;  // the button is offered, or waits for an ad

    // The rewarded ad of placement "rush_hour", through the ads wrapper.
    bool RewardedReady() const;
    void ShowRewarded();
    void RewardedNotAvailable();

    // The assistants' reach: the sphere on an assistant's first child; 0 without one.
    static float ReachOf(const DeliveryBoyManager& boy);
    static void SetReach(DeliveryBoyManager& boy, float radius);

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;

private:
    void OnAdEvent(const AdEvent& e);
    void EndRush();
    void ShowTimer();
    void SetMoneyTexture(const char* picture);
    void Carry();

    bool rushScheduled = false;       // an offer waits for a rewarded ad to load
    std::vector<float> reachBefore_;  // each assistant's reach when the rush began
};

}  // namespace sf
