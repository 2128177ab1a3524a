/*
 * Supplies the arithmetic, checks and texts of the sensing runs: input parsing, silence limits,
 * progress, problem counting and messages. Nothing here opens a box or starts a run; results go
 * back to the caller. The functions keep no state of their own but read the design and
 * commissioning globals, and the one counter that changes is passed in by reference.
 */
#include "commissioning/CommissioningRuns.h"

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapGlobals.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

constexpr int kPreCommProgressBase = 61;
constexpr int kMaxSlotCode = 49;

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

// Blanks at both ends are accepted; on failure value becomes 0, as toInt returns 0 then.
bool wholeNumber(const QString& text, int& value) {
  bool ok = false;
  value = text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

RadioIdentity DefaultNodeSettings() { return RadioIdentity{}; }

bool ReadCommissioningInputs(const QString& channel, const QString& sync1, const QString& sync2,
                             const QString& sync3, const QString& cfgId,
                             CommissioningInputs& inputs) {
  // Parsed into a copy, so inputs changes only when all five texts are whole numbers; a refused
  // one leaves the caller's values as they were.
  CommissioningInputs read;
  const QString* syncCells[3] = {&sync1, &sync2, &sync3};
  if (!wholeNumber(channel, read.network.channel) || !wholeNumber(cfgId, read.cfgId)) return false;
  for (int k = 0; k < 3; ++k)
    if (!wholeNumber(*syncCells[k], read.network.sync[k])) return false;
  inputs = read;
  return true;
}

// Devices are stored from index 0 but labelled from 1. The closing empty line is added without
// devices too, which then gives three lines.
QStringList DeviceListLines() {
  QStringList lines{tr("Devices list:"), tr("#N Address Slot Type")};
  for (int i = 0; i < gDeviceCount && i < kMaxDevices; ++i)
    lines << AddressLabelLong(i + 1) + u' ' +
                 QString::fromLatin1(Pad3(gDevAddress[i])) + QStringLiteral("     ") +
                 QString::fromLatin1(Pad2(gDevSlot[i])) + QStringLiteral("   ") +
                 DeviceTypeShortName(gDevType[i]);
  lines << QString();
  return lines;
}

// Multiplied in 64 bits so a large tick count cannot overflow. Reaching the limit exactly is not
// yet exceeding it.
bool SilenceExceeded(int ticks, int limitMs) { return qint64(ticks) * kSensingTickMs > limitMs; }

int PreCommProgress(int slotCode) { return slotCode + kPreCommProgressBase; }

// Whole percent, rounded down: 2 of 3 devices give 66, and 100 needs every counted device. The
// count is held within the array size, and no devices give 0 before the division.
int CommissionedProgress() {
  const int n = qBound(0, gDeviceCount, kMaxDevices);
  if (n == 0) return 0;
  int seen = 0;
  for (int i = 0; i < n; ++i)
    if (gCommissioned[i]) ++seen;
  return seen * 100 / n;
}

// The result follows slot order, not device index; slots without a device are skipped, and n below
// 1 gives an empty list.
QList<int> DevicesOfSlots(int n) {
  QList<int> devices;
  for (int slot = 1; slot <= n && slot <= kMaxSlotCode; ++slot) {
    const int i = DeviceIndexBySlot(slot);
    if (i >= 0 && i < kMaxDevices) devices << i;
  }
  return devices;
}

// True just once, on the report that brings count to kProblemBoxCount; the count then stays there.
// Were the limit 3, four calls would give false, false, true, false.
bool CountProblemReport(int& count) {
  if (count >= kProblemBoxCount) return false;
  return ++count == kProblemBoxCount;
}

// deviceIndex counts from 0 and must lie within the device arrays; the text shows the label of the
// number one higher. The two module types get an extra hint.
QString DeviceProblemText(int deviceIndex) {
  QString text = tr("Please click OK to continue sensing before acting on the device.") + kCrLf +
                 kCrLf + tr("Gateway has problems configuring a device") + QStringLiteral(" #") +
                 AddressLabel(deviceIndex + 1) + QStringLiteral(" (") +
                 tr("Address:") + u' ' + QString::number(gDevAddress[deviceIndex]) + u')' +
                 kCrLf + kCrLf +
                 tr("Remove device from its base, remove batteries, check if loop address is "
                    "correct and check batteries.") +
                 kCrLf + tr("Put batteries into device and reinstall it on its base.");
  if (gDevType[deviceIndex] == kTypeIoUnsupervised)
    text += kCrLf + kCrLf + tr("Check also if the module is configured as unsupervised.");
  else if (gDevType[deviceIndex] == kTypeIoSupervised)
    text += kCrLf + kCrLf + tr("Check also if the module is configured as supervised.");
  return text;
}

bool IsModuleKindCode(int code) {
  return code == kModuleNotConfigured || code == kModuleUnsupervised || code == kModuleSupervised;
}

// Every code but kModuleUnsupervised gives the supervised text, kModuleNotConfigured included, so
// call it only for a programmed module.
QString ModuleProgrammedText(int code) {
  return code == kModuleUnsupervised
             ? tr("Module is now programmed as unsupervised. Power it OFF and then ON.")
             : tr("Module is now programmed as supervised. Power it OFF and then ON.");
}

// Expects the raw level, not dBm: 120 stands for -60 dBm.
QString RssiResultText(int rawLevel) {
  return tr("RSSI") + QStringLiteral(" = ") + QString::fromLatin1(RssiText(rawLevel)) +
         QStringLiteral(" [ ") + LinkQualityName(rawLevel) + QStringLiteral(" ]");
}
