#pragma once
#include <QByteArray>

// A frame line the dongle captured while it listens to a network (a
// SniffLine): trimmed, at least 69 characters, without "CRC" in any case; its
// payload is the text from column 54 on, two hexadecimal digits per byte
// without separators. The columns before 54 belong to the dongle and are not
// read.
//
// The header the commissioning monitors read from the payload:
//   byte 0  ML, the number of payload bytes
//   byte 1  bits 7-4 the network state kind (3 pre-commissioning, 5 normal,
//           7 health), bits 3-2 the phase (0 and 3 responses, 1 and 2
//           requests), bit 0 the address family searched (0 sensors, 1 modules)
//   byte 2  RID, the receiver (0 the gateway, 253 broadcast, 255 group search,
//           or the loop address searched)
//   byte 3  SID, the sender's slot (0 the gateway)
struct SniffFrame {
  QByteArray payload;
  int ml = -1;
  int kind = -1;
  int phase = -1;
  int addressFamily = -1;
  int rid = -1;
  int sid = -1;

  // Payload byte i; false when the pair is missing or not hexadecimal.
  bool byteAt(int i, int& value) const;
  bool isResponse() const { return phase == 0 || phase == 3; }
};

constexpr int kSniffMinLength = 69;
constexpr int kSniffPayloadColumn = 54;  // counted from 1
constexpr int kSniffMinBytes = 8;

// The payload of a usable line (the common check of both monitors); false for
// a line that is too short or holds "CRC".
bool SniffPayload(const QByteArray& line, QByteArray& payload);
// The kind (first digit of byte 1) of a payload; false when ML or byte 1 is
// not hexadecimal.
bool SniffKind(const QByteArray& payload, int& ml, int& kind);
// The whole header; false unless every header byte is hexadecimal, ML is at
// least 8 and equals the number of payload characters divided by 2.
bool ReadSniffFrame(const QByteArray& payload, SniffFrame& frame);

// Two hexadecimal digits at `at` of a text; false when they are not.
bool HexPair(const QByteArray& text, int at, int& value);
