#pragma once
// Design data of the main window: every unit in unit order.

#include "ui/ControlSpec.h"

namespace pixora {

WindowSpec MainWindowSpec();

}  // namespace pixora
