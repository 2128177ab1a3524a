// The device operations of the COMMISSIONING map: the "Manual upload" dialog
// of the double-clicked device, and the operation its choice starts.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/DeviceOperationRules.h"
#include "commissioning/forms/dlgManDownloadDeviceU.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "project/ProjectValues.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDeviceStatus.h"
#include "design/frmHelperDevices.h"

namespace {

// The configuration's sync word counts as assigned while the panel shows all
// three bytes (the panel leaves them empty while any byte is 0).
bool syncWordAssigned(const TfrmMain& w) {
  return !w.edtCfgSync1->text().isEmpty() && !w.edtCfgSync2->text().isEmpty() &&
         !w.edtCfgSync3->text().isEmpty();
}

}  // namespace

// True means the chosen operation was carried out or attempted, not that it succeeded; the results
// of the operations are not passed on. False stands for an index out of range, a refusal or an
// action not handled here.
bool TfrmMain::ManualDeviceOperations(int i) {
  if (i < 0 || i >= gDeviceCount) return false;
  const int row = sgCfgs->row();
  const bool assigned = syncWordAssigned(*this);
  // Columns 3 to 5 of the selected row, the same ones selectedConfiguration reads. An empty cell
  // gives 0, so the separate assigned flag tells a missing sync word from a real one.
  const int gridSync[3] = {sgCfgs->cell(3, row).toInt(), sgCfgs->cell(4, row).toInt(),
                           sgCfgs->cell(5, row).toInt()};
  const CommSettings cfg =
      ConfigurationCommSettings(assigned, sgCfgs->cell(0, row).toInt(), gridSync);
  const int type = gDevType[i];
  // Labels count from 1 while device indexes count from 0, so index 0 gets the label for 1.
  const QString caption = u'#' + AddressLabel(i + 1) + u' ' +
                          DeviceTypeName(type) + QStringLiteral(" - ") +
                          Translate(QStringLiteral("Manual upload"));
  // Lives outside the block below so that the dialog is destroyed before an operation starts; from
  // there on the choice alone is used.
  ManualChoice c;
  {
    TdlgManDownloadDevice dialog(this);
    dialog.Setup(gDevDownload[i], gDevPosition[i], cfg.channel, type, caption, cfg.sync[0],
                 cfg.sync[1], cfg.sync[2]);
    RunModal(dialog);
    c = dialog.GetChoice();
  }
  // Decided in one place before any action runs. The dongle state is read after the dialog has
  // closed, so a connection that changed while it was open counts.
  switch (
      ManualActionRefusal(c.action, i, assigned, c.defaultSettings, c.allDevices, gComPort != -1)) {
    case ManualRefusal::SyncWordNotAssigned:
      ShowWarning(SyncWordNotAssignedText());
      return false;
    case ManualRefusal::NoDongle:
      ShowError(QStringLiteral("Dongle is not connected"));
      return false;
    case ManualRefusal::None:
      break;
  }
  QString message;
  switch (c.action) {
    case kActionOk:
      memCfgCommLog->appendPlainText(QString());
      // Of the stored values, the info position and the configured mark are the two taken from the
      // dialog; the remaining fields get the keep markers.
      EditDevice(selectedCfgId(), gDevId[i], kKeepText(), kKeepNumber, kKeepNumber,
                            kKeepNumber, c.infoPosition, kKeepNumber, c.configured, kKeepText(),
                            kKeepNumber);
      return true;
    case kActionUpload:
      memCfgCommLog->appendPlainText(QString());
      UploadConfiguration(i, c.restart, c.clearMark, c.allDevices, c.channel, c.s1, c.s2, c.s3);
      return true;
    case kActionRssi:
      memCfgCommLog->appendPlainText(QString());
      RssiTest(i, c.allDevices, c.channel, c.s1, c.s2, c.s3);
      return true;
    case kActionCommissioningCommand:
    // Both actions share one path; command selects the log text and whether RunCommissioning sends
    // the gateway a start request or just listens.
    case kActionCommissioningSensing: {
      const bool command = c.action == kActionCommissioningCommand;
      memCfgCommLog->clear();
      memCfgCommLog->appendPlainText(
          Translate(command ? QStringLiteral("Commissioning command sending...")
                            : QStringLiteral("Start gateway commissioning sensing...")));
      // Clears what an earlier run left. Otherwise a Stop during the clock setting of a command
      // run would ask its question before the gateway had been started.
      gGatewayCommissioning = false;
      // The result can be ignored because RunCommissioning shows its own failures and restores the
      // controls.
      RunCommissioning(c.s1, c.s2, c.s3, c.channel, command, cfgCOMMSP);
      return true;
    }
    case kActionRestart:
      // Restart and module configuration address the device by radio address and type, whereas
      // upload and RSSI test take its index.
      RestartDevice(gDevAddress[i], type, c.channel, c.s1, c.s2, c.s3, true, message);
      return true;
    case kActionConfigureModule:
      ConfigureModule(gDevAddress[i], type, c.channel, c.s1, c.s2, c.s3, message);
      return true;
    default:
      return false;
  }
}
