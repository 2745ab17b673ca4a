#pragma once
// Tab controls: one page per design page caption. Controls on a page are
// placed relative to the whole tab control, tabs included.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class TabControlAdapter final : public WidgetAdapter {
 public:
  // The page's widget, its origin below the tab bar; nullopt for a page the
  // control does not have.
  [[nodiscard]] std::optional<Place> ContainerPlace(QObject* object, int page) const override;
  [[nodiscard]] std::optional<PropertyValue> Read(const QObject* object,
                                                  Property property) const override;

 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
