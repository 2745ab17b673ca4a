/*
 * Gives widget controls one creation path: the kind builds its widget, then name, rectangle, font,
 * tooltip and focus come from the design here. Apply handles visible and enabled itself and hands
 * every other property to the kind.
 */
#include "ui/qt/WidgetAdapter.h"

#include <QWidget>
#include <algorithm>

#include "ui/qt/DesignLook.h"
#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QObject* WidgetAdapter::Create(const ControlDesign& design, const Place& place,
                               ControlInput& input) const {
  QWidget* widget = Build(design, place.parent, input);
  widget->setObjectName(ToQString(design.name));
  widget->setGeometry(Geometry(design, place));
  DesignLook::ApplyFont(*widget, design.font);
  if (!design.tooltip.empty()) widget->setToolTip(ToQString(design.tooltip));
  // Without a tab stop, the widget takes focus neither by Tab nor by click.
  widget->setFocusPolicy(design.tab_stop ? Qt::StrongFocus : Qt::NoFocus);
  return widget;
}

std::optional<ControlAdapter::Place> WidgetAdapter::ContainerPlace(QObject* object, int) const {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return std::nullopt;
  return Place{widget, {}};
}

// Example: origin (2, 26) with a design top of 20 gives y = 0 rather than -6. The size is kept, so
// the control reaches 6 pixels lower than designed.
QRect WidgetAdapter::Geometry(const ControlDesign& design, const Place& place) const {
  // A few pixels that would fall under a tab bar are given up rather than
  // hiding the top of the control.
  return QRect(std::max(0, design.left - place.origin.x()),
               std::max(0, design.top - place.origin.y()), design.width, design.height);
}

void WidgetAdapter::Apply(QObject* object, Property property, const PropertyValue& value) const {
  auto* widget = qobject_cast<QWidget*>(object);
  // Objects that are not widgets are ignored.
  if (!widget) return;
  switch (property.id) {
    case PropertyId::Visible:
      widget->setVisible(AsBool(value));
      break;
    case PropertyId::Enabled:
      widget->setEnabled(AsBool(value));
      break;
    default:
      ApplyOwn(*widget, property, value);
      break;
  }
}

}  // namespace pixora
