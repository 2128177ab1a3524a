#include "firmware/HardwareInventory.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "app/frmHelperU.h"
#include "dongle/Comname.h"
#include "firmware/BslDevice.h"

namespace HardwareInventory {

namespace {

constexpr qint64 kMaxAttributeBytes = 64;

QString attribute(const QString& folder, const char* name) {
  QFile file(folder + u'/' + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(file.read(kMaxAttributeBytes)).trimmed();
}

int hexId(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 16);
  return ok && value >= 0 && value <= 0xFFFF ? value : -1;
}

bool readWrite(const QString& node) {
  return ::access(QFile::encodeName(node).constData(), R_OK | W_OK) == 0;
}

// The hidraw nodes of a USB device lie in its interface and HID folders
// ("1-1:1.0/0003:2047:0200.0001/hidraw/hidraw0"); links are not followed.
bool hidrawAccessible(const QString& folder, const QString& devRoot, int depth) {
  constexpr int kMaxDepth = 3;
  const QDir dir(folder);
  if (dir.dirName() == QLatin1String("hidraw")) {
    for (const QString& node : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
      if (readWrite(devRoot + u'/' + node)) return true;
    return false;
  }
  if (depth >= kMaxDepth) return false;
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
    if (hidrawAccessible(dir.filePath(sub), devRoot, depth + 1)) return true;
  return false;
}

}  // namespace

QList<SerialPortEntry> SerialPorts() {
  const QList<int> coms = C_ComPort::ExistingComNumbers();
  const QMap<int, QString> names = C_ComPort::DeviceDescriptions(coms);
  const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
  QList<SerialPortEntry> entries;
  for (const int com : coms) {
    SerialPortEntry entry;
    entry.com = com;
    entry.node = C_ComPort::DevicePath(com);
    entry.description = names.value(com);
    const QString canonical = QFileInfo(entry.node).canonicalFilePath();
    for (const QSerialPortInfo& info : infos) {
      if (info.systemLocation() != entry.node && info.systemLocation() != canonical) continue;
      entry.manufacturer = info.manufacturer();
      if (info.hasVendorIdentifier()) entry.vendor = info.vendorIdentifier();
      if (info.hasProductIdentifier()) entry.product = info.productIdentifier();
      break;
    }
    entry.accessible = readWrite(entry.node);
    entries.append(entry);
  }
  return entries;
}

LoaderDeviceState LoaderDevice(const QString& usbDevicesRoot, const QString& devRoot) {
  LoaderDeviceState state;
  const QDir root(usbDevicesRoot);
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString folder = root.filePath(name);
    if (hexId(attribute(folder, "idVendor")) != kBslVendorId ||
        hexId(attribute(folder, "idProduct")) != kBslProductId)
      continue;
    state.present = true;
    state.path = folder;
    state.accessible = hidrawAccessible(folder, devRoot, 0);
    return state;
  }
  return state;
}

QString UsbId(int id) {
  return id < 0 ? QStringLiteral("-") : QString::number(id, 16).rightJustified(4, u'0');
}

QString SerialAccessHint() {
  return Translate(
      QStringLiteral("A port that cannot be opened needs the user in the group \"dialout\" "
                     "(sudo usermod -aG dialout $USER, then log in again)."));
}

QString LoaderAccessHint() {
  return Translate(QStringLiteral("The upgrade mode of the dongle shows as the USB device %1:%2. "
                                  "Opening it needs the udev rule %3 (installed by "
                                  "scripts/install-deps.sh); unplug and re-attach the dongle "
                                  "after installing it."))
      .arg(UsbId(kBslVendorId), UsbId(kBslProductId), QLatin1String(kBslUdevRuleName));
}

}  // namespace HardwareInventory
