// The dongle's own command words, as the simulated dongle answers them.
#include "sim/SimDongle.h"

namespace sim {

namespace {

constexpr char kEsc = 0x1B;

int hexByte(const QByteArray& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 16);
  return ok ? value : -1;
}

}  // namespace

void SimDongle::setIdentity(const Identity& identity) { locked(m_identity, identity); }

void SimDongle::setNetwork(int sync1, int sync2, int sync3, const QList<int>& channels) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_networkSync = {sync1, sync2, sync3};
  m_networkChannels = channels;
}

void SimDongle::withNetwork(const std::function<void(SimNetwork&)>& change) {
  std::lock_guard<std::mutex> lock(m_mutex);
  change(m_network);
}

QByteArray SimDongle::defaultAnswer(const WireLine& line) {
  const QByteArray word = commandWord(line.text);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (line.text == ".") return m_identity.usbAt ? QByteArray("[OK]@\r\n") : ok();
  if (line.text == QByteArray(1, kEsc)) return ok();
  if (word == "USBPARITY") {
    m_parity = line.text.endsWith(" 1");
    return ok();
  }
  if (word == "CALIBRATED" || word == "KEY-USB-TXS" || word == "NET-LEAVE") return ok();
  if (word == "KEY-INFO") {
    QByteArray info = "K-ORB DONGLE";
    if (!m_identity.version.isEmpty()) info += "  [Version " + m_identity.version + "]";
    info += "\r\n";
    if (m_identity.oemCode >= 0)
      info +=
          "OEM: " + QByteArray::number(m_identity.oemCode, 16).toUpper().rightJustified(2, '0') +
          "\r\n";
    return ok(info);
  }
  if (word == "READINFO" || word == "WRITEINFO") return infoAnswer(line.text);
  if (word == "KEY-SYNC" || word == "KEY-CH") return keyAnswer(line.text);
  if (word == "UPGRADE") return m_loader ? enterUpgradeMode("[UPGRADE MODE]\r\n") : ok();
  if (word == "BINARYCMD") {
    // A loop-back of the binary interface: the bytes come back on line 2.
    const QList<QByteArray> fields = line.text.mid(10).split(' ');
    QByteArray back;
    for (const QByteArray& field : fields)
      if (hexByte(field) >= 0 && field.size() == 2) back += field + ' ';
    if (back.isEmpty()) return error("SYNTAX");
    return ok(back.trimmed() + "\r\n");
  }
  if (word == "NET-JOIN") return joinAnswer(line.text);
  if (word == "SEND") return m_network.answerSend(line.text.mid(5));
  if (word == "NODE-UNCOMM") return m_network.answerUncommission(line.text.split(' '));
  if (word == "NODE-WCFG-RESTART") return m_network.answerRestart(line.text.split(' '));
  return error("SYNTAX");
}

// "NET-JOIN mm s1 s2 s3 c0 c1 c2 c3 c4 c5 p1 p2": joined on the first listed
// channel the network runs on, when the sync word is the network's.
QByteArray SimDongle::joinAnswer(const QByteArray& text) {
  const QList<QByteArray> fields = text.split(' ');
  if (fields.size() != 13) return error("SYNTAX");
  if (m_networkSync.size() != 3) return QByteArray();
  for (int i = 0; i < 3; ++i)
    if (hexByte(fields.at(2 + i)) != m_networkSync.at(i)) return QByteArray();
  for (int i = 5; i <= 10; ++i) {
    const int channel = hexByte(fields.at(i));
    if (m_networkChannels.contains(channel))
      return ok("Joined on channel: " + fields.at(i) + "\r\n");
  }
  return QByteArray();
}

QByteArray SimDongle::infoSegment(char letter) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const int index = letter - 'A';
  return index >= 0 && index < 4 ? m_info[index] : QByteArray();
}

void SimDongle::setInfoSegment(char letter, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const int index = letter - 'A';
  if (index >= 0 && index < 4) m_info[index] = bytes.leftJustified(128, '\0', true);
}

SimDongle::NetworkKey SimDongle::networkKey() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_key;
}

// "READINFO L": the 128 bytes as "HH " fields on one line. "WRITEINFO Lh f0 ..
// f63": 64 bytes into half h (0 or 1) of segment L.
QByteArray SimDongle::infoAnswer(const QByteArray& text) {
  const QList<QByteArray> fields = text.split(' ');
  if (fields.size() < 2 || fields.at(1).isEmpty()) return error("SYNTAX");
  const int index = fields.at(1).at(0) - 'A';
  if (index < 0 || index > 3) return error("SYNTAX");
  if (fields.at(0) == "READINFO") {
    if (fields.size() != 2 || fields.at(1).size() != 1) return error("SYNTAX");
    QList<QByteArray> shown;
    for (const char byte : m_info[index])
      shown << QByteArray::number(static_cast<unsigned char>(byte), 16)
                   .toUpper()
                   .rightJustified(2, '0');
    // The dongle's serial number lies in segment C, bytes 6 to 9, where the
    // handshake reads it (written as the identity gives it, valid or not).
    // Behind the label "Serial number   : " the serial opens segment C.
    if (index == 2) {
      const QList<QByteArray> serial = m_identity.serial.split(' ');
      const int at = m_infoLabelled ? 0 : 6;
      for (int i = 0; i < serial.size() && i < 4; ++i) shown[at + i] = serial.at(i);
    }
    QByteArray bytes = shown.join(' ') + ' ';
    if (m_infoLabelled) bytes.prepend("Serial number   : ");
    return ok(bytes + "\r\n");
  }
  const QByteArray half = fields.at(1).mid(1);
  if ((half != "0" && half != "1") || fields.size() != 66) return error("SYNTAX");
  QByteArray bytes;
  for (int i = 2; i < 66; ++i) {
    const int value = hexByte(fields.at(i));
    if (value < 0 || fields.at(i).size() != 2) return error("SYNTAX");
    bytes += char(value);
  }
  m_info[index].replace(half == "0" ? 0 : 64, 64, bytes);
  return ok();
}

// "KEY-SYNC s1 s2 s3" (hex) and "KEY-CH n" (decimal).
QByteArray SimDongle::keyAnswer(const QByteArray& text) {
  const QList<QByteArray> fields = text.split(' ');
  if (fields.at(0) == "KEY-SYNC") {
    if (fields.size() != 4) return error("SYNTAX");
    QList<int> sync;
    for (int i = 1; i < 4; ++i) {
      const int value = hexByte(fields.at(i));
      if (value < 0 || fields.at(i).size() != 2) return error("SYNTAX");
      sync.append(value);
    }
    m_key.sync = sync;
    return ok();
  }
  bool number = false;
  const int channel = fields.size() == 2 ? fields.at(1).toInt(&number) : -1;
  if (!number || channel < 0 || channel > 255) return error("SYNTAX");
  m_key.channel = channel;
  return ok();
}

}  // namespace sim
