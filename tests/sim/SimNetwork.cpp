/*
 * Answers the dongle's commands from a list of simulated devices. A request names a channel, sync
 * word, kind and address; route() finds the device matching them, and the answer is read from that
 * device's state or changes it. SEND frames are offered in turn to the diagnostic hook, the
 * gateway's network requests, and then the operation or raw answers. Un-commissioning changes the
 * identity by which later requests find a device.
 */
#include "sim/SimNetwork.h"

#include <QDateTime>

#include "sim/SimDiagnostic.h"
#include "sim/SimDongle.h"
#include "sim/SimUncNetwork.h"

namespace sim {

namespace {

constexpr int kHeader = 6;

// A device of kind 0 at address 5 on channel 3 answers operation 02h with 00 03 10 05 82 90.
QList<int> header(const SimDevice& d, int operation) {
  return {0x00, d.channel, 0x10 + d.kind(), d.radioAddress(), operation | 0x80, 0x90 + d.kind()};
}

QByteArray hex(int value) {
  return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// A bad field clears ok but parsing goes on, so use the list only when ok is true. Empty text
// gives one empty field and fails too.
QList<int> parseHex(const QByteArray& text, bool* ok) {
  QList<int> bytes;
  *ok = true;
  for (const QByteArray& field : text.simplified().split(' ')) {
    bool good = false;
    const int value = field.toInt(&good, 16);
    if (!good || field.size() != 2) *ok = false;
    bytes.append(value);
  }
  return bytes;
}

// A missing or unreadable field gives -1. No device has kind -1, so route() finds nothing when the
// kind is missing.
int fieldValue(const QList<QByteArray>& fields, int i) {
  bool ok = false;
  const int value = i < fields.size() ? fields.at(i).toInt(&ok, 16) : -1;
  return ok ? value : -1;
}

}  // namespace

int SimDevice::radioAddress() const {
  if (type != 8 || address >= 160) return address;
  // Address 5 becomes 165 and 89 becomes 249; from 90 on the sum passes 249 and the result is 255.
  return address + 160 > 249 ? 255 : address + 160;
}

// The list may move its elements when it grows, so use the reference before the next add.
SimDevice& SimNetwork::add(const SimDevice& device) {
  m_devices.append(device);
  return m_devices.last();
}

SimDevice* SimNetwork::device(int address) {
  for (SimDevice& d : m_devices)
    if (d.address == address) return &d;
  return nullptr;
}

SimDevice* SimNetwork::route(int address, int kind, int channel, const int sync[3]) {
  for (SimDevice& d : m_devices) {
    if (d.silent || d.radioAddress() != address || d.kind() != kind || !d.answersOn(channel))
      continue;
    if (d.sync[0] == sync[0] && d.sync[1] == sync[1] && d.sync[2] == sync[2]) return &d;
  }
  return nullptr;
}

QByteArray SimNetwork::replyText(int rssi, const QList<int>& bytes) {
  QByteArray text =
      "RSSI  : " + hex(rssi) + "\r\nFrame : " + QByteArray::number(bytes.size()) + "\r\n";
  for (int k = 0; k * 16 < bytes.size(); ++k) {
    text += "0x" + QByteArray::number(k) + "0  :";
    for (int j = k * 16; j < bytes.size() && j < k * 16 + 16; ++j) text += ' ' + hex(bytes.at(j));
    text += "\r\n";
  }
  return SimDongle::ok(text);
}

QByteArray SimNetwork::answerSend(const QByteArray& hexBytes) {
  bool ok = false;
  const QList<int> f = parseHex(hexBytes, &ok);
  // Byte 7 counts itself and the bytes after it, so a ten-byte frame must carry 3 there.
  if (!ok || f.size() < 10 || f.at(7) != f.size() - 7) return SimDongle::error("SYNTAX");
  const int sync[3] = {f.at(3), f.at(4), f.at(5)};
  // An abort skips both the diagnostic hook and the gateway's network answer, and is routed like
  // an ordinary operation.
  const bool abort = f.at(0) == 0x01 && f.size() == 18 && f.at(12) == 0x0F;
  if (diagnostic && !abort) {
    const QByteArray reply = diagnostic->answer(*this, f);
    if (!reply.isEmpty()) return reply;
  }
  if (f.at(0) == 0x01 && !abort) {
    // A diagnostic request to the gateway: its network state and reply.
    SimDevice* gateway = route(f.at(9), 1, f.at(1), sync);
    if (!gateway) return SimDongle::error("NO ANSWER");
    // These are copies preset with the defaults: a callback that leaves them alone sends netState
    // and netReply, and its changes to them end with this reply.
    int state = netState;
    QList<int> reply = netReply;
    if (netRequest) netRequest(*gateway, f.mid(10), state, reply);
    return "[NETSTAT: " + hex(state) + "]\r\n" + replyText(gateway->rssi, reply);
  }
  SimDevice* d = route(f.at(9), f.at(8) - 0x10, f.at(1), sync);
  if (!d) d = routeMemory(f, sync);
  if (!d) return SimDongle::error("NO ANSWER");
  // Byte 12 equal to 10h + k marks the register interface's frame, which answerRaw() acknowledges;
  // without this test it would be taken for an operation.
  if (f.size() >= 13 && f.at(11) == 0x00 && f.at(12) != 0x10 + d->kind())
    return answerOperation(*d, f);
  return answerRaw(*d, f);
}

QByteArray SimNetwork::answerOperation(SimDevice& d, const QList<int>& f) {
  const int operation = f.at(12);
  QList<int> reply = header(d, operation);
  switch (operation) {
    case 0x00:  // read: clock or version
      if (f.at(13) == 0x02) {
        const QDateTime set(QDate(2000 + d.clock[0], d.clock[1], d.clock[2]),
                            QTime(d.clock[3], d.clock[4], d.clock[5]));
        const QDateTime now = set.addSecs(d.clockLateSeconds);
        reply << now.date().year() % 100 << now.date().month() << now.date().day()
              << now.time().hour() << now.time().minute() << now.time().second();
        // The zeros bring the clock reply to 12 data bytes, the length of the version reply below.
        reply << 0 << 0 << 0 << 0 << 0 << 0;
      } else {
        reply << d.version;
        for (int i = 0; i < 11; ++i) reply << 0;
      }
      break;
    case 0x01:  // clock set
      for (int i = 0; i < 6; ++i) d.clock[i] = f.at(14 + i);
      break;
    case 0x02: {  // bank read
      // The top two bits choose the bank and the low six the count: 85h asks for 5 bytes of bank
      // C. Starting at 126, such a read stops after two bytes, at the bank's end.
      const int bank = f.at(13) >> 6;
      const int count = f.at(13) & 0x3F;
      for (int i = 0; i < count && f.at(14) + i < 128; ++i) reply << d.banks[bank][f.at(14) + i];
      break;
    }
    case 0x03: {  // bank write
      if (d.dropsWrites) break;
      const int bank = f.at(13) >> 6;
      const int count = f.at(13) & 0x3F;
      if (bank == 0 && d.bankAWriteLost) break;
      for (int i = 0; i < count && f.at(14) + i < 128 && 15 + i < f.size(); ++i)
        d.banks[bank][f.at(14) + i] = static_cast<unsigned char>(f.at(15 + i));
      // The kind code is one value: bank C byte 2 is what register 20h reports.
      if (bank == 2 && f.at(14) <= 2 && f.at(14) + count > 2) d.raw[0x20] = d.banks[2][2];
      break;
    }
    case 0x09: {  // memory read
      // The low byte comes first: 34h 12h is address 1234h. Unlike a bank read, a run past FFFFh
      // wraps to address 0.
      const int at = f.at(14) | (f.at(15) << 8);
      for (int i = 0; i < f.at(13); ++i) reply << d.memoryByte(at + i);
      break;
    }
    case 0x0A: {  // memory write
      const int at = f.at(14) | (f.at(15) << 8);
      for (int i = 0; i < f.at(13) && 16 + i < f.size(); ++i)
        d.setMemoryByte(at + i, f.at(16 + i));
      break;
    }
    default:  // start and abort
      break;
  }
  return replyText(d.rssi, reply);
}

// Frames without an operation byte: register reads and the sounder's tone.
QByteArray SimNetwork::answerRaw(SimDevice& d, const QList<int>& f) {
  const int address = d.radioAddress();
  QList<int> reply{0x00, d.channel, 0x10 + d.kind()};
  // The length selects the form. The 14-byte case with 00 in byte 11 must stay ahead of the
  // general one, which would answer it as two register reads.
  if (f.size() == 12) {  // one register
    reply << address << (f.at(11) | 0x80) << d.raw[f.at(11)];
  } else if (f.size() == 14 && f.at(11) == 0x00) {  // the register interface's acknowledgement
    reply << address << 0x80 << (0x90 + d.kind());
  } else if (f.size() == 14) {  // two registers
    reply << address << (f.at(11) | 0x80) << d.raw[f.at(11)] << address << (f.at(13) | 0x80)
          << d.raw[f.at(13)];
  } else if (f.size() == 16 && f.at(11) == 0x96) {  // the sounder's test tone
    d.toneOn = f.at(15) != 0 ? 1 : 0;
    reply << address << 0x96 << 0x90 + d.kind();
  } else if (!d.rawDataReply.isEmpty()) {  // a raw-data frame of a scripted device
    reply << address << d.rawDataReply;
  } else {
    return SimDongle::error("SYNTAX");
  }
  return replyText(d.rssi, reply);
}

QByteArray SimNetwork::answerUncommission(const QList<QByteArray>& fields) {
  const int sync[3] = {fieldValue(fields, 1), fieldValue(fields, 2), fieldValue(fields, 3)};
  SimDevice* d = route(fieldValue(fields, 6), fieldValue(fields, 5), fieldValue(fields, 4), sync);
  if (!d) return SimDongle::error("NO ANSWER");
  // The old identity is saved before it is overwritten, so that answerRestart() can still look the
  // device up by it.
  d->formerChannel = fieldValue(fields, 4);
  for (int k = 0; k < 3; ++k) d->formerSync[k] = sync[k];
  d->channel = 0;
  d->sync[0] = 0x11;
  d->sync[1] = 0x22;
  d->sync[2] = 0x33;
  for (int& backup : d->backupChannels) backup = 0;
  d->mainChannelDeaf = false;
  return SimDongle::ok();
}

QByteArray SimNetwork::answerRestart(const QList<QByteArray>& fields) {
  const int sync[3] = {fieldValue(fields, 1), fieldValue(fields, 2), fieldValue(fields, 3)};
  SimDevice* d = route(fieldValue(fields, 6), fieldValue(fields, 5), fieldValue(fields, 4), sync);
  // The current identity is tried first, then the one a device left when it was un-commissioned.
  if (!d)
    d = findByFormerIdentity(m_devices, fieldValue(fields, 6), fieldValue(fields, 5),
                             fieldValue(fields, 4), sync);
  if (!d || fields.size() != 8) return SimDongle::error("NO ANSWER");
  ++d->restarts;
  d->formerChannel = -1;
  return SimDongle::ok();
}

}  // namespace sim
