/*
 * Maps tab controls to QTabWidget. Pages come from the design captions, the current page is read
 * and set through the model's CurrentPage, and child controls are placed on page widgets with an
 * origin below the tab bar.
 */
#include "ui/qt/TabControlAdapter.h"

#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QWidget* TabControlAdapter::Build(const ControlDesign& design, QWidget* parent,
                                  ControlInput& input) const {
  auto* tabs = new QTabWidget(parent);
  for (const std::string& page : design.pages) {
    auto* page_widget = new QWidget;
    page_widget->setAutoFillBackground(true);
    tabs->addTab(page_widget, ToQString(page));
  }
  // The signal is connected after the pages are added, so the switch to the first page during
  // building is not reported. Later changes are reported, including ones made by ApplyOwn.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [&input, name = design.name] {
    input.UserChanged(name, {PropertyId::CurrentPage});
  });
  return tabs;
}

std::optional<ControlAdapter::Place> TabControlAdapter::ContainerPlace(QObject* object,
                                                                       int page) const {
  auto* tabs = qobject_cast<QTabWidget*>(object);
  QWidget* page_widget = tabs ? tabs->widget(page) : nullptr;
  if (!page_widget) return std::nullopt;
  // Worked out from the style: a hidden tab widget defers its layout.
  const int frame = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  // WidgetAdapter::Geometry subtracts this origin. With a 2-pixel frame and a 24-pixel tab bar the
  // origin is (2, 26), and a control designed at (10, 40) lands at (8, 14) on the page.
  return Place{page_widget, QPoint(frame, tabs->tabBar()->sizeHint().height() + frame)};
}

void TabControlAdapter::ApplyOwn(QWidget& widget, Property property,
                                 const PropertyValue& value) const {
  auto* tabs = qobject_cast<QTabWidget*>(&widget);
  if (tabs && property.id == PropertyId::CurrentPage) tabs->setCurrentIndex(AsInt(value));
}

std::optional<PropertyValue> TabControlAdapter::Read(const QObject* object,
                                                     Property property) const {
  auto* tabs = qobject_cast<const QTabWidget*>(object);
  if (!tabs || property.id != PropertyId::CurrentPage) return std::nullopt;
  return tabs->currentIndex();
}

}  // namespace pixora
