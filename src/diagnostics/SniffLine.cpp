#include "diagnostics/SniffLine.h"

#include "platform/Numbers.h"

namespace {

// The blanks the C library skips before a number.
bool scanBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool blankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// "CRC" in any letter case; read in place, as every captured line passes here.
bool holdsCrc(QByteArrayView text) {
  for (qsizetype i = 0; i + 3 <= text.size(); ++i)
    if ((text[i] | 0x20) == 'c' && (text[i + 1] | 0x20) == 'r' && (text[i + 2] | 0x20) == 'c')
      return true;
  return false;
}

}  // namespace

bool ReadSniffLine(QByteArrayView text, int shortest, SniffLine* line) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && blankOrControl(text[first])) ++first;
  while (last > first && blankOrControl(text[last - 1])) --last;
  if (last - first < qMax(shortest, kSniffShortestLine)) return false;
  line->text = text.sliced(first, last - first);
  line->crcError = holdsCrc(line->text);
  return true;
}

bool SniffPayload(QByteArrayView text, int shortest, QByteArray& payload) {
  SniffLine line;
  if (!ReadSniffLine(text, shortest, &line) || line.crcError) return false;
  payload = line.payload().toByteArray();
  return true;
}

bool HexPair(QByteArrayView text, int at, int& value) {
  if (at < 0 || at + 2 > text.size()) return false;
  const int high = hexDigit(text[at]);
  const int low = hexDigit(text[at + 1]);
  if (high < 0 || low < 0) return false;
  value = high * 16 + low;
  return true;
}

bool SniffFrame::byteAt(int i, int& value) const { return HexPair(payload, 2 * i, value); }

bool SniffKind(const QByteArray& payload, int& ml, int& kind) {
  int header = 0;
  if (!HexPair(payload, 0, ml) || !HexPair(payload, 2, header)) return false;
  kind = header >> 4;
  return true;
}

bool ReadSniffFrame(const QByteArray& payload, SniffFrame& frame) {
  frame.payload = payload;
  int header = 0;
  if (!SniffKind(payload, frame.ml, frame.kind) || !HexPair(payload, 2, header) ||
      !frame.byteAt(2, frame.rid) || !frame.byteAt(3, frame.sid))
    return false;
  frame.phase = (header >> 2) & 0x03;
  frame.addressFamily = header & 0x01;
  return frame.ml == payload.size() / 2 && frame.ml >= kSniffMonitoredBytes;
}

bool SniffHexNumber(QByteArrayView text, int* value) {
  // The scan reads a C string; a NUL stops every step below as it would.
  const qsizetype end = text.size();
  qsizetype i = 0;
  while (i < end && scanBlank(text[i])) ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool number = false;
  // "0x" reads as 0 even when no digit follows.
  if (i + 1 < end && text[i] == '0' && (text[i + 1] | 0x20) == 'x') {
    i += 2;
    number = true;
  }
  quint64 magnitude = 0;
  bool overflow = false;
  for (int digit = 0; i < end && (digit = hexDigit(text[i])) >= 0; ++i) {
    overflow = overflow || magnitude > (~quint64(0) >> 4);
    magnitude = magnitude << 4 | static_cast<quint64>(digit);
    number = true;
  }
  if (!number) return false;
  // An unsigned 32-bit result, as "%X" stores it; too large a number reads
  // as all ones.
  const quint32 bits =
      overflow ? ~quint32(0) : static_cast<quint32>(negative ? 0 - magnitude : magnitude);
  *value = static_cast<int>(bits);
  return true;
}

bool SniffHexField(QByteArrayView text, int maxValue, int* value) {
  int read = 0;
  if (!SniffHexNumber(text, &read) || read < 0 || read > maxValue) return false;
  *value = read;
  return true;
}
