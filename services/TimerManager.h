// TimerManager: the interstitial interval and the play time of the current player level. Its
// timer routine refreshes adTimer once a second while no ad is on screen and brings up the
// five-second countdown InterstitialDelay − 5 seconds after the interval last restarted.
// Clock readings are the world's real time in seconds. One instance lives for the run.
#pragma once

#include "core/Singleton.h"
#include "platform/Routine.h"

namespace sf {

class TimerManager : public Singleton<TimerManager> {
public:
    float adTimer = 0;                  // seconds since recordedTime, refreshed once a second
    float LevelPlayTime = 0;            // play time of the current player level, seconds
    bool animatedForCurrentAd = false;  // the countdown ran for this interval

    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The routine that paces interstitials; the scene loader starts it once.
    Routine Timer();
    void StartAdTimer();  // starts Timer (the scene loader's way in)
    bool TimerRunning() const { return timerRunning_; }
    void ResetTimer();  // the interval restarts now
    void RecordTime();
    void IncreaseTime();
    void RecordLevelStartTime();
    void IncreaseLevelPlayTime();
    void ResetLevelPlayTime();

    void Inspect(Inspector& v) override;

private:
    float Now() const;
    void SavePlayTime();

    float recordedTime = 0;
    float currentTime = 0;
    float recordedLevelStartTime = 0;
    float RecordedLevelEndTime = 0;
    bool timerRunning_ = false;
    static constexpr float waitForOneSecond = 1.0f;
};

}  // namespace sf
