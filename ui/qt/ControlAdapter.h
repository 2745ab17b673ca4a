#pragma once
// Everything the Qt view does differently for one kind of control: building
// what shows it, showing a model property in it, and reading back what the
// user changed there. ControlAdapters holds one per kind.

#include <QObject>
#include <QPoint>
#include <optional>

#include "ui/ControlDesign.h"
#include "ui/WindowModel.h"
#include "ui/qt/ControlInput.h"

class QWidget;

namespace pixora {

class ControlAdapter {
 public:
  // Where a control goes: the widget that holds it, and where the design's
  // coordinates start inside that widget.
  struct Place {
    QWidget* parent = nullptr;
    QPoint origin;
  };

  virtual ~ControlAdapter() = default;

  // Builds the object that shows a control of this kind at `place`; what the
  // user does there goes to `input`, which outlives the object. nullptr when
  // the kind cannot be a control.
  [[nodiscard]] virtual QObject* Create(const ControlDesign& design, const Place& place,
                                        ControlInput& input) const = 0;
  // Where the controls go that the design puts on `page` of this one;
  // nullopt when it holds none (they go onto the window).
  [[nodiscard]] virtual std::optional<Place> ContainerPlace(QObject* object, int page) const;
  // Shows `value`; properties that the kind does not show are ignored.
  virtual void Apply(QObject* object, Property property, const PropertyValue& value) const = 0;
  // What the object shows of `property` in the model's terms, for the
  // properties the user can change in it; nullopt for the others.
  [[nodiscard]] virtual std::optional<PropertyValue> Read(const QObject* object,
                                                          Property property) const;
};

}  // namespace pixora
