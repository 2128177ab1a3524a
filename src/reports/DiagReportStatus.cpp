// The diagnostic report's status tables: LINKS STATUS, LINKS INFORMATION
// and DEVICES STATUS, one row per link or device.
#include <vector>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "reports/DiagStatusCells.h"
#include "editor/map/MapGlobals.h"
#include "reports/ConfigReport.h"
#include "reports/ConfigReportCells.h"
#include "reports/DiagReport.h"
#include "reports/frmReportHelperU.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperAddresses.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"
#include "design/frmHelperMeshQueries.h"

namespace DiagReport {

namespace {

constexpr int kRowHeight = 40;
constexpr int kMastersRowHeight = 52;

QString t(const char* text) { return Translate(QLatin1String(text)); }

bool validDevice(int d) { return d >= 0 && d < gDeviceCount && d < kMaxDevices; }
bool detached(int d) { return validDevice(d) && gDiagTamper[d] == 3; }

}  // namespace

void AddLinksStatus(TfrmReportHelper& rep, DiagReportResult& result) {
  rep.AddText(t("LINKS STATUS"), 2);
  const int count = qBound(0, gLinkCount, kMaxLinks);
  std::vector<int> order(size_t(count) + 1);
  SortLinks(order.data(), count);
  QList<QStringList> rows;
  for (int p = 0; p < count; ++p) {
    const int l = order[size_t(p)];
    const int father = DeviceIndexById(gLinkFather[l]);
    const int child = DeviceIndexById(gLinkChild[l]);
    const DiagCells::LinkQuality q = DiagCells::DecodeLinkQuality(gDiagLinkQuality[l]);
    const int rssi = gDiagLinkRssi[l];
    QString attenuation = DiagCells::AttenuationCell(rssi, q.powerDbm).report();
    QString quality = DiagCells::QualityCell(q.level).report();
    if (rssi < 0 || (q.level != 2 && q.level != 3)) result.marked = true;
    if (detached(father) || detached(child)) {
      quality = attenuation = DiagCells::DetachedCell().report();
      result.marked = true;
    }
    rows << QStringList{QString::number(p + 1), ConfigReport::DeviceCell(father),
                        ConfigReport::DeviceCell(child),
                        DiagCells::LinkTypeCell(gLinkType[l]).report(), quality, attenuation};
  }
  ConfigReport::AddTableRows(rep, kRowHeight,
                             {{t(">N."), 24},
                              {t("Device parent:"), 120},
                              {t("Device child:"), 120},
                              {t("|Link type"), 120},
                              {t("|Quality"), 120},
                              {t(">Attenuation"), 120}},
                             rows);
}

void AddLinksInformation(TfrmReportHelper& rep) {
  rep.AddSpacer(1);
  rep.AddText(t("LINKS INFORMATION") + QStringLiteral(": ") +
                  DeviceTypeName(kTypeIndicator),
              2);
  QList<QStringList> rows;
  for (int d = 0; d < gDeviceCount && d < kMaxDevices; ++d) {
    if (gDevType[d] != kTypeIndicator) continue;
    QStringList row(5);
    const QString number = QString::number(rows.size() + 1);
    for (int l = 0; l < gLinkCount && l < kMaxLinks; ++l) {
      if (gLinkChild[l] != gDevId[d]) continue;
      row[0] = number;
      row[1] = ConfigReport::DeviceCell(d);
      row[gLinkType[l] == kPrimaryLink ? 2 : 3] =
          ConfigReport::DeviceCell(DeviceIndexById(gLinkFather[l]));
    }
    if (gDevOrientation[d] >= 1) {
      QString masters;
      QString labels[2];
      int numbers[2];
      MastersText(gDevOrientation[d], masters, labels, numbers);
      row[4] = ConfigReport::Literal(masters);
    }
    rows << row;
  }
  ConfigReport::AddTableRows(rep, kMastersRowHeight,
                             {{t(">N."), 24},
                              {t("Device") + u':', 100},
                              {t("Master") + QStringLiteral(" 1:"), 100},
                              {t("Master") + QStringLiteral(" 2:"), 100},
                              {QStringLiteral("Additional masters:"), 100}},
                             rows);
}

void AddDevicesStatus(TfrmReportHelper& rep, const DiagRegisterStore& store,
                      DiagReportResult& result) {
  rep.AddSpacer(1);
  rep.AddText(t("DEVICES STATUS"), 2);
  QList<QStringList> rows;
  for (int d = 1; d < gDeviceCount && d < kMaxDevices; ++d) {
    const int type = gDevType[d];
    QStringList row{AddressLabel(d + 1), DeviceTypeName(type),
                    DiagCells::AddressText(type, gDevAddress[d])};
    if (detached(d)) {
      result.marked = true;
      for (int c = 3; c <= 7; ++c) row << DiagCells::DetachedCell().report();
      rows << row;
      continue;
    }
    const DeviceRegisterSet* set = store.ofDevice(d);
    const DiagCells::BatteryCell battery = DiagCells::BatteryStatusCell(
        type, gDiagBattery[d], set ? set->registers1to19 : nullptr, cfgBATT0, cfgBATT0_2);
    if (battery.stateBad) result.marked = true;
    row << DiagCells::ConfigurationCell(gDiagCfgMismatch[d]).report()
        << DiagCells::ReedCell(type, gDiagReed[d]).report() << battery.cell.report()
        << DiagCells::AntiTamperCell(type, gDiagStatusBit7[d]).report()
        << DiagCells::StatusRegisterCell(gDiagStatusWord[d], type, gDiagReplyByte4[d]).report();
    rows << row;
  }
  ConfigReport::AddTableRows(rep, kRowHeight,
                             {{t(">N."), 24},
                              {t("|Type"), 100},
                              {t(">Device address"), 100},
                              {t("|Configuration"), 100},
                              {t("|Reed switch"), 100},
                              {t("|Battery"), 120},
                              {t("|Anti-tamper"), 100},
                              {t("|Register #2"), 200}},
                             rows);
}

}  // namespace DiagReport
