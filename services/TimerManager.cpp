/*
 * Keeps two independent clocks from the same real-time reading. The ad clock measures from
 * recordedTime and is refreshed by the Timer routine; the play-time clock adds up stretches
 * measured from recordedLevelStartTime and is saved on pause and on quit. Both work with
 * differences, so moving a start mark restarts that measurement.
 */
#include "services/TimerManager.h"

#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "services/AdCanvasControl.h"
#include "services/AdsManager.h"

namespace sf {

float TimerManager::Now() const {
    return static_cast<float>(GetWorld().time.unscaledTime);
}

void TimerManager::OnEnable() {
    recordedTime = Now();
    LevelPlayTime = GetWorld().GetServices().Prefs().GetFloat(Keys::LevelPlayTime.Name());
    recordedLevelStartTime = Now();
}

Routine TimerManager::Timer() {
    timerRunning_ = true;
    RecordTime();
    while (true) {
        co_await WaitForSeconds{waitForOneSecond};
        const AdsManager* ads = AdsManager::instance;
        // A skipped refresh merely holds the old value. adTimer is recomputed from recordedTime,
        // so time spent in an ad counts at the next refresh unless ResetTimer has moved the mark.
        if (!ads || !ads->displayingAds) IncreaseTime();
        const float delay = ads ? ads->InterstitialDelay : 60.0f;
        // With a delay of 60 the countdown comes up at the first tick where adTimer is 55 or more.
        // The flag keeps later ticks from raising it again until ResetTimer clears it.
        if (adTimer >= delay - 5 && !animatedForCurrentAd) {
            animatedForCurrentAd = true;
            if (AdCanvasControl::Instance) AdCanvasControl::Instance->EnablePanel();
        }
    }
}

void TimerManager::StartAdTimer() {
    if (timerRunning_) return;  // one interval for the whole run
    StartRoutine(Timer());
}

void TimerManager::ResetTimer() {
    adTimer = 0;
    animatedForCurrentAd = false;
    recordedTime = Now();
}

void TimerManager::RecordTime() {
    recordedTime = Now();
}

void TimerManager::IncreaseTime() {
    currentTime = Now();
    adTimer = currentTime - recordedTime;
}

void TimerManager::RecordLevelStartTime() {
    recordedLevelStartTime = Now();
}

// Leaves the start mark where it is, so a second call without moving the mark would add the same
// stretch again.
void TimerManager::IncreaseLevelPlayTime() {
    RecordedLevelEndTime = Now();
    LevelPlayTime += RecordedLevelEndTime - recordedLevelStartTime;
}

// Clears the value in memory alone: the preference keeps the old total until the next save, and
// the running stretch still counts from its mark.
void TimerManager::ResetLevelPlayTime() {
    LevelPlayTime = 0;
}

void TimerManager::SavePlayTime() {
    IncreaseLevelPlayTime();
    recordedLevelStartTime = Now();  // the stretch just added is not counted twice
    GetWorld().GetServices().Prefs().SetFloat(Keys::LevelPlayTime.Name(), LevelPlayTime);
}

void TimerManager::OnApplicationPause(bool paused) {
    if (paused) {
        SavePlayTime();
        return;
    }
    LevelPlayTime = GetWorld().GetServices().Prefs().GetFloat(Keys::LevelPlayTime.Name());
    // Leaves the time away uncounted: with a pause at 130 and a return at 500, measuring goes on
    // from 500 and the 370 seconds between are dropped.
    recordedLevelStartTime = Now();
}

void TimerManager::OnApplicationQuit() {
    SavePlayTime();
}

void TimerManager::Inspect(Inspector& v) {
    v.Field("adTimer", adTimer);
    v.Field("LevelPlayTime", LevelPlayTime);
    v.Field("animatedForCurrentAd", animatedForCurrentAd);
}

}  // namespace sf
