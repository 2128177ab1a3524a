#pragma once
#include <QByteArray>
#include <QByteArrayView>

// The reader of a captured line (SniffLine): while the dongle senses, it
// prints one line per radio frame it hears and the receive pump puts it into
// the capture ring, CR included. By column, counted from 1:
//   26-33     the dongle's millisecond counter, 8 hexadecimal digits
//   47        the radio channel: "0".."9", "A".."F" = 0..15, "G" = 16, "H" = 17
//   54 on     the frame (SniffPayload) as hexadecimal text, two digits a byte
//   anywhere  "CRC", in any letter case: the frame failed its CRC check
// The other columns are the dongle's own and nobody reads them.
//
// Every reader trims the line of blanks and control characters at both ends
// and then wants a shortest line of its own: the sniffer's lists show any
// line with a frame character, the diagnostic listening needs a Resp3
// header, the commissioning monitors a whole header of 8 bytes.

constexpr int kSniffCounterColumn = 26;
constexpr int kSniffCounterDigits = 8;
constexpr int kSniffChannelColumn = 47;
constexpr int kSniffPayloadColumn = 54;

constexpr int kSniffShortestLine = kSniffPayloadColumn;  // the sniffer's lists
constexpr int kSniffShortestCheckedLine = 65;            // the diagnostic listening
constexpr int kSniffShortestMonitoredLine = 69;          // the commissioning monitors
constexpr int kSniffMonitoredBytes = 8;                  // ML a monitored frame has at least

// One captured line, trimmed. It views the text it was read from, which
// must outlive it.
struct SniffLine {
  QByteArrayView text;
  bool crcError = false;

  // The frame text: column 54 to the end.
  QByteArrayView payload() const { return text.sliced(kSniffPayloadColumn - 1); }
  // The character of a column (counted from 1).
  char at(int column) const { return text.at(column - 1); }
};

// Reads a captured line; false (and `line` unchanged) when the trimmed line
// is shorter than `shortest` (kSniffShortestLine or more).
bool ReadSniffLine(QByteArrayView text, int shortest, SniffLine* line);

// The frame text of a line of at least `shortest` characters that holds no
// "CRC"; false for any other line.
bool SniffPayload(QByteArrayView text, int shortest, QByteArray& payload);

// The header of a frame as the commissioning monitors read it, each pair
// strictly hexadecimal:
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

// The kind (first digit of byte 1) of a payload; false when ML or byte 1 is
// not hexadecimal.
bool SniffKind(const QByteArray& payload, int& ml, int& kind);
// The whole header; false unless every header byte is hexadecimal, ML is at
// least kSniffMonitoredBytes and equals the number of payload characters
// divided by 2.
bool ReadSniffFrame(const QByteArray& payload, SniffFrame& frame);

// Two hexadecimal digits at `at` of a text; false when they are not.
bool HexPair(QByteArrayView text, int at, int& value);

// A hex field of a line or frame read as TryHexToInt reads it
// (the C library's scan of "0x" + field): leading blanks, a sign and a "0x"
// of the field's own are taken, reading stops at the first character that is
// no hex digit, the result is that of a 32-bit unsigned number. False when
// the field holds no number. Read in place: the sniffer reads a dozen fields
// a line.
bool SniffHexNumber(QByteArrayView text, int* value);
// The same, false also when the value lies outside 0..maxValue.
bool SniffHexField(QByteArrayView text, int maxValue, int* value);
