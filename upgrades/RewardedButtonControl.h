// The rewarded cash button beside a price button: "+$" and the cash reward, on the "ad ready"
// picture while a rewarded ad can be shown. A press asks for a rewarded ad for the cash
// reward; the reward's receiver pays, never the button. It gives money toward the purchase
// beside it and buys nothing.
#pragma once

#include "platform/GameObject.h"
#include "platform/ui/Picture.h"

namespace sf {

class Image;
class Text;
struct AdEvent;

class RewardedButtonControl : public Component {
public:
    Image* ButtonImage = nullptr;  // may be absent
    Picture HasAdsSprite;          // a rewarded ad is ready
    Picture NoAdsSprite;           // none ready, or one has started playing
    Text* RewardText = nullptr;    // "+$" and the amount; may be absent

    void OnEnable() override;  // listens to the wallet and to the ad service
    void OnDisable() override;

    void UpdateButton();
    void OnMoneyIncreased();
    // The press handler.
    void ShowRewardedVideo();

    bool AdReady() const;  // what the picture says
    void Inspect(Inspector& v) override;

private:
    void OnAdEvent(const AdEvent& e);
};

}  // namespace sf
