/*
 * Turns design colours, fonts and picture names into Qt colours, fonts and resource paths, and
 * applies them to widgets.
 */
#include "ui/qt/DesignLook.h"

#include <QPalette>
#include <QWidget>

#include "ui/qt/QtText.h"

namespace pixora {

QColor DesignLook::Colour(const Rgb& colour) {
  return QColor(colour.r, colour.g, colour.b);
}

QFont DesignLook::Font(const QFont& base, const FontDesign& design) {
  // A non-positive height together with an empty face means the default font. In that case even
  // the bold flag is ignored.
  if (design.height <= 0 && design.face.empty()) return base;
  QFont font = base;
  // The design face goes first and the base family stays as a fallback in case that face is
  // missing.
  if (!design.face.empty()) font.setFamilies({ToQString(design.face), font.family()});
  if (design.height > 0) font.setPixelSize(design.height);
  font.setBold(design.bold);
  return font;
}

void DesignLook::ApplyFont(QWidget& widget, const FontDesign& design) {
  if (design.height <= 0 && design.face.empty()) return;
  widget.setFont(Font(widget.font(), design));
}

void DesignLook::FillBackground(QWidget& widget, const Rgb& colour) {
  QPalette p = widget.palette();
  p.setColor(QPalette::Window, Colour(colour));
  widget.setPalette(p);
  // Without auto-fill the palette's Window colour would not be painted.
  widget.setAutoFillBackground(true);
}

QString DesignLook::PicturePath(const std::string& resource) {
  // For example, resource "logo.png" gives ":/pictures/logo.png" in the Qt resource system.
  return QStringLiteral(":/pictures/") + QString::fromLatin1(resource);
}

}  // namespace pixora
