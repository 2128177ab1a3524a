// The configuration report's design tables: devices, links, the masters of
// the remote indicators, floors and walls, from the loaded design model.
#include <QVector>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapTexts.h"
#include "reports/ConfigReport.h"
#include "reports/ConfigReportCells.h"
#include "reports/frmReportHelperU.h"
#include "design/frmHelperAddresses.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"
#include "design/frmHelperMeshQueries.h"
#include "design/frmHelperWalls.h"

namespace ConfigReport {

namespace {

// Prints the design part of the configuration report as a fixed series of tables: devices, links,
// the masters of the remote indicators, floors and walls. Each function collects its rows from the
// global arrays of the loaded design model and hands them to AddTableRows with the column titles
// and widths, so cells and columns must be kept in the same order. Counts are clamped to the array
// limits before they are used. Links name their ends by device id, which is turned into an index
// before a cell is built.
QString tr(const char* text) { return Translate(QLatin1String(text)); }

// Clamping at both ends lets callers loop or size a list without checks of their own: a negative
// count becomes 0 and one above kMaxDevices becomes kMaxDevices.
int deviceCount() { return qBound(0, gDeviceCount, kMaxDevices); }

// A section with nothing to list says so under its title; true then.
bool saysNone(TfrmReportHelper& rep, int count, const char* text) {
  // The result tells the caller to return before it builds the table, so a section prints either
  // this text or its table.
  if (count > 0) return false;
  rep.AddSpacer(1);
  rep.AddText(tr(text), 3);
  return true;
}
int linkCount() { return qBound(0, gLinkCount, kMaxLinks); }

void addDevices(TfrmReportHelper& rep, bool locked) {
  rep.AddText(tr("DEVICES INFORMATION"), 2);
  QList<QStringList> rows;
  // Rows follow the order of the design arrays. There is no text for an empty list here; the table
  // is added in any case.
  for (int d = 0; d < deviceCount(); ++d) rows.append(DeviceRow(d, locked));
  AddTableRows(rep, cfgREPGNH,
               {{tr(">N."), 24},
                {tr("|Type"), 100},
                {tr(">Device address"), 100},
                {tr(">Power (dBm)"), 60},
                {tr("Location"), 170},
                {u'^' + tr("Information"), 182},
                {tr("|Orientation"), 70}},
               rows);
  rep.AddSpacer(3);
}

void addLinks(TfrmReportHelper& rep) {
  rep.AddText(tr("LINKS INFORMATION"), 2);
  const int count = linkCount();
  if (saysNone(rep, count, "Configuration has no links.")) return;
  // SortLinks fills `order` with link indexes, and the link arrays themselves stay as they are. If
  // it gives 2, 0, 1, the row numbered 1 shows link 2, so the printed number is a position in the
  // sorted list and not a link index.
  QVector<int> order(count);
  SortLinks(order.data(), count);
  QList<QStringList> rows;
  for (int i = 0; i < count; ++i) {
    const int k = order.at(i);
    rows.append({QString::number(i + 1), DeviceCell(DeviceIndexById(gLinkFather[k])),
                 DeviceCell(DeviceIndexById(gLinkChild[k])),
                 gLinkType[k] == kPrimaryLink ? QStringLiteral("$b") + tr("PRIMARY")
                                              : QStringLiteral("$f") + tr("SECONDARY")});
  }
  AddTableRows(rep, 52,
               {{tr(">N."), 24}, {tr("Device parent:"), 100}, {tr("Device child:"), 100},
                {tr("|Link type"), 80}},
               rows);
}

// One row per remote indicator, filled from the links that end at it; an
// indicator without links leaves its row empty.
void addMasters(TfrmReportHelper& rep) {
  QList<int> indicators;
  for (int d = 0; d < deviceCount(); ++d)
    if (gDevType[d] == kTypeIndicator) indicators.append(d);
  // The whole section, title included, is left out when the indicator type is not enabled or the
  // design has no indicator.
  if (!gOtype7Set || indicators.isEmpty()) return;
  rep.AddSpacer(3);
  rep.AddText(tr("LINKS INFORMATION") + QStringLiteral(": ") +
                  DeviceTypeName(kTypeIndicator),
              2);
  QList<QStringList> rows;
  for (int k = 0; k < indicators.size(); ++k) {
    const int d = indicators.at(k);
    // The row gets its five cells at once because they are filled by index, in whatever order the
    // links turn up.
    QStringList row(5);
    for (int l = 0; l < linkCount(); ++l) {
      if (DeviceIndexById(gLinkChild[l]) != d) continue;
      row[0] = QString::number(k + 1);
      row[1] = DeviceCell(d);
      // The link's type picks the column: a primary link's father goes under "Master 1:", any
      // other link's father under "Master 2:".
      row[gLinkType[l] == kPrimaryLink ? 2 : 3] =
          DeviceCell(DeviceIndexById(gLinkFather[l]));
      // For an indicator the orientation value holds its additional masters, which MastersText
      // turns into text. The labels and numbers it also fills are not needed here. At 0 or below
      // the cell stays empty.
      if (gDevOrientation[d] > 0) {
        QString masters;
        QString labels[2];
        int numbers[2];
        MastersText(gDevOrientation[d], masters, labels, numbers);
        row[4] = Literal(masters);
      }
    }
    rows.append(row);
  }
  AddTableRows(rep, 52,
               {{tr(">N."), 24},
                {tr("Device") + u':', 100},
                {tr("Master") + QStringLiteral(" 1:"), 100},
                {tr("Master") + QStringLiteral(" 2:"), 100},
                {tr("Additional masters:"), 100}},
               rows);
}

void addFloors(TfrmReportHelper& rep) {
  rep.AddSpacer(3);
  rep.AddText(tr("FLOORS INFORMATION"), 2);
  const int count = qBound(0, gFloorCount, kMaxFloors);
  if (saysNone(rep, count, "Configuration has no floors.")) return;
  QList<QStringList> rows;
  for (int i = 0; i < count; ++i)
    rows.append({QString::number(i + 1), QString::number(gFloorNumber[i]),
                 ShortestDecimalText(gFloorHeight[i] / 100.0), QString::number(gFloorAtten[i]),
                 Literal(gFloorInfo[i])});
  AddTableRows(rep, 40,
               {{tr(">N."), 24},
                {tr(">Floor:"), 50},
                {tr(">Height (m):"), 50},
                {tr(">Attenuation (dB):"), 100},
                {u'^' + tr("Description:"), 480}},
               rows);
}

void addWalls(TfrmReportHelper& rep) {
  rep.AddSpacer(3);
  rep.AddText(tr("WALLS INFORMATION"), 2);
  const int count = qBound(0, gWallCount, kMaxWalls);
  if (saysNone(rep, count, "Configuration has no walls.")) return;
  QList<QStringList> rows;
  for (int i = 0; i < count; ++i) {
    int attenuation = 0;
    QString material;
    // Only the material name is used. The attenuation filled in beside it belongs to the wall
    // type, while the table shows the wall's own value from gWallAtten.
    FillWallMaterials(gWallType[i], attenuation, material);
    rows.append({QString::number(i + 1),
                 gWallAtten[i] == kInfiniteAttenuation ? tr("infinite")
                                                       : QString::number(gWallAtten[i]),
                 material, Literal(gWallText[i])});
  }
  AddTableRows(rep, 40,
               {{tr(">N."), 24},
                {tr(">Attenuation:"), 100},
                {tr("Type:"), 200},
                {u'^' + tr("Description:"), 300}},
               rows);
}

}  // namespace

// The order also fixes the spacing. The device table ends with a spacer and the links section
// begins without one, while the later sections put a spacer before their own title; moving a call
// changes the gaps.
void AddDesignTables(TfrmReportHelper& rep, bool locked) {
  addDevices(rep, locked);
  addLinks(rep);
  addMasters(rep);
  addFloors(rep);
  addWalls(rep);
}

}  // namespace ConfigReport
