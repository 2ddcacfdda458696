#include "staff/StaffPanelControl.h"

#include "platform/Inspector.h"

namespace sf {

void StaffPanelControl::OpenPanel() { ++timesOpened; }

void StaffPanelControl::Inspect(Inspector& v) { v.Field("timesOpened", timesOpened); }

}  // namespace sf
