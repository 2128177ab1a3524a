#include "reports/DiagStatusCells.h"

#include <QColor>

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "platform/TextFile.h"
#include "reports/ConfigReportCells.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDeviceStatus.h"

namespace DiagCells {

namespace {

const QString kGreen = QStringLiteral("$g");
const QString kRed = QStringLiteral("$r");
const QString kAmber = QStringLiteral("$y");
const QString kBlue = QStringLiteral("$b");
const QString kMagenta = QStringLiteral("$f");
const QString kOrange = QStringLiteral("$o");

QString t(const char* text) { return Translate(QLatin1String(text)); }

Cell unknown() { return {kOrange, t("UNKNOWN")}; }

}  // namespace

LinkQuality DecodeLinkQuality(int value) {
  LinkQuality q;
  if (value >= 10000) {
    const int power = value / 10000;
    q.level = value - 10000 * power;
    double dbm = -1.0;
    // An index outside the power table leaves the default level.
    getPowerLevel(power, &dbm);
    q.powerDbm = dbm;
  } else {
    q.level = value;
  }
  return q;
}

Cell LinkTypeCell(int linkType) {
  return linkType == 0 ? Cell{kBlue, t("PRIMARY")} : Cell{kMagenta, t("SECONDARY")};
}

Cell QualityCell(int level) {
  const QString code = level == 3 ? kGreen : level == 2 ? kAmber : kRed;
  return {code, QualityName(level)};
}

Cell AttenuationCell(int rssi, double powerDbm) {
  if (rssi < 0) return unknown();
  return {QString(), QString::fromUtf8(RssiDbmText(rssi, powerDbm))};
}

Cell DetachedCell() { return {kOrange, t("DETACHED")}; }

QString AddressText(int type, int address) {
  return ConfigReport::DeviceAddressText(type, address);
}

Cell ReedCell(int type, int reed) {
  if (type >= kTypeIndicator && type <= kTypeSounderStrobe) return {kGreen, QStringLiteral("/")};
  if (reed == 3) return {kBlue, t("ACTIVE")};
  if (reed == 0) return {kGreen, t("OK")};
  return unknown();
}

Cell AntiTamperCell(int type, int statusBit7) {
  if (type == kTypeIndicator) return {kGreen, QStringLiteral("/")};
  if (statusBit7 == 0) return {kGreen, t("OK")};
  if (statusBit7 == 1) return {kOrange, t("ACTIVE")};
  return unknown();
}

Cell ConfigurationCell(int mismatch) {
  if (mismatch == 0) return {kGreen, t("OK")};
  if (mismatch == 1) return {kOrange, t("ERRORS")};
  return unknown();
}

QString StatusColourCode(int red, int green, int blue) {
  const struct {
    int r, g, b;
    const QString& code;
  } colours[] = {{255, 0, 0, kRed},
                 {255, 255, 0, kAmber},
                 {0, 255, 0, kGreen},
                 {255, 128, 0, kOrange},
                 {0, 0, 255, kBlue}};
  for (const auto& c : colours)
    if (c.r == red && c.g == green && c.b == blue) return c.code;
  return kOrange;
}

Cell StatusRegisterCell(int value, int type, int mode) {
  if (value == -1) return unknown();
  QColor colour;
  const QString text = DeviceStatusText(value, type, mode, colour);
  return {StatusColourCode(colour.red(), colour.green(), colour.blue()),
          QString::number(value) + kCrLf + text};
}

int BatteryPercent(int value, int lo, int hi) {
  if (value <= lo) return 0;
  if (hi <= lo) return 100;
  if (value >= hi) return 100;
  return 100 - (hi - value) * 100 / (hi - lo);
}

BatteryCell BatteryStatusCell(int type, int batteryState, const int* registers, int lo, int hi) {
  BatteryCell result;
  QString state;
  if (batteryState == 0) {
    state = t("OK");
  } else {
    state = batteryState == 4 ? t("BATTERY LOW") : t("UNKNOWN");
    result.stateBad = true;
  }
  bool problem = result.stateBad;
  // Registers 10 and 12 for an R. Indicator, 9 to 12 for the others.
  const QList<int> used = type == kTypeIndicator ? QList<int>{10, 12} : QList<int>{9, 10, 11, 12};
  QString percentages;
  for (int i = 0; i < used.size(); ++i) {
    const int value = registers ? registers[used.at(i) - 1] : -1;
    if (value <= lo) problem = true;
    percentages += QString::fromLatin1(Pad2(BatteryPercent(value, lo, hi))) +
                   (i + 1 < used.size() ? QStringLiteral("% ") : QStringLiteral("%"));
  }
  result.cell = {problem ? kOrange : kGreen, state + kCrLf + kCrLf + percentages};
  return result;
}

}  // namespace DiagCells
