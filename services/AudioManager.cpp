/*
 * Keeps one table that ties each effect to its clip name, its clip field and its volume, and runs
 * everything from it. Awake fills the fields by synthesizing and registering the sounds, and
 * PlaySFX later looks up the same row to play one. Playing before Awake finds no clip and stays
 * silent.
 */
#include "services/AudioManager.h"

#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "services/SoundSynth.h"

namespace sf {

namespace {

// The clip is a pointer to a member, so one constant table can both fill and read the fields of
// the instance.
struct Effect {
    SFXType kind;
    const char* clipName;
    ClipId AudioManager::*clip;
    float volume;
};

// A new effect needs a row here and a clip field; without a row it has no clip and volume 0.
const Effect kEffects[] = {
    {SFXType::PickItems, "PickItems", &AudioManager::PickItemsClip, 0.25f},
    {SFXType::DeliveryItems, "DeliveryItems", &AudioManager::DeliveryItemsClip, 0.2f},
    {SFXType::CashierSpawn, "CashierSpawn", &AudioManager::CashierSpawnClip, 0.25f},
    {SFXType::DoorCreak, "DoorCreak", &AudioManager::DoorCreakClip, 0.2f},
    {SFXType::FootStep, "FootStep", &AudioManager::FootStepClip, 0.3f},
    {SFXType::MoneyThrow, "MoneyThrow", &AudioManager::MoneyThrowClip, 0.25f},
    {SFXType::MoneyCashRegister, "MoneyCashRegister", &AudioManager::MoneyCashRegisterClip, 0.35f},
    {SFXType::MoneyExpense, "MoneyExpense", &AudioManager::MoneyExpenseClip, 0.3f},
    {SFXType::ShelfUnlock, "ShelfUnlock", &AudioManager::ShelfUnlockClip, 0.25f},
    {SFXType::TruckEngine, "TruckEngine", &AudioManager::TruckEngineClip, 0.55f},
    {SFXType::TruckHorn, "TruckHorn", &AudioManager::TruckHornClip, 0.75f},
    {SFXType::ButtonSound, "ButtonSound", &AudioManager::ButtonSound, 0.75f},
};

// Null for a kind without a row; both callers turn that into a harmless default.
const Effect* Find(SFXType kind) {
    for (const Effect& e : kEffects)
        if (e.kind == kind) return &e;
    return nullptr;
}

}  // namespace

void AudioManager::Awake() {
    // A second copy leaves before the loop, so the clips are not synthesized and registered twice.
    if (Instance && Instance != this) {
        GetWorld().Destroy(gameObject);
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(gameObject);
    AudioOutput& audio = GetWorld().GetServices().Audio();
    for (const Effect& e : kEffects) {
        const std::vector<float> samples = SynthesizeEffect(e.kind);
        this->*e.clip = audio.RegisterClip(e.clipName, samples, kSynthSampleRate);
    }
}

void AudioManager::OnDestroy() {
    // A discarded copy must not clear the pointer to the surviving instance.
    if (Instance == this) Instance = nullptr;
}

float AudioManager::VolumeOf(SFXType kind) {
    const Effect* e = Find(kind);
    return e ? e->volume : 0.0f;
}

ClipId AudioManager::ClipOf(SFXType kind) const {
    const Effect* e = Find(kind);
    return e ? this->*e->clip : kNoClip;
}

void AudioManager::PlaySFX(SFXType kind, float /*volume*/) {
    Services& services = GetWorld().GetServices();
    if (services.Prefs().GetInt(Keys::Sound.Name()) == 1)
        return;  // read every time: the switch acts at once
    const ClipId clip = ClipOf(kind);
    // Covers both a kind without a row and a clip not yet registered.
    if (clip == kNoClip) return;
    services.Audio().Play(clip, VolumeOf(kind));
}

void AudioManager::Inspect(Inspector& v) {
    for (const Effect& e : kEffects) v.Field(e.clipName, this->*e.clip);
}

}  // namespace sf
