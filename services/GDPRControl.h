// GDPRControl: settles data-processing consent once per app start. It waits for the ad
// service to start (the service says whether consent rules apply to this player), shows the
// consent panel when the player must be asked, remembers the answer ("GDPRAccepted") and then
// announces that consent is settled (OnGDPRVerified). Nothing that talks to an outside service
// starts before that, and the scene loader keeps its loading screen up until GDPRApplied.
//
// If the service never reports that it started, the decision is taken anyway after
// startedCallbackTimeout seconds as for a device without internet: the panel unless consent
// was settled on an earlier run. Without that a first-run player would wait for ever.
#pragma once

#include <string>

#include "platform/Ads.h"
#include "platform/Event.h"
#include "platform/GameObject.h"

namespace sf {

class GDPRControl : public Component {
public:
    using GDPRVerfied = Event<>;
    static inline GDPRControl* Instance = nullptr;
    static inline GDPRVerfied OnGDPRVerified;  // consent settled (again, after a later accept)

    GameObject* GDPRPanel = nullptr;   // the consent panel
    bool IsGDPRApplies = false;        // consent rules apply to this player
    bool GDPRApplied = false;          // consent is settled for this run; never cleared
    float startedCallbackTimeout = 8;  // real seconds to wait for the ad service's start

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Switches the consent panel on (also the settings panel's privacy button).
    void EnablePanel();
    // The panel's accept button.
    void OnGDPRAcceptButtonPressed();
    // The panel's link buttons: opens `url` in the device's browser (http and https only).
    void OnLinkButtonPressed(const std::string& url);
    bool IsInternetAvailable() const;

    // Whether the decision has been taken this run (the service answered or the wait ran out).
    bool Decided() const { return decided_; }

    void Inspect(Inspector& v) override;

private:
    void OnAdServiceStarted(ConsentDialogState consentDialog);
    void OnStartedCallbackMissing();
    void Decide(bool offline);

    bool decided_ = false;
};

}  // namespace sf
