#pragma once
#include <QByteArray>
#include <QList>
#include <memory>
#include <functional>

// The radio network behind the simulated dongle: a gateway and nodes, each
// with its four memory banks, answering the request frames the dongle sends
// ("SEND" and the bytes in hex) in the dongle's text form:
//
//   RSSI  : 50
//   Frame : 54
//   0x00  : <16 bytes in hex> ... one line per started 16 bytes
//   [OK]
//
// A reply starts with six header bytes: 00, the channel, 10h + k, the
// address, the operation + 80h, 90h + k.
namespace sim {

class SimDiagnostic;

struct SimDevice {
  int type = 1;  // device type 0..12 (0 = gateway); the kind k follows from it
  int address = 1;
  int channel = 0;
  int sync[3] = {0x11, 0x22, 0x33};
  unsigned char banks[4][128] = {};  // A, B, C, D
  unsigned char raw[256] = {};       // registers of the raw register requests
  int rssi = 0x50;
  int version = 0x21;
  int clock[6] = {0, 0, 0, 0, 0, 0};
  int clockLateSeconds = 0;  // the clock read back this much later than it was set
  int restarts = 0;
  int toneOn = -1;  // the sounder's test tone: -1 never switched, 0 off, 1 on
  bool silent = false;
  // Backup channels on which the device also answers (0 = none); a deaf main
  // channel leaves it answering only on those. SimUncNetwork.h.
  int backupChannels[4] = {0, 0, 0, 0};
  bool mainChannelDeaf = false;
  bool bankAWriteLost = false;  // bank A writes are acknowledged but not kept
  // Un-commissioned but not restarted yet: the restart still reaches it on
  // the identity it left (-1 = none).
  int formerChannel = -1;
  int formerSync[3] = {0, 0, 0};
  bool answersOn(int radioChannel) const;
  // Bank writes are acknowledged but not kept (a written byte does not read back).
  bool dropsWrites = false;
  // The reply bytes (after the address) to raw-data frames of other lengths;
  // empty: those frames get "SYNTAX".
  QList<int> rawDataReply;
  // The device's own 64 KiB memory behind the memory reads and writes
  // (SimNodeMemory.cpp); all zero until written.
  QByteArray memory;
  int memoryByte(int at) const;
  void setMemoryByte(int at, int value);

  int kind() const { return (type == 1 || type == 2 || type == 3 || type == 7) ? 0 : 1; }
  // The address the radio carries (an R. Indicator below 160 answers at + 160).
  int radioAddress() const;
};

// A device of `type` at `address` on `channel` with the sync word s1 s2 s3.
inline SimDevice makeDevice(int type, int address, int channel, int s1 = 0x11, int s2 = 0x22,
                            int s3 = 0x33) {
  SimDevice d;
  d.type = type;
  d.address = address;
  d.channel = channel;
  d.sync[0] = s1;
  d.sync[1] = s2;
  d.sync[2] = s3;
  return d;
}

class SimNetwork {
 public:
  SimDevice& add(const SimDevice& device);
  SimDevice* device(int address);  // by loop address
  QList<SimDevice>& devices() { return m_devices; }

  // The state the gateway reports for a diagnostic request, and its reply
  // bytes (the first one counting them all).
  int netState = 0x05;
  QList<int> netReply{0x05, 0x01, 0x02, 0x03, 0x04};
  // The gateway's answers to the diagnostic frames, when set (SimDiagnostic.h).
  std::shared_ptr<SimDiagnostic> diagnostic;
  // Replies chosen by the payload of a network request (flags 01, payload
  // from frame byte 10): fills the state and the reply and returns true, or
  // returns false to leave them to netState and netReply.
  std::function<bool(SimDevice& gateway, const QList<int>& payload, int& state, QList<int>& reply)>
      netRequest;

  // The dongle's answer to "SEND ...", "NODE-UNCOMM ..." and "NODE-WCFG-RESTART ...".
  QByteArray answerSend(const QByteArray& hexBytes);
  QByteArray answerUncommission(const QList<QByteArray>& fields);
  QByteArray answerRestart(const QList<QByteArray>& fields);

  // The reply text of a frame of bytes.
  static QByteArray replyText(int rssi, const QList<int>& bytes);

 private:
  SimDevice* route(int address, int kind, int channel, const int sync[3]);
  // A memory request names no device kind of its own: the device at the
  // address of the kind given, else the one of the other kind.
  SimDevice* routeMemory(const QList<int>& f, const int sync[3]);
  QByteArray answerOperation(SimDevice& d, const QList<int>& f);
  QByteArray answerRaw(SimDevice& d, const QList<int>& f);

  QList<SimDevice> m_devices;
};

}  // namespace sim
