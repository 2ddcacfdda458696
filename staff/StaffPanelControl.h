// The staff panel. For now the call that opens it; the panel comes with the staff panels.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class StaffPanelControl : public Component {
public:
    int timesOpened = 0;
    void OpenPanel();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
