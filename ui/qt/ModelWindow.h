#pragma once
// The Qt face of one window of the control model: real widgets built from the
// window's design data. Model changes (from any thread) are shown on the
// window thread; what the user does (typing, ticking, clicking, switching
// pages) goes into the model at once and raises the bound events.

#include <QWidget>
#include <memory>

#include "ui/WindowModel.h"

namespace pixora {

class ModelWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ModelWindow(WindowModel& model);
  ~ModelWindow() override;

  WindowModel& model();
  // Shows the window for the first time (unless the model hides it); from
  // then on the model's visible property shows and hides it.
  void Open();
  // The widget of a control (nullptr for timers and unknown names).
  QWidget* Control(const ControlName& name) const;

  // Outer size of a design window minus the frame it was designed with: the
  // client area that holds the controls.
  static QSize ClientSize(const WindowDesign& design);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pixora
