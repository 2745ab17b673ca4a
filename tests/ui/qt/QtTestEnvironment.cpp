// One QApplication for every window test, created before the first test.

#include <gtest/gtest.h>
#include <QApplication>

#include "ui/qt/QtViewSetup.h"

namespace {

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Window tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    pixora::QtViewSetup::Initialise();
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[10] = "test_view";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const kQtEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
