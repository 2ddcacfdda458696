// AudioManager: plays the game's twelve sound effects, each at its own fixed volume, unless
// sound is switched off (preference "Sound" = 1). One instance survives scene loads.
#pragma once

#include "core/Enums.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"

namespace sf {

class AudioManager : public Component {
public:
    static inline AudioManager* Instance = nullptr;

    // The clips, synthesized and registered at creation.
    ClipId PickItemsClip = kNoClip;
    ClipId DeliveryItemsClip = kNoClip;
    ClipId CashierSpawnClip = kNoClip;
    ClipId DoorCreakClip = kNoClip;
    ClipId FootStepClip = kNoClip;
    ClipId MoneyThrowClip = kNoClip;
    ClipId MoneyCashRegisterClip = kNoClip;
    ClipId MoneyExpenseClip = kNoClip;
    ClipId ShelfUnlockClip = kNoClip;
    ClipId TruckEngineClip = kNoClip;
    ClipId TruckHornClip = kNoClip;
    ClipId ButtonSound = kNoClip;

    void Awake() override;
    void OnDestroy() override;

    // Plays one effect once over any others. `volume` has no effect: every effect has its
    // own volume (callers pass 1 or 0.5).
    void PlaySFX(SFXType kind, float volume = 1.0f);

    // The fixed volume of an effect; 0 for None and values outside the table.
    static float VolumeOf(SFXType kind);

    void Inspect(Inspector& v) override;

private:
    ClipId ClipOf(SFXType kind) const;
};

}  // namespace sf
