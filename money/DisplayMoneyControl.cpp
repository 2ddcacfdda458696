/*
 * Plays one floating amount: EnableMoney sets the text and starts the rise and the fade, and the
 * end of the fade calls ResetMoney, which returns it to the pool.
 */
#include "money/DisplayMoneyControl.h"

#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "store/ObjectPoolerControl.h"

namespace sf {

void DisplayMoneyControl::EnableMoney(int moneyAmount) {
    if (moneyText) moneyText->text = "+$" + std::to_string(moneyAmount);
    TweenManager& tweens = GetWorld().Tweens();
    const float rise = GetWorld().random.Range(2.75f, 3.75f);
    // The goal is measured from the current height, so the object must be placed before
    // EnableMoney is called. The rise ends at 0.75 s, the fade runs from 1.0 to 1.2 s.
    tweens.MoveY(gameObject, transform().Position().y + rise, 0.75f).SetEase(Ease::Linear);
    if (moneyText)
        tweens.Fade(moneyText, &moneyText->color, 0.0f, 0.2f).SetDelay(1.0f).OnComplete([this] {
            ResetMoney();
        });
    gameObject->SetActive(true);
}

void DisplayMoneyControl::ResetMoney() {
    // The fade left the text at opacity 0; without this the next use would be invisible.
    if (moneyText) moneyText->color.a = 1.0f;
    if (ObjectPoolerControl::Instance && ObjectPoolerControl::Instance->displayMoneyPooler)
        ObjectPoolerControl::Instance->displayMoneyPooler->PutBackAItem(this);
}

void DisplayMoneyControl::Inspect(Inspector& v) {
    v.Field("inUse", inUse);
    v.Field("text", moneyText ? moneyText->text : std::string());
}

}  // namespace sf
