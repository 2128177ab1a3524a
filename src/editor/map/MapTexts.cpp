/*
 * Turns the raw numbers behind the map's links, walls, floors and devices into captions, colours,
 * pen styles and icon numbers; nothing is drawn here. For a link, DecodeLinkStyle runs first, and
 * its numberLabel result is handed to LinkLabelFor, which decides whether the value box appears
 * and what it holds. No state is kept between calls, but results follow the current locale, the
 * translation service and the cfgRSSITHRLS4 setting.
 */
#include "editor/map/MapTexts.h"

#include <QLocale>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/RadioTables.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

const QColor kBlue(0, 0, 255);
const QColor kMagenta(255, 0, 255);
const QColor kMaroon(128, 0, 0);

// The number RssiDbmText shows, or false for "???".
bool shownValue(const QByteArray& text, double& value) {
  QString s = QString::fromUtf8(text);
  for (QChar& c : s)
    if (!c.isDigit() && c != u'-') c = u'.';
  bool ok = false;
  value = s.toDouble(&ok);
  return ok;
}

}  // namespace

QString ShortestDecimalText(double value) {
  // QString::number always writes a point, whatever the locale, so the separator is swapped
  // afterwards: 250 cm arrives as 2.5 and reads "2,5" under a comma locale.
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  return text.replace(u'.', QLocale().decimalPoint());
}

QString MetricLengthLabel(int lengthCm) {
  return ShortestDecimalText(lengthCm / 100.0) + QStringLiteral(" m");
}

LinkStyle DecodeLinkStyle(int style) {
  LinkStyle s;
  bool dottedGrey = false;
  // The sign is folded away before the 100 is taken off, so -101 becomes 101, then 1, with both
  // flags set. The plain block further down then overrides the colours chosen for 1.
  if (style <= -100) {
    style = -style;
    dottedGrey = true;
  }
  if (style >= 100) {
    style -= 100;
    s.plain = true;
  }
  if (style == 0) {
    s.line = kBlue;
    s.halo = QColor(145, 255, 255);
  } else if (style == 1) {
    s.line = kMagenta;
    s.halo = QColor(255, 210, 233);
  } else {
    s.line = kMaroon;
    s.halo = QColor(255, 255, 225);
    s.pen = Qt::DashLine;
    // True for -1 to -99 only; codes of -100 or less have been made positive by now.
    s.numberLabel = -style > 0;
  }
  if (s.plain) {
    s.pen = Qt::DashLine;
    s.line = Qt::black;
    s.halo = Qt::white;
    if (dottedGrey) {
      s.line = QColor(128, 128, 128);
      s.pen = Qt::DotLine;
    }
  }
  return s;
}

LinkLabel LinkLabelFor(int level, int code, bool numberLabel, int number) {
  LinkLabel label;
  if (code <= -3 && level <= -3) return label;
  label.shown = true;
  if (code < -1) code = -1;
  if (level < -1) level = -1;
  double power = -1;
  // The power index must come off before the value is tested: 30104 gives index 3 and value 104,
  // hence quality class 4, font size 14 and an orange box.
  if (code >= 10000) {
    getPowerLevel(code / 10000, &power);
    code %= 10000;
  }
  label.text = QString::fromUtf8(RssiDbmText(level, power));
  if (!label.text.isEmpty()) {
    label.text += QStringLiteral(" dB");
    if (code >= 100)
      label.text += QStringLiteral(" [") + QualityName(code - 100) + QStringLiteral("]");
    // The number replaces the finished text, quality name included, but an empty text stays empty.
    if (numberLabel) label.text = QStringLiteral("#") + QString::number(number);
  }
  label.fontSize = code >= 100 ? 14 : 10;
  label.orange = code == 4 || code == 104;
  int quality = code >= 100 ? code - 100 : code;
  if (quality < 0) quality = 0;
  double shown = 0;
  // The level is converted again with power -1, as the threshold is, so the link's own power index
  // does not affect the comparison. At or below the threshold, icon 8 replaces the one for the
  // quality class.
  const bool tooNear = shownValue(RssiDbmText(level, -1), shown) &&
                       shown <= RssiToDbm(cfgRSSITHRLS4, -1);
  label.icon = tooNear ? 8 : 6 + quality;
  return label;
}

QString WallInfoText(int number, int attenuation) {
  const QString value =
      attenuation == -2 ? Translate(QStringLiteral("inf.")) : QString::number(attenuation);
  return QStringLiteral("#%1 (").arg(number) + value + QStringLiteral(" dB)");
}

QString FloorCaption(int number, int heightCm, int attenuation) {
  return Translate(QStringLiteral("Floor")) + QStringLiteral(" #") + QString::number(number) +
         QStringLiteral(" ") + Translate(QStringLiteral("h=")) +
         ShortestDecimalText(heightCm / 100.0) + QStringLiteral("m (") +
         QString::number(attenuation) + QStringLiteral(" dB)");
}

QString DeviceKindLetter(int type) {
  if (type == 8) return Translate(QStringLiteral("_$_R"));
  if (type == 1 || type == 2 || type == 3 || type == 7) return Translate(QStringLiteral("_$_S"));
  return Translate(QStringLiteral("_$_M"));
}

QString DeviceHeaderLine(int deviceIndex, int type) {
  return QStringLiteral("#") + AddressLabel(deviceIndex + 1) + QStringLiteral(" ") +
         DeviceTypeShortName(type);
}

QString DeviceLocationLine(const QString& location, bool adminMode, int slot) {
  QString text = location.isEmpty() ? Translate(QStringLiteral("Location")) : location;
  // Cut before the slot is put in front, so the prefix never costs characters of the location.
  text = text.left(14);
  if (adminMode) text = QStringLiteral("[%1]").arg(slot) + text;
  return text;
}

QString DeviceAddressLine(int type, int loopAddress) {
  const QString kind = DeviceKindLetter(type);
  // These two types show a pair of consecutive addresses: 12 reads "12/13".
  if (type == 9 || type == 10)
    return Translate(QStringLiteral("Ad.I/O=")) + QString::number(loopAddress) +
           QStringLiteral("/") + QString::number(loopAddress + 1) + kind;
  return Translate(QStringLiteral("Address =")) +
         (loopAddress < 100 ? QStringLiteral(" ") : QString()) + QString::number(loopAddress) +
         QStringLiteral(" ") + kind;
}

QString DevicePowerLine(int power) {
  double dbm = 0;
  return Translate(QStringLiteral("Power   =")) + (power > 17 ? QStringLiteral(" ") : QString()) +
         getPowerLevel(power, &dbm);
}

QString DeviceStatusLine(bool detached, int statusWord) {
  if (detached) return Translate(QStringLiteral("DETACHED"));
  return Translate(QStringLiteral("Reg. #2 = ")) +
         (statusWord == -1 ? QStringLiteral("?") : QString::number(statusWord));
}
