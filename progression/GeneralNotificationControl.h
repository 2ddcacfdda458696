// A short floating message in the world: pops up at a point, rises and fades. Shows one
// message at a time; a request while it is busy is dropped.
#pragma once

#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Text;

class GeneralNotificationControl : public Component {
public:
    Text* notificationText = nullptr;  // the world-space text that shows the message

    // Shows `text` at `position`. With disbleAfterUse the notification frees itself after
    // its fade; without, it stays in use, invisible, until DisableNotification.
    void EnableNotification(const Vector3& position, std::string_view text, bool disbleAfterUse);
    // Hides it at once and frees it. Stops only this notification's rise and fade: each
    // object's tween ids are the shared stems followed by its own slot number.
    void DisableNotification();

    bool InUse() const { return inUse; }
    const std::string& MovementId();
    const std::string& FadeId();
    // Makes room for a message and names its tweens; its owner calls it at the start, as
    // the notification is switched on only when first shown.
    void Prepare();
    void Awake() override;
    void Inspect(Inspector& v) override;

private:
    bool inUse = false;
    void NameTweens();
    std::string movementId_;  // named at first use: the object may never have woken yet
    std::string fadeId_;
};

}  // namespace sf
