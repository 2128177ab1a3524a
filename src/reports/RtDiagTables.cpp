#include "reports/RtDiagTables.h"

#include <vector>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "reports/DiagStatusCells.h"
#include "editor/map/MapGlobals.h"
#include "reports/ConfigReport.h"
#include "reports/frmReportHelperU.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"
#include "design/frmHelperMeshQueries.h"

namespace {

constexpr int kRowHeight = 40;
constexpr int kFontSize = 8;

bool validDevice(int d) { return d >= 0 && d < gDeviceCount && d < kMaxDevices; }
bool detached(int d) { return validDevice(d) && gDiagTamper[d] == 3; }

// "> N.": the header's mark, a blank and the translated key without it.
QString header(const char* key) {
  const QString text = Translate(QLatin1String(key));
  return QString(QLatin1Char(key[0])) + u' ' + StripFirstChar(text);
}

// " #03" CR LF "Device address: 12" CR LF the short type name.
QString deviceCell(int d) {
  if (!validDevice(d)) return QStringLiteral(" ???");
  return QStringLiteral(" #") + AddressLabel(d + 1) + kCrLf +
         Translate(QStringLiteral("Device address:")) + u' ' + QString::number(gDevAddress[d]) +
         kCrLf + DeviceTypeShortName(gDevType[d]);
}

}  // namespace

QStringList RtLinksRow(int position, int link) {
  const int father = DeviceIndexById(gLinkFather[link]);
  const int child = DeviceIndexById(gLinkChild[link]);
  const DiagCells::LinkQuality q = DiagCells::DecodeLinkQuality(gDiagLinkQuality[link]);
  QString quality = DiagCells::QualityCell(q.level).live();
  QString attenuation = DiagCells::AttenuationCell(gDiagLinkRssi[link], q.powerDbm).live();
  if (detached(father) || detached(child))
    quality = attenuation = DiagCells::DetachedCell().live();
  return {u' ' + QString::number(position + 1), deviceCell(father), deviceCell(child),
          DiagCells::LinkTypeCell(gLinkType[link]).live(), quality, attenuation};
}

QStringList RtDevicesRow(int d, const SlotRegisters& registers) {
  const int type = gDevType[d];
  const QString label = QStringLiteral(" #") + AddressLabel(d + 1);
  QStringList row{label, label + u' ' + DeviceTypeShortName(type),
                  u' ' + DiagCells::AddressText(type, gDevAddress[d])};
  if (detached(d)) {
    for (int c = 3; c <= 6; ++c) row << DiagCells::DetachedCell().live();
    return row;
  }
  const int slot = gDevSlot[d];
  // A device without a slot has no registers: every value reads as -1.
  const int* regs = slot >= 0 && slot < kMaxDevices ? registers[slot] : nullptr;
  row << DiagCells::ReedCell(type, gDiagReed[d]).live()
      << DiagCells::BatteryStatusCell(type, gDiagBattery[d], regs, cfgBATT0, cfgBATT0_2).cell.live()
      << DiagCells::AntiTamperCell(type, gDiagStatusBit7[d]).live()
      << DiagCells::StatusRegisterCell(gDiagStatusWord[d], type, gDiagReplyByte4[d]).live();
  return row;
}

void BuildRtLinksTable(TfrmReportHelper& rep) {
  rep.InitReport();
  rep.NewPage(QString(), false);
  const int count = qBound(0, gLinkCount, kMaxLinks);
  std::vector<int> order(size_t(count) + 1);
  SortLinks(order.data(), count);
  QList<QStringList> rows;
  for (int p = 0; p < count; ++p) rows << RtLinksRow(p, order[size_t(p)]);
  ConfigReport::AddTableRows(rep, kRowHeight,
                             {{header(">N."), 24},
                              {header("|Device parent:"), 220},
                              {header("|Device child:"), 220},
                              {header("|Link type"), 150},
                              {header("|Quality"), 150},
                              {header(">Attenuation"), 150}},
                             rows, kFontSize);
}

void BuildRtDevicesTable(TfrmReportHelper& rep, const SlotRegisters& registers) {
  rep.InitReport();
  rep.NewPage(QString(), false);
  QList<QStringList> rows;
  for (int d = 1; d < gDeviceCount && d < kMaxDevices; ++d) rows << RtDevicesRow(d, registers);
  ConfigReport::AddTableRows(rep, kRowHeight,
                             {{header(">N."), 24},
                              {QStringLiteral("| ") + Translate(QStringLiteral("Device")), 130},
                              {header(">Device address"), 130},
                              {header("|Reed switch"), 130},
                              {header("|Battery"), 260},
                              {header("|Anti-tamper"), 130},
                              {header("|Register #2"), 400}},
                             rows, kFontSize);
}
