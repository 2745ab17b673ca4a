#pragma once
// Design data of the start-up window: every unit in unit order.

#include "ui/ControlDesign.h"

namespace pixora {

WindowDesign StartupWindowDesign();

}  // namespace pixora
