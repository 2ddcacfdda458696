// The services' screens. Canvases stack by sorting order: the shop's HUD (0), the settings
// panel (50), the countdown (700), the consent panel (800), the ad service's banner (900) and
// full-screen ads (1000), the frame-rate readout on top (1100). Every size is in units of the
// 720 × 1280 portrait canvas; on a 360 × 640 phone screen one unit is half a CSS pixel, so
// body text is at least 30 units and buttons at least 96 units (48 px) tall.
#include "scenes/ServicesUi.h"

#include "money/ExplodeCash.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "scenes/SceneKit.h"
#include "services/AdCanvasControl.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionManager.h"
#include "services/DisplayFrameRate.h"
#include "services/GDPRControl.h"
#include "services/SettingsPanelManager.h"
#include "services/TimerManager.h"

namespace sf {

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.13f, 0.15f, 0.2f, 1};
const Color kPaper{0.97f, 0.96f, 0.93f, 1};
const Color kGreen{0.24f, 0.7f, 0.38f, 1};
const Color kLink{0.16f, 0.42f, 0.8f, 1};
const Color kDim{0, 0, 0, 0.6f};

GameObject* FullScreen(Scene& s, GameObject* parent, std::string name, const Color& color) {
    RectTransform* rt = UIRect(s, parent, std::move(name), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->anchorMax = {1, 1};
    rt->gameObject->AddComponent<Image>()->color = color;  // takes the taps under it
    return rt->gameObject;
}

// A button: a coloured box with a caption, its press bound to `press`.
template <typename F>
Button* CaptionButton(Scene& s, GameObject* parent, std::string name, const Vector2& anchor,
                      const Vector2& position, const Vector2& size, const Color& color,
                      std::string caption, float fontSize, const Color& ink, F press) {
    Image* box = UIImage(s, parent, std::move(name), anchor, position, size, color);
    auto* button = box->gameObject->AddComponent<Button>();
    button->onClick.Subscribe(button, press);
    Text* t = UIText(s, box->gameObject, "Text", {0.5f, 0.5f}, {0, 0}, size, std::move(caption),
                     fontSize, ink);
    t->bold = true;
    return button;
}

void BuildConsentPanel(Scene& s, GDPRControl& gdpr) {
    // Above the loading screen (1000), which waits for this answer.
    Canvas* canvas = ScreenCanvas(s, "ConsentCanvas", 1050);
    gdpr.transform().SetParent(&canvas->transform(), false);
    GameObject* panel = FullScreen(s, canvas->gameObject, "GDPRPanel", {0.05f, 0.07f, 0.12f, 0.9f});
    Image* card = UIImage(s, panel, "Card", {0.5f, 0.5f}, {0, 0}, {640, 1000}, kPaper);
    GameObject* c = card->gameObject;
    UIImage(s, c, "Icon", {0.5f, 1}, {0, -95}, {140, 100}, kWhite, "cash")->raycastTarget = false;
    Text* title = UIText(s, c, "Title", {0.5f, 1}, {0, -200}, {590, 70}, "Before you open the shop",
                         44, kInk);
    title->bold = true;
    // The renderer wraps lines to the box; only the paragraph break is written here.
    UIText(s, c, "Body", {0.5f, 1}, {0, -460}, {560, 420},
           "Shopfloor is free because it shows ads. To show them, and to learn how the game "
           "is played, we process some data about this device and your play.\n\n"
           "Read how in our privacy policy and terms. You can change your mind in the "
           "settings at any time.",
           31, kInk);
    GDPRControl* g = &gdpr;
    CaptionButton(s, c, "PrivacyButton", {0.5f, 0}, {-150, 240}, {270, 96}, kPaper,
                  "Privacy policy", 32, kLink, [g] { g->OnLinkButtonPressed(kPrivacyAddress); });
    CaptionButton(s, c, "TermsButton", {0.5f, 0}, {150, 240}, {270, 96}, kPaper, "Terms of use", 32,
                  kLink, [g] { g->OnLinkButtonPressed(kTermsAddress); });
    CaptionButton(s, c, "AcceptButton", {0.5f, 0}, {0, 110}, {520, 120}, kGreen, "ACCEPT AND PLAY",
                  44, kWhite, [g] { g->OnGDPRAcceptButtonPressed(); });
    panel->SetActive(false);
    gdpr.GDPRPanel = panel;
}

void BuildCountdown(Scene& s, AdCanvasControl& control) {
    Canvas* canvas = ScreenCanvas(s, "AdCanvas", 700);
    control.transform().SetParent(&canvas->transform(), false);
    // The overlay is the control's own object, so switching it off ends the countdown.
    GameObject* overlay = control.gameObject;
    overlay->AddComponent<RectTransform>()->anchorMax = {1, 1};
    overlay->GetComponent<RectTransform>()->anchorMin = {0, 0};
    overlay->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    control.canvasGroup = overlay->AddComponent<CanvasGroup>();
    control.canvasGroup->alpha = 0;
    control.canvasGroup->blocksRaycasts = false;  // the player keeps walking under it
    // Under the money panel, where the eye already goes.
    Image* box =
        UIImage(s, overlay, "Panel", {0.5f, 1}, {0, -230}, {320, 150}, {0.1f, 0.12f, 0.16f, 0.85f});
    box->raycastTarget = false;
    box->transform().SetLocalScale(Vector3(0.0f));
    UIText(s, box->gameObject, "Caption", {0.5f, 0.5f}, {-60, 0}, {180, 60}, "AD IN", 40, kWhite)
        ->bold = true;
    Text* digit = UIText(s, box->gameObject, "TimerText", {0.5f, 0.5f}, {90, 0}, {100, 120}, "5",
                         84, {1, 0.85f, 0.25f, 1});
    digit->bold = true;
    digit->text.reserve(8);
    control.Panel = box->gameObject;
    control.TimerText = digit;
}

void BuildFrameRate(Scene& s, DisplayFrameRate& readout) {
    Canvas* canvas = ScreenCanvas(s, "FrameRateCanvas", 1100);
    readout.transform().SetParent(&canvas->transform(), false);
    RectTransform* rt =
        UIRect(s, canvas->gameObject, "Label", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
    rt->anchorMax = {1, 1};  // the whole screen, a little in from its edges
    Text* label = rt->gameObject->AddComponent<Text>();
    label->raycastTarget = false;
    label->text.reserve(48);
    readout.label = label;
    readout.fontSize = 28;  // canvas units: about 14 CSS px on a 360 px wide phone
    label->gameObject->SetActive(false);
}

}  // namespace

Prefab CashBurstPrefab() {
    return {"ExplodeCash", [](GameObject& root) {
                root.AddComponent<RectTransform>();
                auto* burst = root.AddComponent<ExplodeCash>();
                burst->picture = {"Cash", [](GameObject& pic) {
                                      auto* rt = pic.AddComponent<RectTransform>();
                                      rt->sizeDelta = {72, 48};
                                      auto* image = pic.AddComponent<Image>();
                                      image->sprite = "cash";
                                      image->raycastTarget = false;
                                  }};
            }};
}

void BuildServiceManagers(Scene& s) {
    // Consent first: the ads wrapper's start asks the service, whose answer it waits for.
    auto* gdpr = s.CreateObject("GDPRControl")->AddComponent<GDPRControl>();
    BuildConsentPanel(s, *gdpr);
    s.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    s.CreateObject("AttributionManager")->AddComponent<AttributionManager>();
    auto* ads = s.CreateObject("AdsManager")->AddComponent<AdsManager>();
    ads->InterstitialDelay = 60;  // a minute of play between interstitials
    ads->ExplodeCashTemplate = CashBurstPrefab();
    s.CreateObject("TimerManager")->AddComponent<TimerManager>();
    BuildCountdown(s, *s.CreateObject("AdCanvasControl")->AddComponent<AdCanvasControl>());
    BuildFrameRate(s, *s.CreateObject("DisplayFrameRate")->AddComponent<DisplayFrameRate>());
}

void BuildSettingsPanel(Scene& s) {
    Canvas* canvas = ScreenCanvas(s, "SettingsCanvas", 50);
    auto* settings = canvas->gameObject->AddComponent<SettingsPanelManager>();
    if (GameObject* player = s.Find("Player"))
        settings->player = player->GetComponent<PlayerController>();
    SettingsPanelManager* m = settings;

    // The gear in the upper right corner; the money panel holds the upper left.
    Image* gear = UIImage(s, canvas->gameObject, "SettingsButton", {1, 1}, {-70, -70}, {96, 96},
                          {0.1f, 0.12f, 0.16f, 0.75f});
    gear->gameObject->AddComponent<Button>()->onClick.Subscribe(m, [m] { m->OpenSettingsPanel(); });
    UIImage(s, gear->gameObject, "Gear", {0.5f, 0.5f}, {0, 0}, {70, 70}, kWhite, "gear")
        ->raycastTarget = false;

    GameObject* dim = FullScreen(s, canvas->gameObject, "BGBlackImage", kDim);
    settings->BGBlackImage = dim;
    Image* panel =
        UIImage(s, canvas->gameObject, "SettingsPanelBG", {0.5f, 0.5f}, {0, 0}, {580, 700}, kPaper);
    GameObject* p = panel->gameObject;
    settings->SettingsPanelBG = p;
    Text* title = UIText(s, p, "Title", {0.5f, 1}, {0, -80}, {500, 80}, "SETTINGS", 52, kInk);
    title->bold = true;
    CaptionButton(s, p, "CloseButton", {1, 1}, {-60, -60}, {96, 96}, {0.85f, 0.3f, 0.25f, 1},
                  "\xC3\x97", 64, kWhite, [m] { m->CloseSettingPanel(); });

    auto row = [&](const char* name, const char* caption, float y, auto press) {
        GameObject* r = UIRect(s, p, name, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {500, 110})->gameObject;
        Text* t = UIText(s, r, "Caption", {0, 0.5f}, {150, 0}, {300, 80}, caption, 40, kInk);
        t->alignment = TextAlignment::Left;
        Image* toggle =
            UIImage(s, r, "Toggle", {1, 0.5f}, {-90, 0}, {170, 96}, kWhite, "toggle_on");
        toggle->gameObject->AddComponent<Button>()->onClick.Subscribe(m, press);
        return toggle;
    };
    settings->SoundButtonToggleImage =
        row("SoundRow", "Sound", -220, [m] { m->OnSettingsButtonPressed(); });
    settings->HapticButtonToggleImage =
        row("HapticRow", "Vibration", -350, [m] { m->OnHapticButtonPressed(); });
    settings->PrivacyButton =
        CaptionButton(s, p, "PrivacyButton", {0.5f, 0}, {0, 110}, {440, 100}, kLink,
                      "Privacy and consent", 36, kWhite, [m] { m->OnPrivacyButtonPressed(); })
            ->gameObject;
    dim->SetActive(false);
    p->SetActive(false);
}

}  // namespace sf
