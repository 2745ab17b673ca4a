#include "ui/qt/LabelAdapter.h"

#include <QFontMetrics>
#include <QLabel>

#include "ui/qt/DesignLook.h"
#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QWidget* LabelAdapter::Build(const ControlDesign& design, QWidget* parent, ControlInput&) const {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // texts from the network stay text
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette p = label->palette();
  if (design.has_text_colour)
    p.setColor(QPalette::WindowText, DesignLook::Colour(design.text_colour));
  if (background_ == LabelBackground::Design && design.has_background) {
    p.setColor(QPalette::Window, DesignLook::Colour(design.background));
    label->setAutoFillBackground(true);
  }
  label->setPalette(p);
  if (background_ == LabelBackground::Transparent)
    label->setAttribute(Qt::WA_TranslucentBackground);
  // Wrapping where two lines of the design's font fit, as static text does; a
  // one-line label too narrow for its text clips it instead of pushing it out
  // of sight.
  const QFontMetrics metrics(DesignLook::Font(label->font(), design.font));
  label->setWordWrap(design.height >= 2 * metrics.height() ||
                     design.caption.find('\n') != std::string::npos);
  return label;
}

void LabelAdapter::ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const {
  auto* label = qobject_cast<QLabel*>(&widget);
  if (label && property.id == PropertyId::Caption) label->setText(ToQStringLines(AsText(value)));
}

}  // namespace pixora
