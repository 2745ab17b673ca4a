/*
 * Defaults for a kind that holds no controls and lets the user change nothing.
 */
#include "ui/qt/ControlAdapter.h"

namespace pixora {

std::optional<ControlAdapter::Place> ControlAdapter::ContainerPlace(QObject*, int) const {
  return std::nullopt;
}

std::optional<PropertyValue> ControlAdapter::Read(const QObject*, Property) const {
  return std::nullopt;
}

}  // namespace pixora
