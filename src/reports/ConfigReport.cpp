// The configuration report's run and its first page.
#include "reports/ConfigReport.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "platform/FileNames.h"
#include "project/ProjectRecords.h"
#include "reports/ConfigReportCells.h"
#include "reports/ReportModel.h"
#include "reports/frmReportHelperU.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"
#include "project/frmHelperConfigurations.h"

// value() gives an empty text for a column the row lacks, so an input without a selected row
// yields kNoId and does not index out of range.
int ConfigReportInput::areaId() const { return gridId(area.value(0)); }
int ConfigReportInput::cfgId() const { return gridId(cfg.value(8)); }

namespace ConfigReport {

namespace {

// A table holds at most this many rows under its header.
constexpr int kRowsPerTable = Report::kMaxTableRows - 1;

}  // namespace

void LoadLogo(TfrmReportHelper& rep) {
  const QString path =
      FileNames::find(gResDir, QStringLiteral("replogo_") + cfgPREBMP + QStringLiteral(".jpg"));
  // The size is taken over only after a successful load, so a failed one leaves the width and
  // height as they were.
  if (path.isEmpty() || !rep.imgLogo.LoadFromFile(path)) return;
  rep.imgLogo.width = rep.imgLogo.picture.width();
  rep.imgLogo.height = rep.imgLogo.picture.height();
}

void StartTable(TfrmReportHelper& rep, int rowHeight, const QList<Column>& columns, int rows,
                int pointSize) {
  ReportGrid& g = rep.table;
  g.font.setPointSize(pointSize);
  g.setTag(rowHeight);
  g.InitGrid(int(columns.size()) - 1);
  for (int c = 0; c < columns.size(); ++c)
    g.SetGridColumn(c, columns.at(c).first, columns.at(c).second);
  // One row more than the data, for the header in row 0. The builder's single grid serves one
  // table after another, so it is emptied here before new cells are set.
  g.setRowCount(rows + 1);
  g.ClearGridCells();
}

void AddTableRows(TfrmReportHelper& rep, int rowHeight, const QList<Column>& columns,
                  const QList<QStringList>& rows, int pointSize) {
  // The loop body runs before the test, so an empty list still gives one table with just its
  // headers. With 600 rows and 254 per table, the passes add 254, 254 and 92 rows.
  qsizetype first = 0;
  do {
    const int count = int(qMin<qsizetype>(kRowsPerTable, rows.size() - first));
    StartTable(rep, rowHeight, columns, count, pointSize);
    for (int r = 0; r < count; ++r) {
      const QStringList& row = rows.at(first + r);
      // Data starts at row 1, under the header. The row's own length sets the bound, so a row with
      // fewer cells than columns leaves the rest empty.
      for (int c = 0; c < row.size(); ++c) rep.table.setCell(c, r + 1, row.at(c));
    }
    // Has to come before the next pass, which refills the same grid.
    rep.AddTable(rep.table);
    first += count;
  } while (first < rows.size());
}

void AddLabelValue(TfrmReportHelper& rep, const char* label, const QString& value) {
  rep.AddText(Translate(QLatin1String(label)), 3);
  rep.AddText(value, 0);
}

void AddSiteInformation(TfrmReportHelper& rep, const ConfigReportInput& in) {
  rep.AddText(Translate(QStringLiteral("SITE INFORMATION")), 1);
  AddLabelValue(rep, "Database file:", in.projectFile);
  AddLabelValue(rep, "Created:", in.created);
  AddLabelValue(rep, "Last modified date:", in.modified);
  const QList<DeviceTypeCount> types = CountDevicesByType(in.cfgId());
  rep.AddText(Translate(QStringLiteral("Devices:")), 3);
  // No counted types at all is reported as an error text in place of the table; the notes below
  // are still printed.
  if (types.isEmpty()) {
    rep.AddText(Translate(QStringLiteral("Database error")), 0);
  } else {
    QList<QStringList> rows;
    for (const DeviceTypeCount& t : types)
      rows.append({DeviceTypeName(t.type), QString::number(t.count)});
    AddTableRows(rep, cfgREPGNH,
                 {{Translate(QStringLiteral("|Type")), 120},
                  {Translate(QStringLiteral(">Quantity")), 60}},
                 rows);
    rep.AddSpacer(1);
  }
  AddLabelValue(rep, "Notes:", in.siteNotes);
}

}  // namespace ConfigReport

ConfigReportResult BuildConfigurationReport(TfrmReportHelper& rep, const ConfigReportInput& in,
                                            ProgressView* progress) {
  using namespace ConfigReport;
  // Handed by reference to the area and image sections, which add their page and error counts to
  // it.
  ConfigReportResult result;
  const QString footer = FooterText(in.today, gReportFooter);
  // The logo has to be loaded before AddPicture puts it on the first page.
  LoadLogo(rep);
  rep.InitReport();
  rep.NewPage(footer, false);
  rep.AddPicture(rep.imgLogo, false);
  if (!gReportLogoText.isEmpty()) rep.AddText(gReportLogoText, 0);
  AddSiteInformation(rep, in);

  rep.NewPage(footer, true);
  AddAreaSections(rep, in, progress, result);

  ProgressSet(40, progress);
  // Must precede the sections below: their device cells are read from the global design arrays.
  // The device counts of the first page do not need it, as they are asked for by configuration id.
  LoadDesign(in.cfgId());
  rep.NewPage(footer, false);
  AddConfigurationInformation(rep, in);
  // Column 10 of the configuration row is a flag; without "1" the picture pages are left out.
  if (in.cfg.value(10) == QLatin1String("1")) AddConfigurationImages(rep, in, result);
  ProgressSet(70, progress);

  rep.NewPage(footer, false);
  AddDesignTables(rep, in.locked());
  ProgressSet(80, progress);

  if (cfgREPDI && in.locked()) AddDetailedInformation(rep, in, footer);
  return result;
}
