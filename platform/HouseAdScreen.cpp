// The house ads' screen: built once, then only switched and refreshed.
#include "platform/HouseAdScreen.h"

#include <cstdio>

#include "platform/LocalAdService.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sf {

namespace {

// Our own creatives: the game advertising itself, as house ads do.
struct Creative {
    const char* headline;
    const char* body;
    const char* action;
    const char* picture;
};
constexpr Creative kCreatives[] = {
    {"THREE SHOPS,\nONE TOWN", "Open a second store across the\nstreet and watch both earn.",
     "PLAY NOW", "cash"},
    {"FRESH EVERY\nMORNING", "Stock the shelves, serve the queue,\nhire a crew that never sleeps.",
     "GET IT FREE", "apple"},
    {"RUSH HOUR\nIS COMING", "Every bill counts double for a\nminute. Are your shelves full?",
     "TRY IT", "milk"},
};
constexpr int kCreativeCount = sizeof kCreatives / sizeof kCreatives[0];

const Color kBackdrop{0.07f, 0.09f, 0.16f, 0.97f};
const Color kCardColour{0.98f, 0.96f, 0.90f, 1};
const Color kInk{0.12f, 0.13f, 0.18f, 1};
const Color kAccent{0.96f, 0.55f, 0.16f, 1};
const Color kGreen{0.24f, 0.70f, 0.38f, 1};

RectTransform* MakeRect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 position, Vector2 size) {
    GameObject* go = parent->GetScene().CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// Boxes keep the image's default raycastTarget, so callers that only decorate turn it off
// themselves, as the band, art and bars do; otherwise they could take a tap meant for a button
// behind them.
Image* Box(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
           const Color& color, const char* sprite = "") {
    auto* image =
        MakeRect(parent, name, anchor, anchor, position, size)->gameObject->AddComponent<Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

Text* Label(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
            const char* text, float fontSize, const Color& color, bool bold = false) {
    auto* t =
        MakeRect(parent, name, anchor, anchor, position, size)->gameObject->AddComponent<Text>();
    t->text = text;
    t->text.reserve(96);  // labels change in place without allocating
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    // A label takes no taps, so pressing the X or the banner's words still reaches the button
    // under the text.
    t->raycastTarget = false;
    return t;
}

GameObject* RootCanvas(Scene& scene, const char* name, int sortingOrder) {
    GameObject* go = scene.CreateObject(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;
    return go;
}

}  // namespace

// Gives null when the ad service in use is not a LocalAdService. It is looked up again at each
// use, and the callers do nothing on null.
LocalAdService* HouseAdScreen::Service() const {
    return dynamic_cast<LocalAdService*>(&GetWorld().GetServices().Ads());
}

// Builds the whole tree with placeholder texts and keeps pointers to the parts that change.
// Refresh uses full_, close_, wait_ and the others without a null check, so this must have run to
// its end before the first Refresh.
void HouseAdScreen::Awake() {
    World& world = GetWorld();
    Scene& scene = gameObject->GetScene();
    world.DontDestroyOnLoad(gameObject);
    gameObject->AddComponent<RectTransform>();
    auto* canvas = gameObject->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;

    // The backdrop takes every tap on the screen, so nothing of the game underneath is hit.
    RectTransform* full = MakeRect(gameObject, "Ad", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    full_ = full->gameObject;
    full_->AddComponent<Image>()->color = kBackdrop;

    Image* card = Box(full_, "Card", {0.5f, 0.5f}, {0, 20}, {600, 860}, kCardColour);
    card_ = card->gameObject;
    // The card is the one click target: band, art, action box and labels on it have raycastTarget
    // off, so a tap on them lands here.
    card_->AddComponent<Button>()->onClick.Subscribe(this, [this] {
        if (LocalAdService* ads = Service()) ads->Click();
    });
    badge_ = Label(card_, "Badge", {0, 1}, {100, -36}, {170, 40}, "AD", 26, kInk, true);
    Box(card_, "Band", {0.5f, 1}, {0, -230}, {600, 300}, kAccent)->raycastTarget = false;
    Image* art = Box(card_, "Art", {0.5f, 1}, {0, -230}, {220, 220}, {1, 1, 1, 1}, "cash");
    art->raycastTarget = false;
    art->preserveAspect = true;
    headline_ = Label(card_, "Headline", {0.5f, 0.5f}, {0, -60}, {560, 150}, "", 54, kInk, true);
    body_ = Label(card_, "Body", {0.5f, 0.5f}, {0, -190}, {560, 110}, "", 30, kInk);
    Image* action = Box(card_, "Action", {0.5f, 0}, {0, 90}, {420, 100}, kGreen);
    action->raycastTarget = false;  // the card behind it takes the tap
    action_ = Label(action->gameObject, "Text", {0.5f, 0.5f}, {0, 0}, {400, 90}, "", 40,
                    {1, 1, 1, 1}, true);

    // The close button in the upper right corner, and the seconds until it comes.
    Image* close = Box(full_, "Close", {1, 1}, {-70, -70}, {96, 96}, {0.2f, 0.22f, 0.3f, 0.95f});
    close_ = close->gameObject;
    Label(close_, "X", {0.5f, 0.5f}, {0, 4}, {90, 90}, "\xC3\x97", 64, {1, 1, 1, 1}, true);
    close_->AddComponent<Button>()->onClick.Subscribe(this, [this] {
        if (LocalAdService* ads = Service()) ads->Close();
    });
    Image* wait = Box(full_, "Wait", {1, 1}, {-70, -70}, {96, 96}, {0.2f, 0.22f, 0.3f, 0.6f});
    wait->raycastTarget = false;
    wait_ = wait->gameObject;
    waitText_ = Label(wait_, "Seconds", {0.5f, 0.5f}, {0, 0}, {90, 90}, "2", 44, {1, 1, 1, 0.9f});

    // The rewarded ad's progress: a bar under the card that fills over the reward's time.
    Image* bar = Box(full_, "Progress", {0.5f, 0}, {0, 90}, {600, 36}, {1, 1, 1, 0.25f});
    bar->raycastTarget = false;
    progress_ = bar->gameObject;
    progressFill_ = Box(progress_, "Fill", {0.5f, 0.5f}, {0, 0}, {600, 36}, {0.98f, 0.8f, 0.2f, 1});
    progressFill_->type = ImageType::Filled;
    progressFill_->fillMethod = FillMethod::Horizontal;
    progressFill_->fillAmount = 0;
    progressFill_->raycastTarget = false;
    progressText_ =
        Label(progress_, "Label", {0.5f, 1}, {0, 40}, {600, 50}, "", 32, {1, 1, 1, 1}, true);
    // Hidden until Refresh sees that the service is showing an ad. The object above it stays on,
    // because a switched-off object would get no Update to bring the ad up.
    full_->SetActive(false);

    // The banner: its own canvas, so a full-screen ad covers it.
    GameObject* banner = RootCanvas(scene, "HouseBanner", kBannerSortingOrder);
    // This canvas has no parent, so it needs its own call to outlive a scene load.
    world.DontDestroyOnLoad(banner);
    RectTransform* strip =
        MakeRect(banner, "Strip", {0, 0}, {1, 0}, {0, LocalAdService::kBannerHeight / 2},
                 {0, LocalAdService::kBannerHeight});
    strip->gameObject->AddComponent<Image>()->color = {0, 0, 0, 1};  // opaque black, as asked
    strip->gameObject->AddComponent<Button>()->onClick.Subscribe(this, [this] {
        if (LocalAdService* ads = Service()) ads->ClickBanner();
    });
    Box(strip->gameObject, "Icon", {0, 0.5f}, {60, 0}, {70, 70}, {1, 1, 1, 1}, "cash")
        ->raycastTarget = false;
    Label(strip->gameObject, "Text", {0.5f, 0.5f}, {30, 12}, {520, 44},
          "SHOPFLOOR: open your next shop", 30, {1, 1, 1, 1}, true);
    Label(strip->gameObject, "Small", {0.5f, 0.5f}, {30, -24}, {520, 30}, "House ad - tap to see",
          22, {0.75f, 0.78f, 0.85f, 1});
    banner->SetActive(false);
    // The banner is not a child of this object and may be gone first, so Refresh asks banner_ for
    // a live pointer before using it.
    banner_ = banner;
}

void HouseAdScreen::ShowCreative(bool rewarded, int number) {
    // Show counts cycle through the three entries: 1, 2, 3, 4 pick 1, 2, 0, 1. The number must not
    // be negative, since a negative remainder would index before the array.
    const Creative& c = kCreatives[number % kCreativeCount];
    headline_->text = c.headline;
    body_->text = c.body;
    action_->text = c.action;
    badge_->text = rewarded ? "REWARD" : "AD";
    // Art is found by the name Awake gave it, so the two must match; if it isn't found the old
    // picture stays.
    if (auto* art = card_->transform.Find("Art"))
        if (auto* image = art->gameObject->GetComponent<Image>()) image->sprite = c.picture;
}

void HouseAdScreen::Update() {
    if (LocalAdService* ads = Service()) Refresh(*ads);
}

// Pulls its state from the service each frame. Switches and the bar follow at once, the countdown
// texts only when the whole second changes.
void HouseAdScreen::Refresh(LocalAdService& ads) {
    if (GameObject* banner = banner_.Get())
        if (banner->ActiveSelf() != ads.IsBannerShown()) banner->SetActive(ads.IsBannerShown());
    const bool showing = ads.IsShowing();
    if (full_->ActiveSelf() != showing) full_->SetActive(showing);
    if (!showing) {
        // -1 matches no second count, so the next ad writes its texts even if it and the last one
        // were both seen at second 0.
        shownSeconds_ = -1;
        return;
    }
    const bool rewarded = ads.ShowingFormat() == AdFormat::Rewarded;
    // Either count rising changes the sum, so two ads in a row are told apart even if no frame
    // fell between them: 2 + 1 becomes 3 + 1 and the next creative shows.
    const int shows = ads.Shows(AdFormat::Interstitial) + ads.Shows(AdFormat::Rewarded);
    if (shows != lastShows_) {
        lastShows_ = shows;
        ShowCreative(rewarded, shows);
    }
    const bool canClose = ads.CanClose();
    if (close_->ActiveSelf() != canClose) close_->SetActive(canClose);
    if (wait_->ActiveSelf() != !canClose) wait_->SetActive(!canClose);
    if (progress_->ActiveSelf() != rewarded) progress_->SetActive(rewarded);
    const int second = static_cast<int>(ads.ShownSeconds());
    // Set before the early return below, so the bar moves smoothly and not in one-second jumps.
    if (rewarded) progressFill_->fillAmount = ads.RewardProgress();
    if (second == shownSeconds_) return;
    shownSeconds_ = second;
    if (!canClose) {
        // With a wait of 2 seconds, second 0 shows 2 and second 1 shows 1. A wait of 2.5 would be
        // cut to 2, so second 2 leaves 0, and the lower bound of 1 keeps a zero from showing.
        const int left = static_cast<int>(LocalAdService::kCloseAfterSeconds) - second;
        std::snprintf(label_, sizeof label_, "%d", left > 0 ? left : 1);
        waitText_->text.assign(label_);
    }
    if (rewarded) {
        const int left = static_cast<int>(LocalAdService::kRewardSeconds) - second;
        // For a 5-second reward, second 3 reads "Reward in 2 s"; from second 5, or sooner if the
        // service reports it earned, the closing text takes over.
        if (ads.RewardEarned() || left <= 0)
            std::snprintf(label_, sizeof label_, "Reward earned - close the ad");
        else
            std::snprintf(label_, sizeof label_, "Reward in %d s", left);
        progressText_->text.assign(label_);
    }
}

}  // namespace sf
