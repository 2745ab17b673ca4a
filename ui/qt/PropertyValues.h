#pragma once
// A model property value as the type a widget shows; a value of another type
// reads as empty, false or 0.

#include <string>
#include <variant>

#include "ui/WindowModel.h"

namespace pixora {

inline std::string AsText(const PropertyValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

inline bool AsBool(const PropertyValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return false;
}

inline int AsInt(const PropertyValue& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  return 0;
}

}  // namespace pixora
