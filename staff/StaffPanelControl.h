// The staff panel. For now only its closing, which buying the cashier asks for; the tabs,
// the rows and the opening come with the staff panels.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class StaffPanelControl : public Component {
public:
    GameObject* blackBG = nullptr;  // the dimming backdrop while the panel is open

    // Hides the backdrop and shrinks the panel to nothing at once.
    void ClosePanel();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
