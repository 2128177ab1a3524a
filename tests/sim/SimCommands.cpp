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
  if (line.text == "READINFO C") return ok("Serial number   : " + m_identity.serial + "\r\n");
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

}  // namespace sim
