// Constants: the stems of the storage keys (each holds its own name; core/Keys.h gives each
// key its store, type and default, and is what readers and writers use), the tutorial texts and
// the shared attention pulse. A per-area key is the stem followed by the area number.
#pragma once

#include <string>
#include <string_view>

namespace sf {

class GameObject;

struct Constants {
    Constants() = delete;

    // Save store.
    static constexpr std::string_view TutorialIndex = "TutorialIndex";
    static constexpr std::string_view price = "price";
    static constexpr std::string_view unlockNum = "unlockNum";
    static constexpr std::string_view apple = "apple";
    static constexpr std::string_view milk = "milk";
    static constexpr std::string_view water = "water";
    static constexpr std::string_view cereal = "cereal";
    static constexpr std::string_view banana = "banana";
    static constexpr std::string_view egg = "egg";
    static constexpr std::string_view fish = "fish";
    static constexpr std::string_view meat = "meat";
    static constexpr std::string_view appled = "appled";
    static constexpr std::string_view milkd = "milkd";
    static constexpr std::string_view waterd = "waterd";
    static constexpr std::string_view cereald = "cereald";
    static constexpr std::string_view bananad = "bananad";
    static constexpr std::string_view eggd = "eggd";
    static constexpr std::string_view fishd = "fishd";
    static constexpr std::string_view meatd = "meatd";
    static constexpr std::string_view c1 = "c1";
    static constexpr std::string_view c2 = "c2";
    static constexpr std::string_view numberOfAssitantUnlocked = "numberOfAssitantUnlocked";
    static constexpr std::string_view hr1 = "hr1";
    static constexpr std::string_view hs1 = "hs1";
    static constexpr std::string_view hc1 = "hc1";
    // The shelf flags and assistant flags above, in product order.
    static constexpr std::string_view ShelfStems[] = {apple,  milk, water, cereal,
                                                      banana, egg,  fish,  meat};
    static constexpr std::string_view AssistantStems[] = {appled,  milkd, waterd, cereald,
                                                          bananad, eggd,  fishd,  meatd};

    // Preference store.
    static constexpr std::string_view FirstCustomer = "FirstCustomer";
    static constexpr std::string_view GameOpened = "GameOpened";
    static constexpr std::string_view LevelPlayTime = "LevelPlayTime";
    static constexpr std::string_view FirstRushHourTaken = "FirstRushHourTaken";
    static constexpr std::string_view CurrentArea = "CurrentArea";
    static constexpr std::string_view Sound = "Sound";
    static constexpr std::string_view Haptic = "Haptic";
    static constexpr std::string_view GDPRAccepted = "GDPRAccepted";
    static constexpr std::string_view DeliveryManIndex = "DeliveryManIndex";
    static constexpr std::string_view Cashier = "Cashier";
    static constexpr std::string_view Area = "Area";
    static constexpr std::string_view AreaLoaded = "AreaLoaded";
    static constexpr std::string_view DeliveryTruckPresent = "DeliveryTruckPresent";
    static constexpr std::string_view DeliveryTruckAppearTime = "DeliveryTruckAppearTime";

    // Tutorial texts, by the step at which each is shown.
    static constexpr std::string_view FirstTutorialText = "COLLECT ITEMS FROM INVENTORY.";
    static constexpr std::string_view SecondTutorialText = "PUT THE ITEMS ON SHELF.";
    static constexpr std::string_view ThirdTutorialText = "COLLECT MONEY FROM CUSTOMERS.";
    static constexpr std::string_view FourthTutorialText = "NOW YOU CAN UNLOCK NEW SHELF.";
    static constexpr std::string_view FifthTutorialText = "NOW YOU CAN HIRE CASHIER.";
    static constexpr std::string_view SixthTutorialText = "NOW YOU CAN HIRE ASSISTANT.";
    static constexpr std::string_view SeventhTutorialText = "YOU GOT ONLINE ORDERS.";
    static constexpr std::string_view EighthTutorialText = "NOW YOU CAN OPEN NEW SHOP.";

    // A per-area key: the stem followed by the area number, no separator.
    static std::string AreaKey(std::string_view stem, int area);

    // Starts the endless attention pulse on `object` after `StartDelay` seconds; stopped by
    // killing the tweens whose id is the object's name.
    static void EnticingAnimation(GameObject* object, float InitialScale, float StartDelay);
};

}  // namespace sf
