// The screen of the local ad service's house ads: a full-screen card (interstitial or
// rewarded) and a banner strip along the bottom, both built as interface objects in the
// persistent scene so that the renderer draws them as it draws every panel. It reads the
// service each frame and forwards taps: the card is a click, the close button closes.
// Made by LocalAdService when it starts; it does nothing under any other ad service.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace sf {

class Button;
class Image;
class LocalAdService;
class Text;

class HouseAdScreen : public Component {
public:
    static constexpr int kSortingOrder = 1000;       // above every panel of the game
    static constexpr int kBannerSortingOrder = 900;  // above the game, below a full-screen ad

    void Awake() override;
    void Update() override;

    // The parts, for tests and tools (scene paths: HouseAds/…, HouseBanner).
    GameObject* Card() const { return card_; }
    GameObject* CloseButton() const { return close_; }
    GameObject* Banner() const { return banner_.Get(); }

private:
    LocalAdService* Service() const;
    void Refresh(LocalAdService& ads);
    void ShowCreative(bool rewarded, int number);

    GameObject* full_ = nullptr;  // backdrop and everything on it
    GameObject* card_ = nullptr;
    GameObject* close_ = nullptr;
    GameObject* wait_ = nullptr;  // the seconds until the close button, where it will be
    GameObject* progress_ = nullptr;
    Image* progressFill_ = nullptr;
    Text* waitText_ = nullptr;
    Text* progressText_ = nullptr;
    Text* headline_ = nullptr;
    Text* body_ = nullptr;
    Text* action_ = nullptr;
    Text* badge_ = nullptr;
    Handle<GameObject> banner_;
    int shownSeconds_ = -1;  // last whole second written to the labels
    int lastShows_ = -1;     // which creative is up
    char label_[48] = {};
};

}  // namespace sf
