// The pre-commissioning run of the COMMISSIONING page: the devices marked
// not configured, the configuration written into the gateway on the default
// identity, the gateway restarted, its clock set and the start request sent
// with the nodes' identity; then pre-commissioning sensing takes over. The
// wizard (btnPreComm), the manual button (btnPreCommManual) and the VdS tool
// start it; the VdS tool reads the outcome from the Tag of btnVDS.
#include <QPushButton>

#include <exception>

#include "app/AppGlobals.h"
#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/forms/CommissioningRunSupport.h"
#include "commissioning/forms/dlgGtwPreCommU.h"
#include "commissioning/UploadContext.h"
#include "design/DesignGlobals.h"
#include "dongle/RadioRequest.h"
#include "design/frmHelperDevices.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"

namespace {

constexpr int kClockAttempts = 3;
constexpr int kRestartPauseMs = 1000;
constexpr int kRestartWaitMs = 6000;
constexpr int kRestartWaitSeconds = 8;
constexpr int kFillByte = 255;

// The steps between the start and the sensing; each false is a failure.
class PreCommSequence {
 public:
  PreCommSequence(TfrmMain& window, const CommissioningInputs& inputs, const RadioIdentity& nodes)
      : w(window), m_inputs(inputs), m_nodes(nodes), m_gateway(gDevAddress[0]) {}

  bool run() {
    log(QStringLiteral("Mark devices as not configured..."));
    ClearDownloadFlags(m_inputs.cfgId);
    progress(10);
    log(QStringLiteral("Writing network information on gateway..."));
    if (!w.UploadConfigurationToDevice(0, false, false, 0, kUploadPreCommissioning, kFillByte,
                                       kDefaultSync1, kDefaultSync2, kDefaultSync3, false))
      return false;
    progress(20);
    if (!restartGateway()) return false;
    progress(55);
    if (tagOf(w.btnVDS) == kVdsShortRun) return true;
    if (!setClock() || !startGateway()) return false;
    progress(60);
    return true;
  }

 private:
  void log(const QString& text) { CommLog(w, text); }
  void progress(int position) { ProgressSet(position, w.progress()); }

  // The gateway restarts on the default identity; no wake-up goes first.
  bool restartGateway() {
    log(QStringLiteral("Restarting gateway..."));
    Qmx2COM::Wait(kRestartPauseMs);
    // A Stop pressed during the pause: the restart's own run would clear it.
    if (gUserAbort) {
      log(QStringLiteral("Operation interrupted by user."));
      return false;
    }
    const NodeAddress gateway = AddressNode(0, kDefaultSync1, kDefaultSync2, kDefaultSync3, 0, m_gateway);
    return runLogged({QueuedCommand{NodeRestartLine(gateway, kRestartWaitSeconds)},
                      Raw('*' + QByteArray::number(kRestartWaitMs))});
  }

  bool setClock() {
    QString message = Translate(QStringLiteral("Error setting gateway time!"));
    for (int attempt = 0; attempt < kClockAttempts && !gUserAbort; ++attempt) {
      log(QStringLiteral("Set gateway time..."));
      if (SetGatewayTime(QStringLiteral("Set gateway time..."), w.progress(), m_gateway,
                                    message)) {
        log(message);
        return true;
      }
    }
    log(message);
    return false;
  }

  bool startGateway() {
    log(QStringLiteral("Starting pre-commissioning..."));
    const QByteArray nodesSync = SyncWordText(m_nodes.sync[0], m_nodes.sync[1], m_nodes.sync[2]);
    return runLogged({QueuedCommand{"KEY-SYNC 11 22 33"},
                      QueuedCommand{BuildStartRequest(
                          m_gateway, cfgPRECSP, m_nodes.channel, nodesSync, 0, 0,
                          SyncWordText(kDefaultSync1, kDefaultSync2, kDefaultSync3))}});
  }

  bool runLogged(const QList<QueuedCommand>& commands) {
    QString errorText;
    const bool ok = RunQueue(commands, QString(), nullptr, errorText);
    ReceivePumpOff();
    if (!ok) log(errorText);
    return ok;
  }

  TfrmMain& w;
  const CommissioningInputs& m_inputs;
  const RadioIdentity& m_nodes;
  const int m_gateway;
};

}  // namespace

bool TfrmMain::ChooseNodeSettings(int& channel, int& s1, int& s2, int& s3) {
  if (nodeSettingsChoice) return nodeSettingsChoice(channel, s1, s2, s3);
  // The dialog shows the configuration's identity and hands back the chosen
  // one; its result state 2 is the cancel.
  TdlgGtwPreComm dialog(this);
  dialog.SetCommSettings(channel, s1, s2, s3, QString());
  RunModal(dialog);
  return dialog.GetCommSettings(channel, s1, s2, s3) != 2;
}

void TfrmMain::btnPreCommClick(QObject* sender) {
  // A refusal before the run ends a waiting VdS tool run as not done.
  auto refuse = [this](const QString& error) {
    if (!error.isEmpty()) ShowError(error);
    if (tagOf(btnVDS) >= kVdsFullRun) setTag(btnVDS, kVdsRunFailed);
  };
  if (gComPort == -1) return refuse(QStringLiteral("Dongle is not connected"));
  gGatewayCommissioning = false;
  CommissioningInputs inputs;
  if (!SelectedRunInputs(*this, inputs)) return refuse(InvalidConfigurationText());
  RadioIdentity nodes = DefaultNodeSettings();
  if (sender == btnPreComm) {
    if (!RunPreCommWizard()) return refuse(QString());
  } else if (cfgUSRLVL >= 1) {
    nodes = inputs.network;
    if (!ChooseNodeSettings(nodes.channel, nodes.sync[0], nodes.sync[1], nodes.sync[2])) {
      setTag(btnVDS, kVdsRunFailed);
      return;
    }
  }
  EnableCommissioningControls(false);
  gUserAbort = false;
  memCfgCommLog->clear();
  CommLog(*this, QStringLiteral("Starting gateway pre-commissioning..."));
  CommLog(*this, QString());
  for (const QString& line : DeviceListLines()) CommLog(*this, line);
  ProgressStart(QStringLiteral("Pre-commissioning..."), progress());
  bool ok = false;
  try {
    ok = PreCommSequence(*this, inputs, nodes).run();
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    PreCommissioningFailed(Translate(QStringLiteral("Operation failed!")));
    setTag(btnVDS, kVdsRunFailed);
    return;
  }
  if (tagOf(btnVDS) == kVdsShortRun)
    PreCommissioningDone(Translate(QStringLiteral("Skipped by user!")));
  else
    StartPreCommSensing(nodes.sync[0], nodes.sync[1], nodes.sync[2], nodes.channel);
}
