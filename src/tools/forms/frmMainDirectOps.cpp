// The direct device operations of the DEVICE DIRECT COMMAND tab: one handler
// for the console menu's device entries and the command box's information
// and raw-data requests. It reads the tab's device, logs a header, runs the
// radio operations with the tab's controls disabled, verifies what it wrote,
// and reports in the console memo and one message box.
#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <exception>

#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "app/forms/frmMainU.h"
#include "commissioning/forms/dlgEditModuleU.h"
#include "commissioning/forms/dlgEditSounderU.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "tools/DirectOperation.h"
#include "app/frmHelperRadioValues.h"
#include "dongle/frmHelperBanks.h"
#include "dongle/frmHelperNodeInfo.h"
#include "dongle/frmHelperNodeOps.h"

namespace {

// Kind codes as readKindCode returns them. The module codes 227 and 228 are also the values
// configureModule writes, so one constant serves for the check before the write and the comparison
// after it.
constexpr int kModuleNotConfigured = 223;
constexpr int kModuleUnsupervised = 227;
constexpr int kModuleSupervised = 228;
constexpr int kSounder = 214;
constexpr int kSounderStrobe = 215;

// Cancel is the silent ending: the header already logged stays in the memo, but no result line,
// error line or message box follows.
enum class Outcome { Success, Failure, Cancel };

// The working texts of one run.
struct Run {
  DirectOperation op;
  DirectTarget target;
  QString caption;
  QString info;
  // Filled by the radio calls through a reference or by fail(), and logged only when the outcome
  // is Failure.
  QString error;
  // Message box text, shown only on Success. A handler may therefore set it before its radio call,
  // and a later failure leaves it unused.
  QString final;
};

// The tab's controls come back on every way out of a run.
class ControlsOff {
 public:
  explicit ControlsOff(TfrmMain& window) : m_window(window) {
    m_window.EnableDirectCommandControls(false);
  }
  // Enables the controls unconditionally instead of restoring an earlier state, so a nested
  // instance would give them back while the outer run is still going.
  ~ControlsOff() { m_window.EnableDirectCommandControls(true); }
  // A copy's destructor would enable the controls while the original still needs them off.
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;

 private:
  TfrmMain& m_window;
};

// The sender's tooltip carries the operation text that ParseDirectOperation reads, so changing a
// tooltip changes what the control does. The command box uses this too: it puts its request in the
// tooltip of btnOtherDcChamber before calling the handler. A null sender or one of another class
// gives an empty text.
QString operationText(QObject* sender) {
  if (auto* entry = qobject_cast<QAction*>(sender)) return entry->toolTip();
  if (auto* control = qobject_cast<QWidget*>(sender)) return control->toolTip();
  return QString();
}

// The index is that of the tab's type box. 0 is a module, and so is whatever falls outside 1 and
// 2, including -1 for no selection.
QString typeName(int typeIndex) {
  if (typeIndex == 1) return Translate(QStringLiteral("Sensor"));
  if (typeIndex == 2) return gTypeShortName[8];
  return Translate(QStringLiteral("Module"));
}

// Takes the untranslated text and translates it here, so callers must not pass one already
// translated.
Outcome fail(Run& run, const QString& error) {
  run.error = Translate(error);
  return Outcome::Failure;
}

}  // namespace

// The radio part of one run, by operation.
class DirectOperationRunner {
 public:
  // Keeps references only: the Run must outlive the runner, and its target must be filled in
  // before execute() is called.
  DirectOperationRunner(TfrmMain& window, Run& run) : w(window), r(run), t(run.target) {}

  Outcome execute() {
    switch (r.op.op) {
      case DirectOp::Uncommission:
        // Set here and not in uncommission(), because factoryUncommission() shares that method and
        // brings its own final text.
        r.final = r.op.resultLine;
        return uncommission();
      case DirectOp::GetInfo:
      case DirectOp::Ping:
        return readInfo(r.op.op == DirectOp::Ping);
      case DirectOp::Restart:
        r.final = Translate(QStringLiteral("Device restarted!"));
        return w.RestartDevice(t.address, t.deviceType, t.channel, t.s1, t.s2, t.s3, false, r.error)
                   ? Outcome::Success
                   : Outcome::Failure;
      case DirectOp::Module: return configureModule();
      case DirectOp::Sounder: return configureSounder(false);
      case DirectOp::SounderStrobe: return configureSounder(true);
      case DirectOp::InfoRequest: return informationRequest();
      case DirectOp::None: break;
    }
    return Outcome::Cancel;
  }

 private:
  // Callers take -1 as a failed read and rely on the radio call having put the reason in r.error.
  int readKindCode() {
    return ReadNodeBankC2(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address,
                                     r.caption, w.progress(), r.error);
  }
  bool readSounder(int& volume, int& tone) {
    return ReadNodeBankC(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address,
                                    r.caption, w.progress(), r.error, volume, tone);
  }
  Outcome uncommission() {
    return UncommissionNode(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address,
                                       r.caption, w.progress(), r.error)
               ? Outcome::Success
               : Outcome::Failure;
  }
  // After a verified factory-default write the device is un-commissioned.
  Outcome factoryUncommission() {
    r.caption = Translate(QStringLiteral("Un-commissioning device"));
    // Puts its sentence in front of the text already there, so the caller must set r.final first.
    // After a sounder write the box reads "Device is now programmed as un-commissioned.", a blank
    // line, then "Sounder configured!".
    r.final = Translate(QStringLiteral("Device is now programmed as un-commissioned.")) +
              QStringLiteral("\n\n") + r.final;
    return uncommission();
  }

  Outcome readInfo(bool ping) {
    r.final = Translate(QStringLiteral("Information retrieved!"));
    QString report;
    int rssi = -1;
    // A ping does the same read as the information request. Only the text kept differs: the RSSI
    // line for a ping, the full report otherwise.
    if (!ReadNodeInfo(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address, r.caption,
                                 w.progress(), r.error, report, rssi))
      return Outcome::Failure;
    r.info = ping ? Translate(QStringLiteral("Dongle - device RSSI:")) + u' ' +
                        QString::fromLatin1(RssiText(rssi)) + QStringLiteral(" dBm")
                  : report;
    return Outcome::Success;
  }

  Outcome configureModule() {
    // Read before the dialog opens, both to turn away a device that is not a module and to show
    // the dialog its present state.
    const int code = readKindCode();
    if (code == -1) return Outcome::Failure;
    if (code != kModuleNotConfigured && code != kModuleUnsupervised && code != kModuleSupervised) {
      ShowWarning(QStringLiteral("Selected device type is not module."));
      return fail(r, QStringLiteral("Selected device type is not module."));
    }
    TdlgEditModule dialog(&w);
    dialog.SetState(code);
    RunModal(dialog);
    // The choice packs two answers: its size is the code to write, its sign asks for
    // un-commissioning afterwards. For example, -227 writes 227, verifies that 227 reads back,
    // then un-commissions; 227 stops after the verification; 0 leaves the device untouched.
    const int choice = dialog.GetChoice();
    if (choice == 0) return Outcome::Cancel;
    const int value = std::abs(choice);
    if (!WriteNodeRegister(value, t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address,
                                      r.caption, w.progress(), r.error, false))
      return Outcome::Failure;
    r.caption = Translate(QStringLiteral("Verifying device"));
    // The write counts as done only when a fresh read returns the written code. This must come
    // before factoryUncommission(), which expects a verified device.
    const int readBack = readKindCode();
    if (readBack == -1) return Outcome::Failure;
    if (readBack != value) return fail(r, QStringLiteral("Data not written correctly."));
    r.final = Translate(value == kModuleUnsupervised
                            ? QStringLiteral("Module is now programmed as unsupervised. Power it OFF and then ON.")
                            : QStringLiteral("Module is now programmed as supervised. Power it OFF and then ON."));
    return choice < 0 ? factoryUncommission() : Outcome::Success;
  }

  Outcome configureSounder(bool strobe) {
    const int code = readKindCode();
    if (code == -1) return Outcome::Failure;
    // The two kinds are not interchangeable: a device reading 215 is refused by the plain sounder
    // entry, and one reading 214 by the strobe entry.
    if (code != (strobe ? kSounderStrobe : kSounder)) {
      const QString notIt = strobe ? QStringLiteral("Selected device type is not sounder strobe.")
                                   : QStringLiteral("Selected device type is not sounder.");
      ShowWarning(notIt);
      return fail(r, notIt);
    }
    int volume = -1;
    int tone = -1;
    if (!readSounder(volume, tone)) return Outcome::Failure;
    TdlgEditSounder dialog(&w);
    dialog.SetSounder(volume, tone, t.address);
    if (strobe) dialog.setWindowTitle(Translate(QStringLiteral("Configure sounder strobe")));
    RunModal(dialog);
    bool factory = false;
    dialog.GetSounder(volume, tone, factory);
    // The dialog reports a cancel through a volume of -1, so RunModal's result is not needed.
    if (volume == -1) return Outcome::Cancel;
    if (!WriteNodeConfigRestart(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address,
                                           r.caption, w.progress(), r.error, false, volume, tone))
      return Outcome::Failure;
    // Read into separate variables so that the requested values survive for the comparison.
    int volumeRead = -1;
    int toneRead = -1;
    if (!readSounder(volumeRead, toneRead)) return Outcome::Failure;
    if (volumeRead != volume || toneRead != tone)
      return fail(r, QStringLiteral("Data not written correctly."));
    r.final = Translate(strobe ? QStringLiteral("Sounder strobe configured!")
                               : QStringLiteral("Sounder configured!"));
    return factory ? factoryUncommission() : Outcome::Success;
  }

  Outcome informationRequest() {
    // A malformed request gets this far so that its error is logged under the run's header like
    // any other failure.
    if (r.op.syntaxError) return fail(r, QStringLiteral("Syntax error or command not valid"));
    r.final = Translate(QStringLiteral("Information retrieved!"));
    bool ok = false;
    if (r.op.code != kRawDataCode)
      ok = SendRawFrame(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address, r.caption,
                                   w.progress(), r.error, r.info, r.op.code);
    else
      ok = SendRawFrameReply(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address,
                                        r.caption, w.progress(), r.error, r.info,
                                        r.op.payload.constData(), int(r.op.payload.size()));
    if (!ok) return Outcome::Failure;
    // The reply appears twice: here in the message box, and in the memo through r.info.
    r.final += QStringLiteral("\n\n") + r.info;
    return Outcome::Success;
  }

  TfrmMain& w;
  Run& r;
  const DirectTarget& t;
};

void TfrmMain::wireDirectOperations() {
  for (QPushButton* b : {btnOtherDcSetAsUnc, btnOtherDcPing, btnOtherDcRestartDev, btnOtherDcGetInfo,
                         btnOtherDcModuleMng, btnOtherDcSounderMng, btnOtherDcSounderStrobeMng,
                         btnOtherDcChamber})
    bindAction(b, [this](QObject* s) { btnOtherDcSetAsUncClick(s); });
}

void TfrmMain::btnOtherDcSetAsUncClick(QObject* sender) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  Run run;
  run.op = ParseDirectOperation(operationText(sender));
  // Text that names no operation ends here, before the boxes are read and anything is logged.
  if (run.op.op == DirectOp::None) return;
  if (!ReadDirectCommandTarget(&run.target)) return;
  // Checked against the type box before any radio traffic; configureModule() later checks the
  // device itself.
  if (run.op.op == DirectOp::Module && cboOtherDcVtype->currentIndex() != 0) {
    ShowWarning(QStringLiteral("Selected device type is not module."));
    return;
  }
  run.caption = run.op.caption;
  memOtherDcLog->appendPlainText(QString());
  memOtherDcLog->appendPlainText(run.caption + u':');
  memOtherDcLog->appendPlainText(
      DirectHeaderLine(run.target, typeName(cboOtherDcVtype->currentIndex())));
  Outcome outcome = Outcome::Failure;
  {
    // The inner block ends before the results are reported, so the controls are enabled again by
    // the time a message box opens. Dialogs opened inside execute() still run with them disabled.
    ControlsOff off(*this);
    try {
      outcome = DirectOperationRunner(*this, run).execute();
    } catch (const std::exception&) {
      // Replaces whatever error text the run had gathered; the exception's own message is not
      // shown.
      run.error = Translate(QStringLiteral("Unknown error"));
      outcome = Outcome::Failure;
    }
  }
  if (outcome == Outcome::Success) {
    memOtherDcLog->appendPlainText(run.op.resultLine);
    if (!run.info.isEmpty()) memOtherDcLog->appendPlainText(run.info);
    ShowInfo(run.final);
  } else if (outcome == Outcome::Failure) {
    memOtherDcLog->appendPlainText(Translate(QStringLiteral("Operation failed:")) + u' ' + run.error);
    ShowError(QStringLiteral("Error during operation. Please see log for details."));
  }
}
