/*
 * Cuts the payload out of a captured line and decodes its header. SniffPayload comes first; its
 * result goes to SniffKind for a quick look or to ReadSniffFrame for the full check, and both read
 * bytes through HexPair.
 */
#include "commissioning/SniffLine.h"

#include "dongle/DongleText.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool holdsCrc(const QByteArray& line) {
  for (qsizetype i = 0; i + 3 <= line.size(); ++i)
    if ((line[i] | 0x20) == 'c' && (line[i + 1] | 0x20) == 'r' && (line[i + 2] | 0x20) == 'c')
      return true;
  return false;
}

}  // namespace

// On failure value keeps what it held before.
bool HexPair(const QByteArray& text, int at, int& value) {
  // Read in place: the monitors run over every captured line.
  if (at < 0 || at + 2 > text.size()) return false;
  const int high = hexDigit(text[at]);
  const int low = hexDigit(text[at + 1]);
  if (high < 0 || low < 0) return false;
  value = high * 16 + low;
  return true;
}

bool SniffFrame::byteAt(int i, int& value) const { return HexPair(payload, 2 * i, value); }

bool SniffPayload(const QByteArray& line, QByteArray& payload) {
  const QByteArray trimmed = TrimDongleText(line);
  if (trimmed.size() < kSniffMinLength || holdsCrc(trimmed)) return false;
  // At the minimum of 69 characters, 16 remain, exactly the 8 bytes ReadSniffFrame requires.
  payload = trimmed.mid(kSniffPayloadColumn - 1);
  return true;
}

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
  // Header 0x35 gives kind 3, phase 1 and family 1.
  frame.phase = (header >> 2) & 0x03;
  frame.addressFamily = header & 0x01;
  // A false result can leave the frame partly or wholly filled, so its fields count only after
  // true.
  return frame.ml == payload.size() / 2 && frame.ml >= kSniffMinBytes;
}
