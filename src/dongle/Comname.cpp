#include "dongle/Comname.h"

int C_ComPort::EnumerateDosPorts() {
  m_portMap.clear();
  for (const int com : ExistingComNumbers()) {
    const QByteArray name = "COM" + QByteArray::number(com);
    m_portMap.insert(name, name);
  }
  return static_cast<int>(m_portMap.size());
}

void C_ComPort::GetPortList(QStringList& list, QChar separator) {
  if (EnumerateDosPorts() == 0) return;
  QList<int> coms;
  for (auto it = m_portMap.cbegin(); it != m_portMap.cend(); ++it)
    coms.append(it.key().mid(3).toInt());
  const QMap<int, QString> names = DeviceDescriptions(coms);
  for (auto it = m_portMap.begin(); it != m_portMap.end(); ++it) {
    const QString name = names.value(it.key().mid(3).toInt());
    if (!name.isEmpty()) it.value() = name.toUtf8();
  }
  // The map is ordered by port name as text, so COM10 comes before COM2.
  for (auto it = m_portMap.cbegin(); it != m_portMap.cend(); ++it)
    list.append(QString::fromLatin1(it.key()) + separator + QString::fromUtf8(it.value()));
}
