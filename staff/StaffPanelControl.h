// The staff panel. For now the call that opens it and its closing, which buying the cashier
// asks for; the tabs and rows come with the staff panels.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class StaffPanelControl : public Component {
public:
    GameObject* blackBG = nullptr;  // the dimming backdrop while the panel is open
    int timesOpened = 0;

    void OpenPanel();
    // Hides the backdrop and shrinks the panel to nothing at once.
    void ClosePanel();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
