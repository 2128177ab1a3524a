// The COMMISSIONING page's controls while a radio operation runs, the
// commissioning capture state, and the Stop button, which ends a listening
// phase or interrupts the running dongle exchange.
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <exception>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/UploadRules.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/ProgramTimer.h"
#include "dongle/RadioRequest.h"

namespace {

// Tag of the VdS tool button when a run it waits for ended otherwise than done.
constexpr int kVdsEndedOtherwise = 2;
// The pause before the wake-up run; the abort flag is set, so it ends at its
// first step.
constexpr int kInterruptPauseMs = 3500;

// The Stop button pressed inside a dongle exchange: two wake-up characters
// bring the dongle back, and the abort flag, set again on every way out,
// makes the interrupted exchange end when this handler returns.
void interruptDongleExchange() {
  Qmx2COM::Wait(kInterruptPauseMs);
  const auto setAgain = qScopeGuard([] {
    if (gDongle) gDongle->SetReceivePump(false);
    gUserAbort = true;
  });
  if (!gDongle) return;
  gDongle->ClearCommands();
  QueueWakeUp(*gDongle);
  gUserAbort = false;
  try {
    QString errorText;
    gDongle->RunCommands(QString(), nullptr, &errorText);
  } catch (const std::exception&) {
    // Nothing is reported: the interrupted operation reports the stop.
  }
}

}  // namespace

void TfrmMain::wireCommissioning() {
  connect(btnStopPreComm, &QPushButton::clicked, this,
          [this] { btnStopPreCommClick(btnStopPreComm); });
  connect(btnPreComm, &QPushButton::clicked, this, [this] { btnPreCommClick(btnPreComm); });
  connect(btnPreCommManual, &QPushButton::clicked, this,
          [this] { btnPreCommClick(btnPreCommManual); });
  connect(btnPreCommClear, &QPushButton::clicked, this,
          [this] { btnPreCommClearClick(btnPreCommClear); });
  connect(tmrCapturePreCommSniffing, &ProgramTimer::timeout, this,
          [this] { tmrCapturePreCommSniffingTimer(); });
  connect(tmrCaptureCommSniffing, &ProgramTimer::timeout, this,
          [this] { tmrCaptureCommSniffingTimer(); });
  QPointer<TfrmMain> window = this;
  gLinkLevelRepaint = [window] {
    if (window) window->repaintMap();
  };
}

bool TfrmMain::EnableCommissioningControls(bool enable) {
  const QList<QWidget*> controls = {btnPreComm, btnPreCommManual, btnCfgScreenshot, btnSaveSite,
                                    btnAbout,   btnShortGuidePdf, btnDongleInfo};
  for (QWidget* w : controls)
    w->setEnabled(enable);
  // While a configuration loads the Stop button goes off with the others.
  const bool stop = tagOf(btnStopPreComm) == kStopTagLoading ? enable : !enable;
  btnStopPreComm->setEnabled(stop);
  btnStopPreComm->setVisible(stop);
  memCfgCommLog->setEnabled(enable);
  btnhelp5->setEnabled(enable);
  gBusy = !enable;
  return gBusy;
}

void TfrmMain::ResetCommissioningState() { ResetCommissioningCapture(); }

void TfrmMain::btnPreCommClearClick(QObject*) { memCfgCommLog->clear(); }

void TfrmMain::btnStopPreCommClick(QObject*) {
  if ((tmrCaptureCommSniffing->isActive() || tmrCapturePreCommSniffing->isActive() ||
       gGatewayCommissioning) &&
      AskYesNo(StopSensingQuestion()) == mrNo)
    return;
  gGatewayCommissioning = false;
  btnStopPreComm->setEnabled(false);
  btnStopPreComm->setVisible(false);
  gUserAbort = true;
  memCfgCommLog->appendPlainText(Translate(QStringLiteral("Operation interrupted by user.")));
  const bool listening =
      tmrCaptureCommSniffing->isActive() || tmrCapturePreCommSniffing->isActive();
  if (tmrCaptureCommSniffing->isActive()) StopCommissioning();
  if (tmrCapturePreCommSniffing->isActive()) {
    StopPreCommSensing(true);
    PreCommissioningFailed(Translate(QStringLiteral("Operation failed!")));
  }
  if (!listening) interruptDongleExchange();
  setTag(btnVDS, kVdsEndedOtherwise);
}
