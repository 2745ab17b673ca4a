#pragma once
// The part of every control adapter whose control is a widget: name, place,
// font, tooltip and focus from the design; visible and enabled from the model.
// Each kind builds its own widget and shows its own properties.

#include <QRect>

#include "ui/qt/ControlAdapter.h"

namespace pixora {

class WidgetAdapter : public ControlAdapter {
 public:
  [[nodiscard]] QObject* Create(const ControlDesign& design, const Place& place,
                                ControlInput& input) const final;
  // Controls inside a widget control (a group box) sit on the widget itself.
  [[nodiscard]] std::optional<Place> ContainerPlace(QObject* object, int page) const override;
  void Apply(QObject* object, Property property, const PropertyValue& value) const final;

 protected:
  // Builds the kind's widget in `parent` and connects what the user does
  // there to `input`.
  virtual QWidget* Build(const ControlDesign& design, QWidget* parent,
                         ControlInput& input) const = 0;
  // The widget's rectangle in its parent: the design's own, moved by the
  // place's origin.
  virtual QRect Geometry(const ControlDesign& design, const Place& place) const;
  // Shows a property other than visible and enabled.
  virtual void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const = 0;
};

}  // namespace pixora
