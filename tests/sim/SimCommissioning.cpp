/*
 * Builds the sniffed lines of a commissioning run and strings them into scripts for the simulated
 * sniffer. The line helpers share commFrameLine, which lays out the header and counts the bytes,
 * and the two listening functions put their lines in the order of the node list.
 */
#include "sim/SimCommissioning.h"

#include "sim/SimDongle.h"

namespace sim {

namespace {

constexpr int kPreCommissioning = 3;
constexpr int kNormal = 5;
constexpr int kHealth = 7;
constexpr int kConfiguredMarker = 0x41;
constexpr int kDataMarker = 0x94;
constexpr int kDataBytes = 28;
constexpr int kRepeatedSearches = 40;

QByteArray hex2(int value) {
  return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

}  // namespace

QByteArray commFrameLine(int kind, int phase, int rid, int sid, const QList<int>& body, int family,
                         quint32 counter) {
  // Kind 3, phase 1, family 0 gives 34h. Byte 0 stays 0 until the body is appended, because the
  // count includes the header and itself.
  QList<int> bytes{0, (kind << 4) | (phase << 2) | family, rid, sid};
  bytes += body;
  bytes[0] = int(bytes.size());
  QByteArray frame;
  for (const int b : bytes) frame += hex2(b);
  return sniffLine(counter, 0, frame);
}

QByteArray configuringLine(const SimCommNode& node) {
  return commFrameLine(kPreCommissioning, 0, node.radioAddress, 0, {0, 0, 0, 0},
                       node.module ? 1 : 0);
}

QByteArray slotConfiguredLine(int slot) {
  return commFrameLine(kPreCommissioning, 1, 0, 0, {0, 0, slot, kConfiguredMarker, 0});
}

QByteArray preCommDoneLine() { return commFrameLine(kNormal, 3, 17, 1, {0, 0, 0, 0}); }

QByteArray slotSearchLine(const QList<int>& slots) {
  QByteArray line = commFrameLine(kNormal, 0, 1, 0, {0, 0});
  // The node records follow as text after the six header bytes.
  QByteArray records;
  for (const int slot : slots) records += hex2(slot) + "00";
  // The count written by commFrameLine covers only the six header bytes, so it is renewed at
  // column 53. With 12 header characters and three slots of 4 characters each, (12 + 12) / 2 = 12,
  // written as 0C.
  const int ml = int((line.size() - 53 + records.size()) / 2);
  line.replace(53, 2, hex2(ml));
  return line + records;
}

QByteArray dataLine(int slot, int quality1, int quality2) {
  // The body starts at frame byte 4, so body[3] is byte 7 and the quality bytes are frame bytes 22
  // and 23.
  QList<int> body(kDataBytes - 4, 0);
  body[3] = slot;
  body[4] = kDataMarker;
  body[18] = quality1;
  body[19] = quality2;
  return commFrameLine(kNormal, 1, 0, slot, body);
}

QByteArray commDoneLine() { return commFrameLine(kHealth, 0, 0, 0, {0, 0, 0, 0}); }

void installPreCommRestart(SimDongle& dongle) {
  dongle.setHandler("NODE-WCFG-RESTART", [](const WireLine& line, SimDongle& d) {
    QByteArray reply;
    // withNetwork takes the dongle's lock itself, so this handler must run with that lock free.
    d.withNetwork([&](SimNetwork& net) { reply = net.answerRestart(line.text.split(' ')); });
    return reply;
  });
}

SimSniffer::Listening preCommissioningListening(const QList<SimCommNode>& nodes, int intervalMs,
                                                bool done) {
  SimSniffer::Listening l;
  l.intervalMs = intervalMs;
  for (const SimCommNode& n : nodes) {
    const int searches = n.neverConfigured ? kRepeatedSearches : n.failures;
    for (int k = 0; k < searches; ++k) l.lines << configuringLine(n);
    // Leaves out the later nodes and the done line, even when done is true.
    if (n.neverConfigured) return l;
    l.lines << slotConfiguredLine(n.slot);
  }
  if (done) l.lines << preCommDoneLine();
  return l;
}

SimSniffer::Listening commissioningListening(const QList<SimCommNode>& nodes, int intervalMs,
                                             bool done) {
  SimSniffer::Listening l;
  l.intervalMs = intervalMs;
  QList<int> slots;
  for (const SimCommNode& n : nodes) slots << n.slot;
  l.lines << slotSearchLine(slots);
  for (const SimCommNode& n : nodes) l.lines << dataLine(n.slot);
  if (done) l.lines << commDoneLine();
  return l;
}

}  // namespace sim
