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

Vector3 ExplodeCash::GenerateRadomPosition(float posx, float posy, float posz) {
    Random& r = GetWorld().random;
    return {r.Range(-posx, posx), r.Range(-posy, posy), r.Range(-posz, posz)};
}

void ExplodeCash::ExplodeCashImage() {
    World& world = GetWorld();
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::MoneyCashRegister, 1);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::MediumImpact);
    if (SpawnParent && SpawnTarget && MoveTarget) {
        TweenManager& tweens = world.Tweens();
        const Vector3 from = SpawnTarget->Position();
        for (int i = 0; i < cashSpawnAmount; ++i) {
            GameObject* pic = world.Instantiate(picture, SpawnParent->gameObject);
            pic->transform.SetPosition(from);
            tweens.Move(pic, from + GenerateRadomPosition(BoxSize.x, BoxSize.y, 0), kPopSeconds)
                .SetEase(Ease::OutBack);
            tweens.Move(pic, MoveTarget->Position(), kFlySeconds)
                .SetEase(Ease::InBack)
                .SetDelay(static_cast<float>(i) * kStagger)
                .OnComplete([this, pic] {
                    if (AudioManager::Instance)
                        AudioManager::Instance->PlaySFX(SFXType::MoneyExpense, 1);
                    if (HapticManager::instance)
                        HapticManager::instance->PlayHaptic(HapticType::LightImpact);
                    ++picturesArrived;
                    pic->SetActive(false);
                    pic->GetWorld().Destroy(pic);
                });
        }
    }
    world.Tweens().DelayedCall(kLifetime, [this] { GetWorld().Destroy(gameObject); }).SetLink(this);
}

void ExplodeCash::Inspect(Inspector& v) {
    v.Field("cashSpawnAmount", cashSpawnAmount);
    v.Field("picturesArrived", picturesArrived);
}

}  // namespace sf
