/*
 * Checks and converts the texts of the tab's boxes into one DirectTarget. Each reader trims its
 * text, tests length and characters before converting, and returns -1 on failure, which no valid
 * value can equal. ReadDirectTarget runs them in a fixed order and names the first box that fails.
 */
#include "tools/DirectTarget.h"

#include "app/frmHelperFormat.h"

namespace {

// Accepts plain digits only, which keeps signs, prefixes and inner blanks away from the
// converters; empty text is refused.
bool allDigits(const QString& text, int base) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const QChar lower = c.toLower();
    const bool hex = lower >= QLatin1Char('a') && lower <= QLatin1Char('f');
    if (!digit && !(base == 16 && hex)) return false;
  }
  return true;
}

}  // namespace

int ReadDirectSyncText(const QString& text) {
  const QString t = text.trimmed();
  if (t.size() > 2 || !allDigits(t, 16)) return -1;
  int value = -1;
  if (!TryHexToInt(t.toLatin1(), &value)) return -1;
  // "00" is readable but refused, as a sync byte starts at 1.
  return value >= 1 && value <= 255 ? value : -1;
}

int ReadDirectDecimalText(const QString& text, int last) {
  const QString t = text.trimmed();
  // Three digits cannot overflow an int. "007" reads as 7, while "0007" is refused for its length.
  if (t.size() > 3 || !allDigits(t, 10)) return -1;
  const int value = t.toInt();
  return value <= last ? value : -1;
}

int DirectDeviceType(int typeIndex) {
  switch (typeIndex) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 8;
    default: return -1;
  }
}

DirectBox ReadDirectTarget(const DirectBoxTexts& texts, DirectTarget* target) {
  const int s1 = ReadDirectSyncText(texts.sync1);
  const int s2 = ReadDirectSyncText(texts.sync2);
  const int s3 = ReadDirectSyncText(texts.sync3);
  if (s1 < 0 || s2 < 0 || s3 < 0) return DirectBox::Sync;
  const int channel = ReadDirectDecimalText(texts.channel, kDirectMaxChannel);
  if (channel < 0) return DirectBox::Channel;
  const int address = ReadDirectDecimalText(texts.address, kDirectMaxAddress);
  if (address < 0) return DirectBox::Address;
  const int type = DirectDeviceType(texts.typeIndex);
  if (type < 0) return DirectBox::Type;
  // Written only once every box has been read, so a failure leaves the caller's target untouched;
  // a null target just checks the texts.
  if (target) *target = DirectTarget{s1, s2, s3, channel, address, type};
  return DirectBox::None;
}

QString DirectBoxLabel(DirectBox box) {
  switch (box) {
    case DirectBox::Sync: return QStringLiteral("Sync word:");
    case DirectBox::Channel: return QStringLiteral("Channel:");
    case DirectBox::Address: return QStringLiteral("Device address:");
    case DirectBox::Type: return QStringLiteral("Device type:");
    case DirectBox::None: break;
  }
  return QString();
}
