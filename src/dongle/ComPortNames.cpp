#include <QFileInfo>
#include <QSerialPortInfo>

#include "app/AppGlobals.h"
#include "dongle/Comname.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace {

// The fixed families of device nodes, 32 numbers each, in COM-number order.
struct NodeFamily {
  int firstCom;
  const char* prefix;
};
constexpr NodeFamily kFamilies[] = {{1, "/dev/ttyACM"}, {33, "/dev/ttyUSB"}, {65, "/dev/ttyS"}};
constexpr int kFamilySize = 32;

// "ports.ini" of the user folder: [PORTS] numbers to nodes, [NAMES] numbers
// to device names (for nodes the system has no name for, such as a pty).
IniFile portsIni() {
  IniFile ini;
  const QString path = FileNames::find(gUserDir, QStringLiteral("ports.ini"));
  if (!path.isEmpty()) ini.load(path);
  return ini;
}

QString comKey(int com) { return QStringLiteral("COM%1").arg(com); }

QString pathFor(const IniFile& ini, int com) {
  const QString overridden = ini.value(QStringLiteral("PORTS"), comKey(com)).trimmed();
  if (!overridden.isEmpty()) return overridden;
  for (const NodeFamily& family : kFamilies) {
    const int index = com - family.firstCom;
    if (index >= 0 && index < kFamilySize)
      return QLatin1String(family.prefix) + QString::number(index);
  }
  return QString();
}

}  // namespace

QString C_ComPort::DevicePath(int com) {
  if (com < 1 || com > kMaxComNumber) return QString();
  return pathFor(portsIni(), com);
}

QList<int> C_ComPort::ExistingComNumbers() {
  const IniFile ini = portsIni();
  QList<int> numbers;
  for (int com = 1; com <= kMaxComNumber; ++com) {
    const QString path = pathFor(ini, com);
    if (!path.isEmpty() && QFileInfo::exists(path)) numbers.append(com);
  }
  return numbers;
}

QMap<int, QString> C_ComPort::DeviceDescriptions(const QList<int>& coms) {
  const IniFile ini = portsIni();
  const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
  QMap<int, QString> names;
  for (const int com : coms) {
    QString name = ini.value(QStringLiteral("NAMES"), comKey(com)).trimmed();
    const QString path = pathFor(ini, com);
    if (name.isEmpty() && !path.isEmpty()) {
      const QString canonical = QFileInfo(path).canonicalFilePath();
      for (const QSerialPortInfo& info : ports) {
        if (info.systemLocation() == path || info.systemLocation() == canonical) {
          name = info.description();
          break;
        }
      }
    }
    names.insert(com, name);
  }
  return names;
}

QString C_ComPort::PortsIniValue(const QString& section, const QString& key) {
  return portsIni().value(section, key).trimmed();
}
