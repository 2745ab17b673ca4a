#pragma once
// Design data of the start-up window: every unit in unit order.

#include "ui/ControlSpec.h"

namespace pixora {

WindowSpec StartupWindowSpec();

}  // namespace pixora
