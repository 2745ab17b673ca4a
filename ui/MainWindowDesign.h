#pragma once
// Design data of the main window: every unit in unit order.

#include "ui/ControlDesign.h"

namespace pixora {

WindowDesign MainWindowDesign();

}  // namespace pixora
