// The configuration upload as the COMMISSIONING page runs it: one device, or
// every device of the design with a summary at the end. The steps up to the
// writing step are commissioning/UploadSteps.h; this file lends them the
// page's log, progress display and project commands.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/UploadHost.h"
#include "commissioning/UploadSteps.h"
#include "commissioning/UploadWriting.h"
#include "commissioning/forms/CommissioningRunSupport.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "editor/ValueInput.h"
#include "editor/forms/dlgEdit1U.h"

namespace {

// Passed with each upload that runUpload starts, for one device or for the whole design.
constexpr int kFillByte = 255;

// Gives the upload steps access to the page without their knowing TfrmMain. It holds just a
// reference to the window, so it is cheap to build per call and must not outlive the window.
class MainUploadHost final : public UploadHost {
 public:
  explicit MainUploadHost(TfrmMain& w) : m_w(w) {}
  void logLine(const QString& line) override { m_w.memCfgCommLog->appendPlainText(line); }
  ProgressView* progressView() override { return m_w.progress(); }
  int vdsTag() const override { return tagOf(m_w.btnVDS); }
  // isHidden tells whether the button itself was hidden. isVisible would also be false when a
  // parent, such as an inactive tab page, is not showing.
  bool vdsButtonShown() const override { return !m_w.btnVDS->isHidden(); }
  void reloadProject() override { m_w.ReloadProject(true); }
  void saveProject() override { m_w.btnSaveSiteClick(nullptr); }
  int askCommissioningDelay(int computedDelay) override {
    TdlgEdit1 dialog(&m_w);
    dialog.SetValue(Translate(QStringLiteral("Commissioning delay")),
                    Translate(QStringLiteral("Enter minutes:")), QString::number(computedDelay),
                    kValueInteger, 0, 3);
    // Cancel needs a negative value because 0 minutes is an answer of its own.
    return RunModal(dialog) == mrOk ? dialog.GetValue().toInt() : -1;
  }

 private:
  TfrmMain& m_w;
};

}  // namespace

// Takes a snapshot from two places: channel, backup channels and superframe type from the edit
// fields, sync word and ids from the selected grid rows. Text that is not a number becomes 0
// through toInt.
SelectedConfiguration TfrmMain::selectedConfiguration() const {
  SelectedConfiguration cfg;
  cfg.channel = edtCfgChannel->text().toInt();
  cfg.backupChannels = edtCfgBkChannel->text().toInt();
  cfg.superframeType = edtCfgSuperframeType->text().toInt();
  const int row = sgCfgs->row();
  for (int k = 0; k < 3; ++k) cfg.sync[k] = sgCfgs->cell(3 + k, row).toInt();
  // Emptiness is tested first because toInt would turn an empty cell into 0: an empty cell gives
  // -1, a cell holding "0" gives 0. The area id below follows the same rule.
  cfg.id = sgCfgs->cell(8, row).isEmpty() ? -1 : sgCfgs->cell(8, row).toInt();
  cfg.areaId = sgAreas->cell(0, sgAreas->row()).isEmpty() ? -1 : sgAreas->cell(0, sgAreas->row()).toInt();
  return cfg;
}

// Runs one upload in two stages: PrepareUpload fills the context from the request and the page,
// then the writing step works from that context. False means that the preparation ended the upload
// or that the writing step returned false. The pre-commissioning run calls this too, with its own
// mode.
bool TfrmMain::UploadConfigurationToDevice(int deviceIndex, bool restartAfter,
                                           bool clearConfiguredMark, int channel, UploadMode mode,
                                           int fillByte, int s1, int s2, int s3,
                                           bool askReuseSyncWord) {
  UploadRequest request;
  request.deviceIndex = deviceIndex;
  request.restartAfter = restartAfter;
  request.clearConfiguredMark = clearConfiguredMark;
  request.channel = channel;
  request.sync[0] = s1;
  request.sync[1] = s2;
  request.sync[2] = s3;
  request.mode = mode;
  request.fillByte = fillByte;
  request.askReuseSyncWord = askReuseSyncWord;
  MainUploadHost host(*this);
  UploadContext context;
  if (PrepareUpload(request, selectedConfiguration(), host, context) == UploadStage::Ended)
    return false;
  // The one hand-over to the writing step.
  return finishUpload ? finishUpload(context) : FinishUpload(context);
}

// The writing step used when no finishUpload callable is set. It builds a second host, which
// behaves like the first because a host keeps no state besides the window.
bool TfrmMain::FinishUpload(UploadContext& context) {
  MainUploadHost host(*this);
  return WriteUpload(context, host);
}

// Stops exceptions from the upload here, so they do not travel on into Qt's event handling. The
// locals of runUpload are already destroyed when the error box opens.
void TfrmMain::UploadConfiguration(int deviceIndex, bool restartAfter, bool clearConfiguredMark,
                                   bool allDevices, int channel, int s1, int s2, int s3) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  try {
    runUpload(deviceIndex, restartAfter, clearConfiguredMark, allDevices, channel, s1, s2, s3);
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TfrmMain::runUpload(int deviceIndex, bool restartAfter, bool clearConfiguredMark,
                         bool allDevices, int channel, int s1, int s2, int s3) {
  // Must stay a named local: what it does on destruction has to wait until this function returns
  // or throws.
  const auto done = BeginDeviceRun(*this, allDevices, QStringLiteral("Uploading..."));
  // The question about reusing the sync word is enabled for device 0 alone; the run over the whole
  // design never enables it.
  if (!allDevices) {
    // The upload shows its own result.
    UploadConfigurationToDevice(deviceIndex, restartAfter, clearConfiguredMark, channel,
                                kUploadManual, kFillByte, s1, s2, s3, deviceIndex == 0);
    return;
  }
  // At least 1, so an empty design does not divide by zero. With 4 devices the bar shows 25 during
  // the gateway's turn, then 50, 75 and 100 as devices 1 to 3 begin.
  const int n = qMax(1, gDeviceCount);
  ProgressSet(100 / n, progress());
  // Reached on a network channel the gateway keeps its configuration.
  bool allUploaded = channel != 0 ||
                     UploadConfigurationToDevice(0, restartAfter, clearConfiguredMark, channel,
                                                 kUploadInRun, kFillByte, s1, s2, s3, false);
  // Device 0 was dealt with above. A failed device is remembered in allUploaded and the loop goes
  // on to the next; a Stop ends it before another device begins.
  for (int i = 1; i < n && !gUserAbort; ++i) {
    ProgressSet((i + 1) * 100 / n, progress());
    if (!UploadConfigurationToDevice(i, restartAfter, clearConfiguredMark, channel, kUploadInRun,
                                     kFillByte, s1, s2, s3, false))
      allUploaded = false;
    repaintMap();
  }
  if (gUserAbort) {
    memCfgCommLog->appendPlainText(QString());
    memCfgCommLog->appendPlainText(Translate(QStringLiteral("Operation interrupted by user.")));
  }
  // Both flags are needed: after a Stop, allUploaded can still be true although some devices were
  // never tried.
  const RunSummary summary = AllDevicesSummary(gUserAbort, allUploaded);
  if (summary.error)
    ShowError(summary.text);
  else
    ShowInfo(summary.text);
}
