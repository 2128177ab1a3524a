#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

#include "app/DateTimeText.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "app/frmHelperRadioValues.h"

namespace {

// Transmit power of the default power level (index 32 of the power table).
constexpr double kDefaultPowerDbm = 14.60;

QChar decimalSeparator() { return QLocale().decimalPoint().at(0); }

// The transmit power on the half-decibel grid below it; a fraction of exactly
// one half counts as 0.
double powerTerm(double power) {
  // A power of -1 stands for the default level: 14.60 then becomes 14.5, since its fraction is
  // above one half.
  if (power == -1) power = kDefaultPowerDbm;
  const double whole = std::trunc(power);
  return power - whole > 0.5 ? whole + 0.5 : whole;
}

// qBound requires the low limit not to exceed the high one.
int clampToRange(int r) { return qBound(gRssiRangeLow, r, gRssiRangeHigh); }

// The range check protects the array access, so highest must stay within the five names.
QString nameOf(int c, int highest, const char* const* names) {
  if (c < 0 || c > highest) return QStringLiteral("???");
  return ::Translate(QLatin1String(names[c]));
}

const char* const kShortNames[] = {"UNKN", "POOR", "MARG", "GOOD", "CRIT"};
const char* const kNames[] = {"UNKNOWN", "POOR", "MARGINAL", "GOOD", "CRITICAL"};

}  // namespace

// The class sits in the top two bits and the value in the lower six: class 2 with value 10 packs
// to 138, and 138 splits into 2 and 10 again.
int QualityClass(int q) { return (q >> 6) & 3; }
int QualityValue(int q) { return q & 63; }
// Nothing is masked, so a value above 63 would spill into the class.
int MakeQuality(int qualityClass, int value) { return qualityClass * 64 + value; }
int QualityValueX4(int q) { return (q & 63) * 4; }
// 255 is treated as class 0 here, while QualityClass(255) gives 3.
int QualityClassOrZero(int q) { return q == 255 ? 0 : (q & 192) >> 6; }

QByteArray RssiText(int r) {
  if (r < 0 || r >= 252) return QByteArrayLiteral("???");
  r = clampToRange(r);
  // The last digit comes from the odd half: 129 gives "-64.5", with the separator of the locale.
  QString text = QStringLiteral("-%1%2%3").arg(r / 2).arg(decimalSeparator()).arg(QChar(r % 2 ? u'5' : u'0'));
  return text.toUtf8();
}

// With the default power, level 100 gives 50 + 14.5 = 64.5 less cfgRSSI2ATTP. Negative results are
// raised to 0.
double RssiToDbm(int r, double power) {
  if (r < 0) return 0.0;
  const double v = r / 2.0 + powerTerm(power) - cfgRSSI2ATTP;
  return v < 0 ? 0.0 : v;
}

// Inverse of RssiToDbm, cut to whole half decibels and held within 0..251, so the text functions
// accept the result.
int DbmToRssi(double attenuation, double power) {
  if (attenuation < 0) attenuation = 0;
  const int r = static_cast<int>(std::trunc((attenuation - powerTerm(power) + cfgRSSI2ATTP) * 2));
  if (r < 0) return 0;
  return r >= 252 ? 251 : r;
}

QByteArray RssiDbmText(int r, double power) {
  if (r < 0 || r >= 252) return QByteArrayLiteral("???");
  const double m = RssiToDbm(clampToRange(r), power);
  // Tenths counted in whole numbers, so 64.5 never prints as 64.4999.
  const qint64 tenths = static_cast<qint64>(std::trunc(m * 10 + 1e-9));
  QString text = QString::number(tenths / 10) + decimalSeparator() + QString::number(tenths % 10);
  return text.toUtf8();
}

// Rounds down to a half step: 12.7 gives "12.5" and 12.3 gives "12.0". Negative input shows as
// "/".
QByteArray LevelText(double x) {
  if (x < 0) return QByteArrayLiteral("/");
  const double n = std::trunc(x);
  const QString text = QString::number(static_cast<qint64>(n)) + decimalSeparator() +
                       (x - n < 0.5 ? u'0' : u'5');
  return text.toUtf8();
}

// cap is the best class that may be returned, and the falls through the cases try each lower class
// in turn: with cap 2 the test for class 3 is skipped. A cap of 0 or above 3 gives 0.
int ClassifyRssi(int r, int cap) {
  if (r < 0 || cap < 0) return 0;
  switch (cap) {
    case 3:
      if (r <= cfgRSSITHRLS3) return 3;
      [[fallthrough]];
    case 2:
      if (r <= cfgRSSITHRLS2) return 2;
      [[fallthrough]];
    case 1:
      if (r <= cfgRSSITHRLS1) return 1;
      return 0;
    default:
      return 0;
  }
}

QString QualityShortName(int c) { return nameOf(c, 4, kShortNames); }
QString QualityShortName4(int c) { return nameOf(c, 3, kShortNames); }
QString QualityName(int c) { return nameOf(c, 4, kNames); }
QString QualityName4(int c) { return nameOf(c, 3, kNames); }

namespace {

// The row of the link-quality table a raw level falls in; the name and the colour code
// read the same row, so the two can never disagree, whatever order the thresholds are in.
enum class LinkRow { None, Unknown, Poor, Marginal, Good, TooNear };

// The first match wins, so the order of the tests decides. A level equal to one of the first three
// thresholds falls in the weaker row, and one equal to cfgRSSITHRLS4 is already TooNear.
LinkRow linkRowOf(int r) {
  if (r < 0) return LinkRow::None;
  if (r >= cfgRSSITHRLS1) return LinkRow::Unknown;
  if (r >= cfgRSSITHRLS2) return LinkRow::Poor;
  if (r >= cfgRSSITHRLS3) return LinkRow::Marginal;
  if (r > cfgRSSITHRLS4) return LinkRow::Good;
  return LinkRow::TooNear;
}

}  // namespace

QString LinkQualityName(int r) {
  switch (linkRowOf(r)) {
    case LinkRow::None: return QStringLiteral("???");
    case LinkRow::Unknown: return ::Translate(QStringLiteral("UNKNOWN"));
    case LinkRow::Poor: return ::Translate(QStringLiteral("POOR"));
    case LinkRow::Marginal: return ::Translate(QStringLiteral("MARGINAL"));
    case LinkRow::Good: return ::Translate(QStringLiteral("GOOD"));
    case LinkRow::TooNear: break;
  }
  return ::Translate(QStringLiteral("TOO NEAR"));
}

// Unknown and Poor share "$r", so the colour alone does not tell them apart.
QByteArray RssiColourCode(int r) {
  switch (linkRowOf(r)) {
    case LinkRow::None: return QByteArrayLiteral("???");
    case LinkRow::Unknown:
    case LinkRow::Poor: return QByteArrayLiteral("$r");
    case LinkRow::Marginal: return QByteArrayLiteral("$y");
    case LinkRow::Good: return QByteArrayLiteral("$g");
    case LinkRow::TooNear: break;
  }
  return QByteArrayLiteral("$f");
}

// Expects stamps made the way UnixNow makes them; converting to local time here would add the zone
// shift a second time.
QString UnixTimeText(qint64 t) {
  // Stored seconds are local wall-clock time written as if it were UTC.
  return DateTimeText(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()));
}
