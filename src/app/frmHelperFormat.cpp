/*
 * Converts numbers to fixed-width decimal, hexadecimal and binary text and back, scales
 * coordinates between map and screen, and lays out short labels. The functions keep no state of
 * their own; the scaling reads gZoomPosition at each call, so results from before a zoom change no
 * longer match those after it. The address labels come from the table gAddressLabel. UnixNow
 * produces the local-time stamps that UnixTimeText turns back into text.
 */
#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstdio>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/frmHelperFormat.h"

double Square(double x) { return x * x; }

// Zero or a negative n gives 1. The largest usable n is 62, since 2^63 does not fit a qint64.
qint64 PowerOfTwo(int n) {
  qint64 value = 1;
  for (int i = 0; i < n; ++i) value *= 2;
  return value;
}

namespace {
// Equals position divided by kZoomNeutral: 1 at neutral, 2 at twice that, 0.5 at half.
double zoomFactor() { return (gZoomPosition - kZoomNeutral) / double(kZoomNeutral) + 1; }
}  // namespace

// Truncates toward zero, so a trip to the screen and back can lose a unit: at factor 1.5, 5
// becomes 7 and ScreenToMap(7) gives 4.
int MapToScreen(int a) {
  if (gZoomPosition == kZoomNeutral) return a;
  return static_cast<int>(std::trunc(a * zoomFactor()));
}

// Divides by the factor, so the zoom position must not be 0.
int ScreenToMap(int a) {
  if (gZoomPosition == kZoomNeutral) return a;
  return static_cast<int>(std::trunc(a / zoomFactor()));
}

// Pads but never cuts, here and in Pad3 and Pad4: Pad2(7) is "07", Pad2(123) stays "123". Meant
// for values from 0 up.
QByteArray Pad2(int v) {
  return (v < 10 ? QByteArrayLiteral("0") : QByteArray()) + QByteArray::number(v);
}

QByteArray Pad3(int v) {
  const QByteArray lead = v < 10 ? QByteArrayLiteral("00") : v < 100 ? QByteArrayLiteral("0")
                                                                     : QByteArray();
  return lead + QByteArray::number(v);
}

QByteArray Pad4(int v) {
  const QByteArray lead = v <= 9     ? QByteArrayLiteral("000")
                          : v <= 99  ? QByteArrayLiteral("00")
                          : v <= 999 ? QByteArrayLiteral("0")
                                     : QByteArray();
  return lead + QByteArray::number(v);
}

// Highest bit first: BitsText(5, 4) gives "0101".
QByteArray BitsText(int v, int bits) {
  QByteArray out;
  for (int i = bits - 1; i >= 0; --i) out += (v >> i) & 1 ? '1' : '0';
  return out;
}

// The same byte in hex, decimal and binary: 10 gives "0A 010 00001010".
QByteArray RegisterByteText(int v) {
  return QByteArray::number(v, 16).toUpper().rightJustified(2, '0') + ' ' + Pad3(v) + ' ' +
         BitsText(v, 8);
}

QByteArray DecTextToHex2(const QByteArray& text, bool* ok) {
  bool valid = false;
  const int value = text.trimmed().toInt(&valid, 10);
  if (ok) *ok = valid;
  if (!valid) return QByteArray();
  return QByteArray::number(value, 16).toUpper().rightJustified(2, '0').left(2);
}

bool TryHexToInt(const QByteArray& text, int* value) {
  // The C library's scan of "0x" + text: blanks, a sign and a "0x" of the
  // text's own are accepted, reading stops at the first non-hex character.
  const QByteArray input = QByteArrayLiteral("0x") + text;
  unsigned int scanned = 0;
  if (std::sscanf(input.constData(), "0x%X", &scanned) != 1) return false;
  // Values above 7FFFFFFF turn negative: "FFFFFFFF" gives -1.
  if (value) *value = static_cast<int>(scanned);
  return true;
}

int HexToInt(const QByteArray& text) {
  int value = 0;
  TryHexToInt(text, &value);
  return value;
}

QString StripFirstChar(const QString& text) { return text.mid(1); }

// A run of blanks or control characters becomes a single " ; ", so "A  B" gives "A ; B". The limit
// counts characters read, not written: "ABCD" with limit 2 gives "AB ...". A limit of 0 or less
// never cuts.
QString CharListText(const QString& text, int limit) {
  QString out;
  bool gap = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() > 32) {
      out += c;
      gap = false;
    } else {
      if (!gap) out += QStringLiteral(" ; ");
      gap = true;
    }
    if (i + 1 == limit) {
      out += QStringLiteral(" ...");
      break;
    }
  }
  return out;
}

// Right-aligns the value in 40 characters; longer pairs are joined without a space and not
// shortened.
QString PadLabelValue(const QString& label, const QString& value) {
  QString out = label;
  while (out.size() + value.size() < 40) out += u' ';
  return out + value;
}

QString AddressLabel(int n) {
  if (n < 1 || n > 50) return QStringLiteral("??");
  return gAddressLabel[n];
}

QString AddressLabelLong(int n) {
  const QString label = AddressLabel(n);
  if (n < 1 || n > 50) return label;
  return label.size() == 1 ? u' ' + label : label;
}

qint64 UnixNow() {
  const QDateTime now = QDateTime::currentDateTime();
  // Local wall-clock time written as seconds, without a time-zone shift.
  return QDateTime(now.date(), now.time(), QTimeZone::utc()).toSecsSinceEpoch();
}
