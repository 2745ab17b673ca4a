/*
 * Backs timer controls with a QTimer owned by the place's parent, raising Tick under the design
 * name on each timeout.
 */
#include "ui/qt/TimerAdapter.h"

#include <QTimer>
#include <QWidget>

#include "ui/qt/PropertyValues.h"

namespace pixora {

QObject* TimerAdapter::Create(const ControlDesign& design, const Place& place,
                              ControlInput& input) const {
  // The timer stays stopped until an Interval above 0 is applied.
  auto* timer = new QTimer(place.parent);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [&input, name = design.name] { input.Raise(name, ControlEvent::Tick); });
  return timer;
}

void TimerAdapter::Apply(QObject* object, Property property, const PropertyValue& value) const {
  auto* timer = qobject_cast<QTimer*>(object);
  if (!timer || property.id != PropertyId::Interval) return;
  const int interval = AsInt(value);
  // Starting again restarts the count, even at the same interval; an interval of 0 or less stops
  // the timer.
  if (interval > 0)
    timer->start(interval);
  else
    timer->stop();
}

}  // namespace pixora
