#include "firmware/BslDevice.h"

#include <QSet>

#include "dongle/Comname.h"
#include "platform/Numbers.h"

namespace {

constexpr int kMaxDeviceIndex = 255;
constexpr int kMaxUsbId = 0xFFFF;

}  // namespace

bool ParseBslDevice(const QByteArray& description, BslDeviceId* id) {
  BslDeviceId parsed;
  QSet<QString> seen;
  for (const QByteArray& field : description.split(',')) {
    const int equals = field.indexOf('=');
    if (equals < 0) return false;
    const QString key = QString::fromLatin1(field.left(equals)).trimmed().toUpper();
    int value = 0;
    if (!StrToIntChecked(QString::fromLatin1(field.mid(equals + 1)).trimmed(), &value) ||
        value < 0 || seen.contains(key))
      return false;
    seen.insert(key);
    if (key == QLatin1String("VID") && value <= kMaxUsbId) {
      parsed.vendor = quint16(value);
    } else if (key == QLatin1String("PID") && value <= kMaxUsbId) {
      parsed.product = quint16(value);
    } else if (key == QLatin1String("DEVICEINDEX") && value <= kMaxDeviceIndex) {
      parsed.index = value;
    } else {
      return false;
    }
  }
  if (!seen.contains(QStringLiteral("VID")) || !seen.contains(QStringLiteral("PID"))) return false;
  *id = parsed;
  return true;
}

bool IsLoaderDevice(const BslDeviceId& id) {
  return id.vendor == kBslVendorId && id.product == kBslProductId;
}

QString BslSocketSeam() {
  return C_ComPort::PortsIniValue(QStringLiteral("BSL"), QStringLiteral("SOCKET"));
}
