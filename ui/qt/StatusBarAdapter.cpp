/*
 * Builds status bars, which report no user input, and places them by the window rather than by the
 * design.
 */
#include "ui/qt/StatusBarAdapter.h"

#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatusBarWidget.h"

namespace pixora {
namespace {

constexpr int kHeight = 20;

}  // namespace

QWidget* StatusBarAdapter::Build(const ControlDesign& design, QWidget* parent,
                                 ControlInput&) const {
  return new StatusBarWidget(design.part_widths, parent);
}

QRect StatusBarAdapter::Geometry(const ControlDesign&, const Place& place) const {
  // The bar is docked on the top-level window: a 640x480 window gets it at (0, 460), sized 640x20,
  // whatever the design's rectangle says.
  const QWidget* window = place.parent->window();
  return QRect(0, window->height() - kHeight, window->width(), kHeight);
}

void StatusBarAdapter::ApplyOwn(QWidget& widget, Property property,
                                const PropertyValue& value) const {
  auto* bar = qobject_cast<StatusBarWidget*>(&widget);
  // The widget ignores part indices that are out of range.
  if (bar && property.id == PropertyId::PartText)
    bar->SetPartText(property.index, ToQString(AsText(value)));
}

}  // namespace pixora
