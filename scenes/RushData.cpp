// Rush hour in a shop area.
//
// When rushes are offered: a rush pays most where money flows, so none is offered before the
// shop has two assistants at work (with fewer the button starts hidden anyway). The first
// comes two minutes after that, once the player has seen the assistants run the floor and
// the counter fill; then one five minutes after each rush ends, so a rush stays a treat (a
// fifth of the time at most) rather than the normal state of the shop. An offer stands for
// 45 s, long enough to finish a restocking trip and tap it; one nobody takes goes away and
// comes back three minutes later.
//
// The button sits at the right edge under the money panel, clear of the truck's pointer at
// the edges' corners and of the thumb on the joystick in the screen's lower half.
#include "scenes/RushData.h"

#include "core/DataManager.h"
#include "core/Products.h"
#include "customers/CustomerSpawner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rush/RushButtonControl.h"
#include "rush/RushManager.h"
#include "rush/RushOfferControl.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopArea.h"
#include "staff/DeliveryBoyManager.h"

namespace sf {

namespace {

const Color kGold{1.0f, 0.8f, 0.2f, 1};

RushButtonControl* BuildButton(Scene& s, GameObject* hud) {
    RectTransform* holder =
        UIRect(s, hud, "RushButton", {1, 1}, {0.5f, 0.5f}, {-95, -250}, {150, 150});
    GameObject* button = holder->gameObject;
    auto* control = button->AddComponent<RushButtonControl>();
    Image* glow = UIImage(s, button, "Glow", {0.5f, 0.5f}, {0, 0}, {190, 190},
                          {1, 0.85f, 0.3f, 0.55f}, "ring");
    glow->raycastTarget = false;
    control->Glow = glow->gameObject;
    Image* body =
        UIImage(s, button, "Body", {0.5f, 0.5f}, {0, 0}, {140, 140}, {1, 1, 1, 1}, "rush");
    control->RushButton = body->gameObject;
    auto* press = button->AddComponent<Button>();
    press->targetGraphic = body;
    Text* label = UIText(s, button, "Label", {0.5f, 0.5f}, {0, -92}, {200, 40}, "RUSH HOUR", 26,
                         {1, 1, 1, 1});
    label->bold = true;
    control->timerText = UIText(s, body->gameObject, "Timer", {0.5f, 0.5f}, {0, 0}, {140, 60},
                                ":60", 46, {0.25f, 0.12f, 0.0f, 1});
    control->timerText->bold = true;
    control->timerText->gameObject->SetActive(false);
    Image* video =
        UIImage(s, button, "VideoIcon", {0.5f, 0.5f}, {52, 52}, {56, 44}, {1, 1, 1, 1}, "video");
    video->raycastTarget = false;
    control->videoIcon = video->gameObject;
    video->gameObject->SetActive(false);
    button->transform.SetLocalScale(Vector3(0.0f));  // shown by an offer
    return control;
}

}  // namespace

RushManager* BuildRush(Scene& s, const AreaDesign& /*design*/, DataManager& data, Canvas& hud) {
    // The vignette covers the whole screen under the buttons and takes no touches.
    RectTransform* frame =
        UIRect(s, hud.gameObject, "GoldenVignette", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    frame->anchorMax = {1, 1};
    auto* vignette = frame->gameObject->AddComponent<Image>();
    vignette->sprite = "vignette";
    vignette->color = {kGold.r, kGold.g, kGold.b, 0};
    vignette->raycastTarget = false;

    GameObject* go = s.CreateObject("RushManager");
    auto* rush = go->AddComponent<RushManager>();
    rush->goldenVignette = vignette;
    rush->rushButtonControl = BuildButton(s, hud.gameObject);
    rush->rushButton = rush->rushButtonControl->gameObject;
    rush->timerText = rush->rushButtonControl->timerText;
    rush->c1 = data.c1;
    rush->c2 = data.c2;
    rush->player = data.player;
    for (ProductType t : kAllProducts)
        if (GameObject* boy = data.Assistant(t))
            if (auto* manager = boy->GetComponent<DeliveryBoyManager>())
                rush->alldeliveryman.push_back(manager);

    auto* offers = go->AddComponent<RushOfferControl>();
    offers->rushManager = rush;
    offers->assistantsNeeded = 2;
    offers->firstOffer = 120;
    offers->afterRush = 300;
    offers->offerLasts = 45;
    offers->retryAfter = 180;
    return rush;
}

}  // namespace sf
