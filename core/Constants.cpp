#include "core/Constants.h"

#include "core/Wiring.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {

std::string Constants::AreaKey(std::string_view stem, int area) {
    std::string key(stem);
    key += std::to_string(area);
    return key;
}

void Constants::EnticingAnimation(GameObject* object, float InitialScale, float StartDelay) {
    if (!object) {
        WiringFault("constants", "EnticingAnimation needs an object");
        return;
    }
    // The wait carries the object's name too, so a kill before it ends also stops the pulse;
    // it is linked to the object so it dies with it.
    object->GetWorld()
        .Tweens()
        .DelayedCall(StartDelay,
                     [object, InitialScale] {
                         TweenManager& tweens = object->GetWorld().Tweens();
                         const float peak = InitialScale * 1.05f;
                         TweenSequence pulse = tweens.Sequence();
                         pulse.Append(tweens.Scale(object, peak, 0.2f))
                             .Append(tweens.Scale(object, InitialScale, 0.2f))
                             .Append(tweens.Scale(object, peak, 0.2f))
                             .Append(tweens.Scale(object, InitialScale, 0.2f));
                         pulse.PrependInterval(0.75f);
                         pulse.SetLoops(-1, LoopType::Restart).SetId(object->name);
                     })
        .SetId(object->name)
        .SetLink(object);
}

}  // namespace sf
