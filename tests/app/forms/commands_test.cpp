// Every command of the main window is bound to its handler, or waits for a
// subsystem that is not built yet (README: "What Quorvel does not do (yet)").
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSet>

#include "app/forms/frmMainU.h"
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

// The commands whose handlers belong to subsystems still to come; their menu
// entries are left out until then.
const QSet<QString>& placeholders() {
  static const QSet<QString> names = {
      // mesh generation
      "btnCfgAutoLinks",
      // area survey
      "btnEnergyScanEdit", "btnEnergyScanDel", "btnVDS",
      "btnOtherDcLinkSurveyWiz",
      // commissioning
      "btnPreComm", "btnPreCommManual", "btnStopPreComm", "btnOtherDcModuleMng",
      "btnOtherDcSounderMng", "btnOtherDcSounderStrobeMng",
      // diagnostics
      "btnOtherSniffer", "btnOtherSnifferCfg",
      // reports
      "btnCfgReport", "btnDiagReport",
      // direct commands and tools
      "btnOtherDcSetAsUnc", "btnOtherDcPing", "btnOtherDcRestartDev", "btnOtherDcClone",
      "btnOtherDcRestoreWiz", "btnOtherDcLogWiz", "btnOtherDcExe", "btnSaveOtherLog",
      "btnOtherDcGetInfo", "btnOtherDcSendDot2", "cboOtherDcChannel",
      "btnOtherDcClearLog", "btnOtherDcChamber",
      "cboOtherDcLoopAdd", "cboOtherDcSync1", "cboOtherDcSync2", "cboOtherDcSync3", "cboOtherDcVtype"};
  return names;
}

}  // namespace

TEST(MainWindowCommands, EveryCommandHasItsHandlerOrWaitsForALaterSubsystem) {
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
    if (!bound && !placeholders().contains(b->objectName())) unbound << b->objectName();
  }
  for (const QComboBox* box : w.findChildren<QComboBox*>()) {
    if (box->objectName().isEmpty()) continue;
    const bool bound = connected(box, "currentIndexChanged(int)") || connected(box, "activated(int)") ||
                       connected(box, "currentTextChanged(QString)") || connected(box, "textActivated(QString)");
    if (!bound && !placeholders().contains(box->objectName())) unbound << box->objectName();
  }
  EXPECT_TRUE(unbound.isEmpty()) << unbound.join(u' ').toStdString();
  // The CAD converter is one of them: the areas' menu offers it.
  EXPECT_TRUE(w.hasAction(w.btnCadConverter));
  deleteSplash(window);
  window.reset();
  frmMain = nullptr;
}
