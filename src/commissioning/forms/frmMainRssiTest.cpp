// The RSSI test of the map's device dialog: the dongle reads the first part
// of a device's bank B and takes the level at which it heard the reply; one
// device with its own box, or every device of the design with the log shown
// at the end.
#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/CommissioningRunSupport.h"
#include "design/DesignGlobals.h"
#include "dongle/RadioRequest.h"
#include "app/frmHelperFormat.h"
#include "dongle/frmHelperFrames.h"

namespace {

constexpr int kReplyLength = 54;
constexpr int kReplyHeader = 6;

}  // namespace

bool TfrmMain::RssiTestDevice(int deviceIndex, int channel, int s1, int s2, int s3,
                              bool showBoxes) {
  const int address = gDevAddress[deviceIndex];
  const NodeAddress target = AddressNode(gDevType[deviceIndex], s1, s2, s3, channel, address);
  CommLog(*this, QString());
  CommLog(*this, Translate(QStringLiteral("Test RSSI dongle - device")) + QStringLiteral(" #") +
                     AddressLabel(deviceIndex + 1) + QStringLiteral(" (") +
                     Translate(QStringLiteral("Address:")) + u' ' + QString::number(address) +
                     u')');
  RadioRequest request;
  request.wake();
  request.pause(cfgDBCRM);
  const int read = request.add(BuildBankReadRequests(
      'B', target.radio, target.kind, target.channel, target.channel, target.syncText).first());
  QString reason;
  int level = -1;
  QList<int> replyBytes;
  bool measured = false;
  if (request.run(Translate(QStringLiteral("Test RSSI")) + QStringLiteral(" #") +
                      AddressLabelLong(deviceIndex + 1),
                  progress(), reason)) {
    measured = request.reply(read, kReplyLength, kReplyHeader, replyBytes, &level);
    if (!measured) reason = Translate(QStringLiteral("Wrong data received"));
  }
  const QString result = measured ? RssiResultText(level) : FailedText(reason);
  if (showBoxes) {
    if (measured)
      ShowInfo(result);
    else
      ShowError(result);
  }
  CommLog(*this, result);
  return measured;
}

void TfrmMain::RssiTest(int deviceIndex, bool allDevices, int channel, int s1, int s2, int s3) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  const auto done = BeginDeviceRun(*this, allDevices, QStringLiteral("Testing RSSI..."));
  if (!allDevices) {
    ProgressSet(50, progress());
    RssiTestDevice(deviceIndex, channel, s1, s2, s3, true);
    return;
  }
  const int n = qBound(1, gDeviceCount, kMaxDevices);
  ProgressSet(100 / n, progress());
  // On a network channel the gateway is not reached the way the nodes are.
  bool allMeasured = channel != 0 || RssiTestDevice(0, channel, s1, s2, s3, false);
  for (int i = 1; i < n && !gUserAbort; ++i) {
    ProgressSet((i + 1) * 100 / n, progress());
    if (!RssiTestDevice(i, channel, s1, s2, s3, false)) allMeasured = false;
    repaintMap();
  }
  if (gUserAbort) {
    CommLog(*this, QString());
    CommLog(*this, QStringLiteral("Operation interrupted by user."));
    ShowError(
        QStringLiteral("Operation interrupted by user! Please see log on the left for more details."));
  } else if (allMeasured) {
    memSiteDetailsDblClick(memCfgCommLog);
  } else {
    ShowError(
        QStringLiteral("Operation failed! Please see log on the left for more details."));
  }
}
