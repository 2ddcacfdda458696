#include "staff/StaffPanelControl.h"

#include "platform/Inspector.h"

namespace sf {

void StaffPanelControl::OpenPanel() {
    ++timesOpened;
}

void StaffPanelControl::ClosePanel() {
    if (blackBG) blackBG->SetActive(false);
    transform().SetLocalScale(Vector3(0.0f));
}

void StaffPanelControl::Inspect(Inspector& v) {
    v.Field("timesOpened", timesOpened);
    v.Field("blackBG", blackBG);
}

}  // namespace sf
