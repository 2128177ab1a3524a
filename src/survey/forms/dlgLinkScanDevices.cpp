// The device operations of the link-scan dialog: the restart of both test
// devices, and in VdS mode the manual un-commissioning and restart of each
// device, the automatic un-commissioning of the selected configuration's
// network and the hand-over to the automatic commissioning.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "app/AppGlobals.h"
#include "app/DateTimeText.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "dongle/RadioTables.h"
#include "platform/TextFile.h"
#include "app/forms/DialogProgress.h"
#include "survey/forms/dlgLinkScanU.h"
#include "dongle/frmHelperNodeInfo.h"
#include "dongle/frmHelperNodeOps.h"
#include "dongle/frmHelperQueries.h"

namespace {

// Offset added to a device address for the node operations, so address 5 is passed as 1005.
// ReadNetStatus in AutoUncommission takes the plain address instead, so the two forms must not be
// mixed up.
constexpr int kQuiet = 1000;
// Added on top of kQuiet by btnrestartClick alone: address 7 is passed as 7 + 10000 + 1000 =
// 11007.
constexpr int kPauseFirst = 10000;
// Value of gCmdTimeout while OperateDevice talks to one device; afterwards the global goes back to
// 0.
constexpr int kDeviceTimeoutMs = 3000;
constexpr int kGatewayType = 0;

QString operationFailed(const QString& errorText) {
  return Translate(QStringLiteral("Operation failed:")) + u' ' + errorText;
}

QString timeLine() {
  return QStringLiteral("TIME: ") + DateTimeText(QDateTime::currentDateTime());
}

// A device of the design: its address as the radio carries it, and its type.
struct DesignDevice {
  int address;
  int radio;
  int type;
};
// The index goes into the design arrays without a range check. The result keeps both forms of the
// address: the design's own for messages and node operations, and the SurveyAddress form for
// comparison with the dialog's choice.
DesignDevice designDevice(int index) {
  return {gDevAddress[index], SurveyAddress(gDevType[index], gDevAddress[index]), gDevType[index]};
}

// The two devices a VdS run surveys: the gateway and the other device of a
// two-device design, else design indexes 1 and 2.
int firstSurveyedIndex() { return gDeviceCount == 2 ? 0 : 1; }

}  // namespace

// Without gSiteRadioSource this returns false before it touches the outputs, so defaults that a
// caller has put there stay in force. With a source all four values are overwritten, and toInt
// gives 0 for a text that is not a number; the result is true only when all four texts parse.
bool TdlgLinkScan::configurationIdentity(int& channel, int sync[3]) const {
  if (!gSiteRadioSource) return false;
  const SiteRadioSelection s = gSiteRadioSource();
  bool ok[4] = {false, false, false, false};
  channel = s.channel.trimmed().toInt(&ok[0]);
  sync[0] = s.sync1.trimmed().toInt(&ok[1]);
  sync[1] = s.sync2.trimmed().toInt(&ok[2]);
  sync[2] = s.sync3.trimmed().toInt(&ok[3]);
  return ok[0] && ok[1] && ok[2] && ok[3];
}

// Runs from the scope guard of btnManual1Click, so it must bring back everything that method
// disables. The device panel goes through EnableDevicePanel, which keeps the automatic buttons
// disabled where they are not allowed.
void TdlgLinkScan::restoreAfterOperation() {
  EnableDevicePanel(true);
  btnScanStart->setEnabled(true);
  btnScanStart->setVisible(true);
  btnScanStop->setEnabled(false);
  btnScanStop->setVisible(false);
  btnOk->setEnabled(true);
  btnCancel->setEnabled(true);
  btnrestart->setEnabled(true);
}

void TdlgLinkScan::btnrestartClick() {
  Fields f;
  // The fields are parsed before a control is disabled, so this early return has nothing to
  // restore.
  if (!readFields(f)) {
    ShowWarning(QStringLiteral("Invalid value!"));
    return;
  }
  const SurveyParams& p = f.params;
  btnScanStart->setEnabled(false);
  btnOk->setEnabled(false);
  btnCancel->setEnabled(false);
  btnrestart->setEnabled(false);
  EnableDevicePanel(false);
  // Restores the controls on every way out. It runs at the end of the method, after the result box
  // has returned.
  const auto restore = qScopeGuard([this] {
    btnScanStart->setEnabled(true);
    btnOk->setEnabled(true);
    btnCancel->setEnabled(true);
    btnrestart->setEnabled(true);
    EnableDevicePanel(true);
  });
  // Each device first on the channel that reaches it, then on the survey
  // channel, where a device still surveying listens.
  const auto restart = [&](int typeCode, int address) {
    const QString caption = Translate(QStringLiteral("Restarting... ")) + QString::number(address);
    // The first success returns, so a device reached on commChannel is not restarted a second time
    // on the survey channel. The error texts of both attempts are dropped, because the final
    // message names only the addresses.
    for (int channel : {p.commChannel, p.channel}) {
      QString errorText;
      if (RestartNodeConfig(typeCode, p.sync[0], p.sync[1], p.sync[2], channel,
                                       address + kPauseFirst + kQuiet, caption, m_progress.get(),
                                       errorText))
        return true;
    }
    return false;
  };
  // Both results are taken before either is judged, so a failure of the first device does not keep
  // the second from being restarted.
  const bool ok1 = restart(f.typeCode1, p.addr1);
  const bool ok2 = restart(f.typeCode2, p.addr2);
  QString text;
  // An empty text doubles as the success flag below. If address 3 fails and address 4 works, the
  // text holds the heading and the line for 3, and the error box is shown.
  if (!ok1 || !ok2) text = Translate(QStringLiteral("Operation failed:")) + kCrLf + kCrLf;
  const QString notPossible = Translate(QStringLiteral("Not possible to restart device:")) + u' ';
  if (!ok1) text += notPossible + QString::number(p.addr1) + kCrLf;
  if (!ok2) text += notPossible + QString::number(p.addr2);
  if (!text.isEmpty())
    ShowError(text);
  else
    ShowInfo(QStringLiteral("Devices restarted!"));
}

// Handles all six device buttons; buildControls passes the clicked button as sender, and the
// operation is chosen by comparing pointers. The controls are locked first because the operations
// are long and wait, and a second one must not start meanwhile.
void TdlgLinkScan::btnManual1Click(QObject* sender) {
  EnableDevicePanel(false);
  btnScanStart->setEnabled(false);
  btnScanStart->setVisible(false);
  btnScanStop->setEnabled(false);
  btnScanStop->setVisible(false);
  btnOk->setEnabled(false);
  btnCancel->setEnabled(false);
  btnrestart->setEnabled(false);
  const auto restore = qScopeGuard([this] { restoreAfterOperation(); });
  // The address lists hold 0 to 159 in order, so the current index is the address itself.
  // SurveyAddress then turns it into the form used on the radio for the device's type.
  const int addr1 = SurveyAddress(m_type1, cboAdd1->currentIndex());
  const int addr2 = SurveyAddress(m_type2, cboAdd2->currentIndex());
  // Only the automatic operations work on the design's devices, so only they compare the chosen
  // addresses with the design. The manual ones take whatever address is selected.
  if (sender == btnComm || sender == btnUncomm) {
    const int first = firstSurveyedIndex();
    // With two devices in the design these are indexes 0 and 1, otherwise 1 and 2.
    const DesignDevice expected[2] = {designDevice(first), designDevice(first + 1)};
    const int chosen[2] = {addr1, addr2};
    for (int k = 0; k < 2; ++k) {
      // Both sides are in radio form here, while the question shows the design address. Each
      // device that differs gets its own question, so two differences need two Yes answers.
      if (chosen[k] == expected[k].radio) continue;
      const QString question =
          QStringLiteral("The rotary switch address of device #%1 must be ").arg(k + 1) +
          QString::number(expected[k].address) + QStringLiteral(" to perform this operation.") +
          kCrLf + kCrLf + QStringLiteral("Please check and choose YES if the address is correct.");
      // Any answer but Yes ends the operation before anything is sent, and the guard unlocks the
      // controls.
      if (AskYesNo(question) != mrYes) return;
    }
  }
  // A text that is not a number gives kind 0, which OperateDevice treats as type code 1.
  const int kind1 = edtType1->text().trimmed().toInt();
  const int kind2 = edtType2->text().trimmed().toInt();
  if (sender == btnManual1) {
    UncommissionDevice(addr1, kind1);
  } else if (sender == btnManual2) {
    UncommissionDevice(addr2, kind2);
  } else if (sender == btnRestart1) {
    OperateDevice(addr1, kind1, true);
  } else if (sender == btnRestart2) {
    OperateDevice(addr2, kind2, true);
  } else if (sender == btnComm) {
    AutoCommission();
  } else if (sender == btnUncomm) {
    AutoUncommission();
  }
}

// Carries out one manual operation on one device and logs it from start to result. A kind of 0
// becomes type code 1, any other kind type code 5.
bool TdlgLinkScan::OperateDevice(int address, int kind, bool restart) {
  const int typeCode = kind != 0 ? 5 : 1;
  const int channel = cboch->currentText().trimmed().toInt();
  // A copy, so that the configuration's sync word can replace it for this operation without
  // changing m_sync.
  int sync[3] = {m_sync[0], m_sync[1], m_sync[2]};
  // Channel 0 keeps the dialog's own sync word; any other channel takes the configuration's. The
  // configuration's channel is read into cfgChannel and dropped, because the channel chosen in
  // cboch counts.
  if (channel != 0) {
    int cfgChannel = 0;
    configurationIdentity(cfgChannel, sync);
  }
  AddLogLine(QString());
  AddLogLine(timeLine());
  AddLogLine((restart ? QStringLiteral("Restart device address: ")
                      : QStringLiteral("Un-commission device address: ")) +
             QString::number(address) + QStringLiteral("..."));
  QString errorText;
  bool ok = false;
  {
    // The timeout is global, so it is confined to this block: the guard resets it before the
    // recovery below sends its own commands.
    gCmdTimeout = kDeviceTimeoutMs;
    const auto back = qScopeGuard([] { gCmdTimeout = 0; });
    if (restart)
      ok = RestartNodeConfig(typeCode, sync[0], sync[1], sync[2], channel,
                                        address + kQuiet, Translate(QStringLiteral("Restart...")),
                                        m_progress.get(), errorText);
    else
      ok = UncommissionNode(typeCode, sync[0], sync[1], sync[2], channel,
                                       address + kQuiet,
                                       Translate(QStringLiteral("Un-commissioning...")),
                                       m_progress.get(), errorText);
  }
  if (!ok && gDongle) {
    // Bring the dongle back to its prompt; the operation stays failed.
    gDongle->ClearCommands();
    QueueWakeUp(*gDongle);
    // Clears an abort left from the failed operation before the recovery queue runs.
    gUserAbort = false;
    // Recovery errors go here so that errorText still holds the operation's own error for the
    // message below.
    QString ignored;
    gDongle->RunCommands(QString(), nullptr, &ignored);
    gDongle->SetReceivePump(false);
  }
  if (ok) {
    const QString done =
        restart ? QStringLiteral("Device restarted.") : QStringLiteral("Device un-commissioned.");
    ShowInfo(done);
    AddLogLine(done);
  } else {
    const QString text = operationFailed(errorText);
    ShowError(text);
    AddLogLine(text);
  }
  AddLogLine(QString());
  return ok;
}

// One device of the design after the gateway: done when it answers on
// channel 0 with the default sync word, else un-commissioned and restarted
// on the configuration's identity; retried while the user says Yes.
bool TdlgLinkScan::uncommissionDesignDevice(int index, const QString& progressText,
                                            const QString& logText, const QString& failedText,
                                            const QString& retryText, const int progress[3],
                                            QString& errorText) {
  int channel = 0;
  int sync[3] = {kDefaultSync1, kDefaultSync2, kDefaultSync3};
  configurationIdentity(channel, sync);
  const DesignDevice d = designDevice(index);
  // Each round starts with the query again, so a device that was un-commissioned in the meantime
  // ends the loop without another attempt.
  for (;;) {
    lblProgress->setText(Translate(progressText));
    AddLogLine(Translate(logText));
    // The three positions stand for query, un-commissioning and restart; the second device uses
    // 65, 70 and 75. A retry moves the bar back to the first.
    ProgressSet(progress[0], m_progress.get());
    QString report;
    int rssi = 0;
    // A failed query is no error yet: it only means that the device still has to be
    // un-commissioned. Its error text is handed on to the next call and shown only if a later step
    // fails.
    if (ReadNodeInfo(d.type, kDefaultSync1, kDefaultSync2, kDefaultSync3, 0,
                                d.address + kQuiet, QString(), m_progress.get(), errorText, report,
                                rssi))
      return true;
    ProgressSet(progress[1], m_progress.get());
    bool ok = UncommissionNode(d.type, sync[0], sync[1], sync[2], channel,
                                          d.address + kQuiet, QString(), nullptr, errorText);
    // The restart is sent only after a successful un-commissioning. Its result replaces ok, so a
    // failure of either step leads to the same retry question.
    if (ok) {
      ProgressSet(progress[2], m_progress.get());
      ok = RestartNodeConfig(d.type, sync[0], sync[1], sync[2], channel,
                                        d.address + kQuiet, QString(), nullptr, errorText);
    }
    if (ok) return true;
    ShowError(Translate(failedText) + kCrLf + kCrLf + errorText);
    AddLogLine(Translate(failedText));
    AddLogLine(errorText);
    if (AskYesNo(Translate(retryText)) != mrYes) return false;
  }
}

// Works through the network in a fixed order: gateway, wait, second device, third device. A
// gateway failure ends the run, while a failure of the second device still lets the third be
// tried.
void TdlgLinkScan::AutoUncommission() {
  const auto end = qScopeGuard([this] { ProgressEnd(m_progress.get()); });
  AddLogLine(QString());
  AddLogLine(timeLine());
  AddLogLine(QStringLiteral("Automatic un-commissioning"));
  int channel = 0;
  int sync[3] = {kDefaultSync1, kDefaultSync2, kDefaultSync3};
  configurationIdentity(channel, sync);
  const int gw = gDevAddress[0];

  lblProgress->setText(Translate(QStringLiteral("Gateway...")));
  AddLogLine(Translate(QStringLiteral("Un-commissioning of gateway...")));
  ProgressSet(5, m_progress.get());
  QString errorText;
  QString report;
  int rssi = 0;
  // Asks the gateway on channel 0 with the default sync word. It is used twice: first to skip a
  // gateway that is already un-commissioned, then to prove that the frames below had their effect.
  const auto gatewayAnswers = [&] {
    return ReadNodeInfo(kGatewayType, kDefaultSync1, kDefaultSync2, kDefaultSync3, 0,
                                   gw + kQuiet, QString(), m_progress.get(), errorText, report,
                                   rssi);
  };
  bool gatewayDone = gatewayAnswers();
  if (!gatewayDone) {
    ProgressSet(10, m_progress.get());
    // The gateway address is written into both frames and both expected replies. The lengths 13,
    // 10, 3 and 6 are passed separately below and must be changed along with the arrays.
    const int leave[13] = {gw, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x80, gw, 0x00, 0x09, 0x01, 0x00, 0x00};
    const int leaveReply[10] = {0x0A, 0x15, gw, gw, 0x00, -1, gw, 0x00, -1, 0x80};
    const int reset[3] = {gw, 0x00, 0x11};
    const int resetReply[6] = {0x06, 0x15, gw, gw, 0x00, 0x91};
    if (ReadNetStatus(leave, 13, leaveReply, 10, sync[0], sync[1], sync[2], channel, gw,
                                 errorText, 0, nullptr, false)) {
      Qmx2COM::Wait(1000);
      // Sent only after the first frame was answered and a second has passed. The query that
      // follows waits another 7 seconds.
      if (ReadNetStatus(reset, 3, resetReply, 6, sync[0], sync[1], sync[2], channel,
                                   gw, errorText, 0, nullptr, false)) {
        ProgressSet(20, m_progress.get());
        Qmx2COM::Wait(7000);
        ProgressSet(25, m_progress.get());
        gatewayDone = gatewayAnswers();
      }
    }
    // Catches all three failures: first frame, second frame, or no answer to the closing query.
    // errorText comes from whichever of them ran last.
    if (!gatewayDone) {
      const QString failed = Translate(QStringLiteral("Un-commissioning of gateway failed:"));
      AddLogLine(failed);
      AddLogLine(errorText);
      ShowError(failed + kCrLf + kCrLf + errorText);
      return;
    }
  }
  AddLogLine(Translate(QStringLiteral("Device un-commissioned!")));
  const QString waiting = Translate(QStringLiteral("Waiting 120 sec..."));
  lblProgress->setText(waiting);
  AddLogLine(waiting);
  ProgressSet(40, m_progress.get());
  Qmx2COM::Wait(130000);

  const int second[3] = {65, 70, 75};
  // A refused retry comes back as false, but the method goes on, so that a third device is not
  // left out.
  bool allDone = uncommissionDesignDevice(
      1, QStringLiteral("Second device..."), QStringLiteral("Un-commissioning of second device..."),
      QStringLiteral("Un-commissioning of second device failed:"),
      QStringLiteral("Do you want to retry the un-commissioning of the second device?"), second,
      errorText);
  if (allDone) {
    AddLogLine(Translate(QStringLiteral("Device un-commissioned!")));
  } else {
    ShowError(Translate(QStringLiteral("Operation failed.")) + kCrLf + kCrLf + errorText);
    AddLogLine(Translate(QStringLiteral("Operation failed.")));
  }
  // Designs with any other count finish after index 1.
  if (gDeviceCount == 3) {
    const int third[3] = {80, 85, 90};
    const bool thirdDone = uncommissionDesignDevice(
        2, QStringLiteral("Third device..."), QStringLiteral("Un-commissioning of third device..."),
        QStringLiteral("Un-commissioning of third device failed:"),
        QStringLiteral("Do you want to retry the un-commissioning of the third device?"), third,
        errorText);
    if (thirdDone) AddLogLine(Translate(QStringLiteral("Device un-commissioned!")));
    // Success needs both devices: if the second failed and the third worked, the run is still
    // logged as failed.
    allDone = allDone && thirdDone;
  }
  if (allDone) {
    ShowInfo(QStringLiteral("All devices un-commissioned!"));
    AddLogLine(QStringLiteral("All devices un-commissioned!"));
  } else {
    AddLogLine(Translate(QStringLiteral("Operation failed.")));
  }
}

// Does no commissioning itself: it closes the dialog as accepted and leaves the choice in Tag, 2
// with cboidle checked and 1 without.
void TdlgLinkScan::AutoCommission() {
  if (AskYesNo(Translate(
          QStringLiteral("This window will be hide during the commissioning. Continue?"))) !=
      mrYes)
    return;
  AddLogLine(QString());
  AddLogLine(timeLine());
  AddLogLine(QStringLiteral("Automatic commissioning"));
  Tag = cboidle->isChecked() ? 2 : 1;
  acceptInput();
}
