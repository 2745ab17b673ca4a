#pragma once
// The Qt face of one window of the control model: real widgets built from the
// window's design data. Model changes (from any thread) are shown on the
// window thread; what the user does (typing, ticking, clicking, switching
// pages) goes into the model at once and raises the bound events.

#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "ui/WindowModel.h"

class QTimer;

namespace pixora {

class ModelWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ModelWindow(WindowModel& model);
  ~ModelWindow() override;

  WindowModel& model() { return model_; }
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
  class Bridge;

  QWidget* Create(const ControlName& name);
  QWidget* MakeWidget(const ControlDesign& design, QWidget* parent);
  QWidget* MakeEditBox(const ControlDesign& design, QWidget* parent);
  void MakeTimer(const ControlDesign& design);
  void LoadDesignPicture(const ControlDesign& design);
  void ApplyAll();
  void Flush();
  void Apply(const ControlName& name, Property property);
  void ApplyToWidget(const ControlDesign& design, QWidget* widget, Property property);
  void UserWrote(const ControlName& name, Property property, PropertyValue value);

  WindowModel& model_;
  std::shared_ptr<Bridge> bridge_;
  int subscription_ = 0;
  std::map<ControlName, QWidget*> widgets_;
  std::map<ControlName, QTimer*> timers_;
  bool applying_ = false;
  bool opened_ = false;
};

}  // namespace pixora
