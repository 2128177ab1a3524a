/*
 * Answers diagnostic frames from scripted tables and logs while counting the requests. answer()
 * sorts a frame by its kind, finds the addressed gateway among the network's devices and joins the
 * tag line, the answer built for that kind and the closing status. Only the mark write changes
 * device memory.
 */
#include "sim/SimDiagnostic.h"

#include "sim/SimDongle.h"
#include "sim/SimNetwork.h"

namespace sim {

namespace {

constexpr int kTableRequest = 0x1B;
constexpr int kLogRequest = 0x13;
constexpr int kPayloadFrame = 0x11;

QByteArray hex(int value) {
  return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// The dongle's 15-character prefix of a received frame, then its bytes as
// hex text; the byte count goes first.
QByteArray frameLine(QList<int> bytes) {
  // Callers leave a placeholder in byte 0, which is overwritten here.
  bytes[0] = int(bytes.size());
  QByteArray line = "OK RX FRAME  : ";
  for (int b : bytes) line += hex(b);
  return line + "\r\n";
}

// A gateway is found only if it is powered and the frame carries its address, channel and sync
// word; otherwise the request ends in NO ANSWER.
SimDevice* gatewayOf(SimNetwork& network, const QList<int>& f) {
  for (SimDevice& d : network.devices())
    if (d.type == 0 && !d.silent && d.address == f.at(9) && d.channel == f.at(1) &&
        d.sync[0] == f.at(3) && d.sync[1] == f.at(4) && d.sync[2] == f.at(5))
      return &d;
  return nullptr;
}

}  // namespace

QList<int> SimDiagnostic::logRecord(int kind, int day, const QList<int>& data) {
  QList<int> r{0, 24, 3, day, 10, 30, 5, 0, 0, 0, 0, 0, 0, kind};
  r << data;
  // The length counts itself: two data bytes after the 14 fixed ones give 16.
  r[0] = int(r.size());
  return r;
}

QByteArray SimDiagnostic::tagLine(const SimNetwork& network) const {
  if (tag == "-") return QByteArray();
  return "[NETSTAT: " + (tag.isEmpty() ? hex(network.netState) : tag) + "]\r\n";
}

QByteArray SimDiagnostic::answer(SimNetwork& network, const QList<int>& f) {
  if (f.size() < 10 || f.at(0) != 0x01) return QByteArray();
  const int kind = f.at(8);
  if (kind != kTableRequest && kind != kLogRequest && kind != kPayloadFrame) return QByteArray();
  if (kind == kTableRequest) {
    tableChannels << f.at(1);
    // The script runs before the gateway lookup, so it may silence or change devices for this very
    // request. The channel is already recorded by then, but tableRequests is not yet raised and
    // reads 0 in the first call.
    if (onTableRequest && !onTableRequest(*this, network, f)) {
      ++tableRequests;
      cycles << f.at(6);
      return "\r\n";  // a line, and never the answer's end
    }
  }
  SimDevice* gateway = gatewayOf(network, f);
  if (!gateway) return SimDongle::error("NO ANSWER");
  QByteArray text = tagLine(network);
  if (kind == kTableRequest) {
    ++tableRequests;
    cycles << f.at(6);
    return text + tableAnswer(gateway->address, f.size() == 18) + SimDongle::ok();
  }
  if (kind == kLogRequest) {
    ++logRequests;
    cycles << f.at(6);
    return text + logAnswer(gateway->address) + SimDongle::ok();
  }
  const QByteArray reply = markAnswer(network, gateway->address, f.mid(10));
  if (reply.isEmpty()) return SimDongle::error("SYNTAX");
  return text + reply;
}

QByteArray SimDiagnostic::tableAnswer(int gateway, bool withSummary) {
  QList<int> bytes{0, 0x1F, gateway, 0x00, 0x94};
  for (int q : quality) bytes << q;
  if (withSummary && summaryVersion >= 0) {
    bytes << 0x00 << 0xC5 << summaryVersion << counts[0] << counts[1] << counts[2] << counts[3]
          << status << firmware;
    // The nine counts are split: the first four stand before status and firmware, the other five
    // after them.
    for (int i = 4; i < 9; ++i) bytes << counts[i];
  }
  QByteArray text = frameLine(bytes);
  for (const Slot& s : slots) {
    // The last register block fills bytes 38 to 54, exactly the end of the 55 bytes. Bytes not set
    // below stay zero.
    QList<int> line(55, 0);
    line[1] = 0x1F;
    line[2] = s.gateway >= 0 ? s.gateway : gateway;
    for (int r = 0; r < 19; ++r) line[5 + r] = s.registers1to19[r];
    line[24] = s.slot;
    for (int r = 0; r < 6; ++r) line[26 + r] = s.registers30to35[r];
    for (int r = 0; r < 4; ++r) line[32 + r] = s.register36[r];
    for (int r = 0; r < 17; ++r) line[38 + r] = s.register64[r];
    text += frameLine(line);
  }
  return text;
}

QByteArray SimDiagnostic::logAnswer(int gateway) {
  QByteArray text = "PACKET\r\n";
  int lines = 0;
  // Seven records give lines of 3, 3 and 1, and the end line then reports 3. An empty log still
  // gets its end line, with 0.
  for (int i = 0; i < logRecords.size(); i += 3) {
    QList<int> bytes{0, 0x17, gateway, gateway, 0xC6};
    for (int j = i; j < i + 3 && j < logRecords.size(); ++j) bytes << logRecords.at(j);
    text += frameLine(bytes);
    ++lines;
  }
  if (logEndLine) text += frameLine({6, 0x17, gateway, gateway, 0xC6, lines});
  return text;
}

QByteArray SimDiagnostic::markAnswer(SimNetwork& network, int gateway, const QList<int>& p) {
  SimDevice* d = network.device(gateway);
  if (!d || p.size() < 5 || p.at(0) != gateway || p.at(3) != 0x81 || p.at(4) != 0x00)
    return QByteArray();
  // A reference into the device's bank C, so a written mark stays for later reads and for other
  // users of that memory.
  unsigned char& mark = d->banks[2][0];
  if (p.size() == 5 && p.at(2) == 0x02) {
    ++markReads;
    return SimNetwork::replyText(d->rssi, {0x07, 0x15, gateway, gateway, 0x00, 0x01, mark});
  }
  if (p.size() == 11 && p.at(2) == 0x03) {
    ++markWrites;
    // Stored before the reply is built, so the read-back shows the new value.
    mark = static_cast<unsigned char>(p.at(5));
    return SimNetwork::replyText(
        d->rssi, {0x0A, 0x15, gateway, gateway, 0x00, 0x01, gateway, 0x00, 0x01, mark});
  }
  return QByteArray();
}

}  // namespace sim
