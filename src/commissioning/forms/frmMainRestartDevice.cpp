// The restart of one device with its stored configuration, from the map's
// device operations (interactive) and the DEVICE DIRECT COMMAND tab (quiet:
// the caller reports the outcome in its own words).
#include <QPlainTextEdit>

#include <exception>

#include "app/frmHelperU.h"
#include "app/forms/frmMainU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/RadioRequest.h"

namespace {

constexpr int kRestartWaitSeconds = 8;

}  // namespace

bool TfrmMain::RestartDevice(int address, int type, int channel, int s1, int s2, int s3,
                             bool interactive, QString& message) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  auto log = [this](const QString& line) { memCfgCommLog->appendPlainText(Translate(line)); };
  memCfgCommLog->appendPlainText(QString());
  if (interactive) {
    EnableCommissioningControls(false);
    log(QStringLiteral("Restarting device..."));
  }
  bool ok = false;
  QString errorText;
  try {
    // The restart goes out on the sync word given, also on channel 0.
    NodeAddress target = AddressNode(type, s1, s2, s3, channel, address);
    target.sync[0] = s1;
    target.sync[1] = s2;
    target.sync[2] = s3;
    RadioRequest request;
    request.wake();
    request.add(NodeRestartLine(target, kRestartWaitSeconds));
    ok = request.run(QStringLiteral("Restarting..."), progress(), errorText);
  } catch (const std::exception&) {
    if (interactive) {
      ShowWarning(QStringLiteral("Operation failed!"));
      EnableCommissioningControls(true);
    }
    message = Translate(QStringLiteral("Unknown error"));
    return false;
  }
  if (!ok) {
    message = errorText;
    if (interactive) {
      memCfgCommLog->appendPlainText(errorText);
      ShowWarning(Translate(QStringLiteral("Operation failed:")) + u' ' + errorText);
      EnableCommissioningControls(true);
    }
    return false;
  }
  if (interactive) {
    ShowInfo(QStringLiteral("Device restarted."));
    log(QStringLiteral("Device restarted."));
    EnableCommissioningControls(true);
  }
  return true;
}
