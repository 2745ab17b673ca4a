#pragma once
// The design tables' colours, fonts and pictures as Qt shows them.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "ui/ControlDesign.h"

class QWidget;

namespace pixora {

class DesignLook {
 public:
  static QColor Colour(const Rgb& colour);
  // `base` with the design's face, height and weight; `base` itself when the
  // design keeps the default font.
  static QFont Font(const QFont& base, const FontDesign& design);
  static void ApplyFont(QWidget& widget, const FontDesign& design);
  // Fills the widget's background with `colour`.
  static void FillBackground(QWidget& widget, const Rgb& colour);
  // Where a design picture lives among the program's resources.
  static QString PicturePath(const std::string& resource);
};

}  // namespace pixora
