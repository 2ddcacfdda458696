/*
 * Settles consent by a race between the ad service's Started event and a delayed call set up in
 * Start. Whichever comes first runs Decide, and decided_ makes the later one return at once.
 * Decide either shows the panel and leaves the rest to the accept button, or sets GDPRApplied and
 * raises OnGDPRVerified itself. The stored GDPRAccepted key carries the outcome to later runs,
 * where OnEnable can set GDPRApplied before either racer arrives.
 */
#include "services/GDPRControl.h"

#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {

// A duplicate destroys its whole hierarchy from the root and returns before it can replace
// Instance or be marked to outlive the scene.
void GDPRControl::Awake() {
    // A second start-up scene brings a second panel: the first control and panel stay.
    if (Instance && Instance != this) {
        GetWorld().Destroy(gameObject->Root());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(gameObject);
}

void GDPRControl::OnEnable() {
    // Settled on an earlier run: the loading screen need not wait for the ad service.
    if (GetWorld().GetServices().Prefs().GetInt(Keys::GDPRAccepted.Name()) == 1) GDPRApplied = true;
}

void GDPRControl::Start() {
    AdService& ads = GetWorld().GetServices().Ads();
    ads.callbacks.Subscribe(this, [this](const AdEvent& e) {
        if (e.type == AdEventType::Started) OnAdServiceStarted(e.consentDialog);
    });
    GetWorld()
        .Tweens()
        .DelayedCall(startedCallbackTimeout, [this] { OnStartedCallbackMissing(); })
        .SetLink(this);
}

void GDPRControl::OnDisable() {
    GetWorld().GetServices().Ads().callbacks.Unsubscribe(this);
}

void GDPRControl::OnDestroy() {
    GetWorld().GetServices().Ads().callbacks.Unsubscribe(this);
    // The comparison matters for a duplicate removed in Awake: its destruction must not clear the
    // pointer to the control that stays.
    if (Instance == this) Instance = nullptr;
}

void GDPRControl::EnablePanel() {
    if (GDPRPanel) GDPRPanel->SetActive(true);
}

bool GDPRControl::IsInternetAvailable() const {
    return GetWorld().GetServices().GetDevice().IsInternetReachable();
}

void GDPRControl::OnAdServiceStarted(ConsentDialogState consentDialog) {
    if (decided_) return;  // the wait ran out first; the decision stands for this run
    // Set before Decide, whose online branch reads it; the offline branch overwrites it with true.
    IsGDPRApplies = consentDialog == ConsentDialogState::Applies;
    Decide(!IsInternetAvailable());
}

void GDPRControl::OnStartedCallbackMissing() {
    if (decided_) return;
    LogLine("consent", "the ad service has not started after " +
                           std::to_string(static_cast<int>(startedCallbackTimeout)) +
                           " s; deciding as without internet");
    Decide(true);
}

// On a first run online where the rules do not apply, settledBefore and show are both false, so 1
// is stored and the event is raised without a panel. On a first run offline, show is true. Once
// the key exists, show is false on both branches and the event is raised without writing the key
// again.
void GDPRControl::Decide(bool offline) {
    decided_ = true;
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    const bool settledBefore = prefs.HasKey(Keys::GDPRAccepted.Name());
    bool show = false;
    if (offline) {
        // Without internet we cannot know where the player is: ask, as if the rules applied.
        IsGDPRApplies = true;
        show = !settledBefore;
    } else {
        show = !settledBefore && IsGDPRApplies;
    }
    if (show) {
        EnablePanel();
        // GDPRApplied and the event stay pending here until OnGDPRAcceptButtonPressed completes
        // them.
        return;
    }
    if (!settledBefore) prefs.SetInt(Keys::GDPRAccepted.Name(), 1);
    GDPRApplied = true;
    OnGDPRVerified.Invoke();
}

// Consent reaches the ad service before the event, so listeners that start work on it find it
// already passed on. When the panel was reopened after an earlier answer the key exists and
// neither call in the block repeats, but the event is raised again, so listeners must tolerate
// more than one.
void GDPRControl::OnGDPRAcceptButtonPressed() {
    Services& services = GetWorld().GetServices();
    if (!services.Prefs().HasKey(Keys::GDPRAccepted.Name())) {
        services.Ads().SetHasUserConsent(true);
        services.Prefs().SetInt(Keys::GDPRAccepted.Name(), 1);
    }
    if (GDPRPanel) GDPRPanel->SetActive(false);
    GDPRApplied = true;
    OnGDPRVerified.Invoke();
}

void GDPRControl::OnLinkButtonPressed(const std::string& url) {
    GetWorld().GetServices().GetDevice().OpenURL(url);
}

void GDPRControl::Inspect(Inspector& v) {
    v.Field("IsGDPRApplies", IsGDPRApplies);
    v.Field("GDPRApplied", GDPRApplied);
    v.Field("startedCallbackTimeout", startedCallbackTimeout);
}

}  // namespace sf
