/*
 * Plays a burst of bill pictures with sound and haptics. InitiateExplode stores the settings and
 * calls ExplodeCashImage, which gets each picture from TakePicture and gives it two moves, a pop
 * outwards and a flight to the target. After Prepare the burst is kept and its pictures are
 * reused; otherwise each picture is destroyed on landing and the burst object follows later.
 */
#include "money/ExplodeCash.h"

#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace sf {

namespace {
constexpr float kPopSeconds = 0.3f;
constexpr float kFlySeconds = 0.35f;
constexpr float kStagger = 0.07f;  // between two pictures setting off
constexpr float kLifetime = 3.0f;  // the burst object goes after this
}  // namespace

void ExplodeCash::InitiateExplode(Transform* _spawnParent, Vector2 _BoxSixe, Transform* _MoveTarget,
                                  Transform* _SpawnTarget, int _cashSpawnAmout) {
    SpawnParent = _spawnParent;
    BoxSize = _BoxSixe;
    MoveTarget = _MoveTarget;
    SpawnTarget = _SpawnTarget;
    cashSpawnAmount = _cashSpawnAmout;
    ExplodeCashImage();
}

void ExplodeCash::Prepare(Transform* parent, int count) {
    kept_ = true;
    SpawnParent = parent;
    if (!parent) return;
    // The 8 extra places let a few more pictures join during overlapping bursts without the list
    // having to grow.
    pictures_.reserve(static_cast<size_t>(count) + 8);
    for (int i = 0; i < count; ++i) {
        GameObject* pic = GetWorld().Instantiate(picture, parent->gameObject);
        pic->SetActive(false);
        pictures_.push_back(pic);
    }
}

GameObject* ExplodeCash::TakePicture() {
    World& world = GetWorld();
    if (!kept_) return world.Instantiate(picture, SpawnParent->gameObject);
    for (GameObject* pic : pictures_) {
        // A picture that is on is still in flight. One under another parent is passed over,
        // because SpawnParent can change between bursts and the picture would show up in the wrong
        // place.
        if (pic->ActiveSelf() || pic->transform.Parent() != SpawnParent) continue;
        pic->SetActive(true);
        pic->transform.SetAsLastSibling();  // drawn over the rest, as a fresh copy would be
        return pic;
    }
    // Every picture is still flying from the last burst: one more, kept from now on.
    GameObject* pic = world.Instantiate(picture, SpawnParent->gameObject);
    pictures_.push_back(pic);
    return pic;
}

Vector3 ExplodeCash::GenerateRadomPosition(float posx, float posy, float posz) {
    Random& r = GetWorld().random;
    return {r.Range(-posx, posx), r.Range(-posy, posy), r.Range(-posz, posz)};
}

void ExplodeCash::ExplodeCashImage() {
    World& world = GetWorld();
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::MoneyCashRegister, 1);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::MediumImpact);
    // Without all three transforms no picture flies, but the sound and haptic have played and a
    // burst that is not kept still goes away.
    if (SpawnParent && SpawnTarget && MoveTarget) {
        TweenManager& tweens = world.Tweens();
        const Vector3 from = SpawnTarget->Position();
        for (int i = 0; i < cashSpawnAmount; ++i) {
            GameObject* pic = TakePicture();
            pic->transform.SetPosition(from);
            // Both moves are set up at once. The pop runs from 0 to 0.3 s and picture i sets off
            // at i × 0.07 s, so pictures 0 to 4 start flying before their pop is over, while
            // picture 5 leaves at 0.35 s.
            tweens.Move(pic, from + GenerateRadomPosition(BoxSize.x, BoxSize.y, 0), kPopSeconds)
                .SetEase(Ease::OutBack);
            // The target's position is read now, so a target that moves later is not followed.
            // With 8 pictures the last one sets off at 0.49 s and lands at 0.84 s.
            tweens.Move(pic, MoveTarget->Position(), kFlySeconds)
                .SetEase(Ease::InBack)
                .SetDelay(static_cast<float>(i) * kStagger)
                .OnComplete([this, pic] {
                    if (AudioManager::Instance)
                        AudioManager::Instance->PlaySFX(SFXType::MoneyExpense, 1);
                    if (HapticManager::instance)
                        HapticManager::instance->PlayHaptic(HapticType::LightImpact);
                    ++picturesArrived;
                    // Switching it off is what frees a kept picture for TakePicture.
                    pic->SetActive(false);
                    if (!kept_) pic->GetWorld().Destroy(pic);
                });
        }
    }
    // The landing callbacks use this object, so it has to outlast the flights: 3 s covers up to 38
    // pictures, the last landing at 37 × 0.07 + 0.35 = 2.94 s.
    if (!kept_)
        world.Tweens()
            .DelayedCall(kLifetime, [this] { GetWorld().Destroy(gameObject); })
            .SetLink(this);
}

void ExplodeCash::Inspect(Inspector& v) {
    v.Field("cashSpawnAmount", cashSpawnAmount);
    v.Field("picturesArrived", picturesArrived);
}

}  // namespace sf
