#pragma once
// What the commissioning runs of the main window share: the log of the
// COMMISSIONING page, the hand-over state with the VdS tool, the dongle
// queue runs, and the selected configuration as the runs read it.
#include <QByteArray>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QString>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningRuns.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/DongleText.h"
#include "dongle/RadioTables.h"
#include "platform/TextFile.h"

// The Tag of btnVDS: the VdS tool sets 3 (full run) or 4 (short run) and
// waits until a run leaves 1 (all devices commissioned) or 2 (anything else).
constexpr int kVdsAllCommissioned = 1;
constexpr int kVdsRunFailed = 2;
constexpr int kVdsFullRun = 3;
constexpr int kVdsShortRun = 4;

// A translated line into the commissioning log; the CR LF breaks of box
// texts become line breaks of the memo.
inline void CommLog(TfrmMain& w, const QString& text) {
  QString line = Translate(text);
  line.replace(kCrLf, QStringLiteral("\n"));
  w.memCfgCommLog->appendPlainText(line);
}

// "Operation failed:" and a reason (translated).
inline QString FailedText(const QString& reason) {
  return Translate(QStringLiteral("Operation failed:")) + u' ' + Translate(reason);
}

// One command of a queue: a line (with CR) or a raw one (wake-up, pause).
struct QueuedCommand {
  QByteArray text;
  bool line = true;
};
inline QueuedCommand Raw(const QByteArray& text) { return {text, false}; }
inline QList<QueuedCommand> WakeUp() { return {Raw("."), Raw(".")}; }

// A fresh queue of these commands, run with the stop request cleared; the
// receive pump stays as the run leaves it (on: a sensing start needs it).
inline bool RunQueue(const QList<QueuedCommand>& commands, const QString& caption,
                     ProgressView* view, QString& errorText) {
  if (!gDongle) {
    errorText = Translate(QStringLiteral("Dongle is not connected"));
    return false;
  }
  gDongle->ClearCommands();
  for (const QueuedCommand& c : commands) gDongle->AddCommand(c.text, c.line);
  gUserAbort = false;
  return gDongle->RunCommands(caption, view, &errorText);
}

inline void ReceivePumpOff() {
  if (gDongle) gDongle->SetReceivePump(false);
}

// "NET-SENSING cc s1 s2 s3".
inline QByteArray SensingLine(const RadioIdentity& id) {
  return "NET-SENSING " + Hex2(id.channel) + ' ' + Hex2(id.sync[0]) + ' ' + Hex2(id.sync[1]) +
         ' ' + Hex2(id.sync[2]);
}

// A dongle recent enough to join the network before it senses.
inline bool NewerDongle() { return cfgUSBSC && gDongleFwVersion >= 1005; }

// The selected configuration row of sgCfgs (channel, sync bytes, id).
inline bool SelectedRunInputs(const TfrmMain& w, CommissioningInputs& inputs) {
  const int row = w.sgCfgs->row();
  return ReadCommissioningInputs(w.sgCfgs->cell(0, row), w.sgCfgs->cell(3, row),
                                 w.sgCfgs->cell(4, row), w.sgCfgs->cell(5, row),
                                 w.sgCfgs->cell(8, row), inputs);
}

// The opening of a device dialog's run over one device or all of them (the
// upload, the RSSI test): a run over all devices starts a fresh log, and the
// page's controls stay off and the progress display shows `caption` until
// the returned guard goes, however the run ends.
[[nodiscard]] inline auto BeginDeviceRun(TfrmMain& w, bool allDevices, const QString& caption) {
  if (allDevices) w.memCfgCommLog->clear();
  w.EnableCommissioningControls(false);
  gUserAbort = false;
  ProgressStart(caption, w.progress());
  return qScopeGuard([&w] {
    ProgressEnd(w.progress());
    w.EnableCommissioningControls(true);
  });
}

// The refusal of a selected configuration row without numbers.
inline QString InvalidConfigurationText() {
  return Translate(QStringLiteral("The selected configuration has no valid channel, sync word or id!"));
}
