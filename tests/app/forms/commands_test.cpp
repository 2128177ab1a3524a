// Every command of the main window is bound to its handler.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMetaMethod>
#include <QPushButton>

#include "app/forms/frmMainU.h"
#include "platform/Clock.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

namespace {

// Reaches QObject's protected isSignalConnected through a member pointer.
struct SignalPeek : QObject {
  static constexpr auto isConnected = &SignalPeek::isSignalConnected;
};

bool connected(const QObject* object, const char* signature) {
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
  return index >= 0 && (object->*SignalPeek::isConnected)(meta->method(index));
}

// The DEVICE DIRECT COMMAND page's settings boxes are no commands: its
// operations read them when they run.
bool isSettingsBox(const QString& name) {
  static const QStringList settings = {"cboOtherDcSync1",   "cboOtherDcSync2", "cboOtherDcSync3",
                                       "cboOtherDcChannel", "cboOtherDcLoopAdd", "cboOtherDcVtype"};
  return settings.contains(name);
}

}  // namespace

TEST(MainWindowCommands, EveryCommandHasItsHandler) {
  TestEnv env(true);
  env.prepareWindowStart();
  ScriptedUi ui;
  std::unique_ptr<TfrmMain> window;
  TfrmMain& w = startMainWindow(window);
  QStringList unbound;
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
    if (b->objectName().isEmpty()) continue;
    const bool bound = connected(b, "clicked(bool)") || connected(b, "toggled(bool)") ||
                       connected(b, "pressed()") || w.hasAction(b);
    if (!bound) unbound << b->objectName();
  }
  for (const QComboBox* box : w.findChildren<QComboBox*>()) {
    if (box->objectName().isEmpty()) continue;
    const bool bound = connected(box, "currentIndexChanged(int)") || connected(box, "activated(int)") ||
                       connected(box, "currentTextChanged(QString)") || connected(box, "textActivated(QString)");
    if (!bound && !isSettingsBox(box->objectName())) unbound << box->objectName();
  }
  EXPECT_TRUE(unbound.isEmpty()) << unbound.join(u' ').toStdString();
  // The CAD converter is one of them: the areas' menu offers it.
  EXPECT_TRUE(w.hasAction(w.btnCadConverter));
  deleteSplash(window);
  window.reset();
  frmMain = nullptr;
}
