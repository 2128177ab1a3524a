#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "reports/ReportSiteFields.h"

class ProgressView;
class TfrmReportHelper;

// The configuration report: one area and one configuration of the open
// project documented on a report builder, page after page: the logo and
// SITE INFORMATION (portrait); AREA INFORMATION with its energy-scan and
// link-quality tables (landscape); the area picture and its two overlays;
// CONFIGURATION INFORMATION with CONFIGURATION IMAGES and one page per
// picture; the devices, links, masters, floors and walls; and, for a locked
// configuration when REPDI is set, one page per device with its saved mesh.
//
// The assembly takes values: the main window reads the SITE tab's selected
// rows and fields into a ConfigReportInput and shows the builder's preview
// afterwards. Pictures are added as the bytes of their JPEG files and decoded
// only when their page is painted, so a report of many large pictures holds
// them compressed; a picture that cannot be read prints "Report error." and
// the report goes on.
struct ConfigReportInput : ReportSiteFields {
  QStringList area;  // the selected row of sgAreas (every column)
  QStringList cfg;   // the selected row of sgCfgs (every column)
  QString created;
  QString modified;
  QString siteNotes;
  QDate today;  // the date of the page footers

  int areaId() const;  // kNoId when the cell is empty
  int cfgId() const;
  bool locked() const { return cfg.value(9) == QLatin1String("1"); }
};

// What a run of the assembly did (for the caller and for tests).
struct ConfigReportResult {
  int picturePages = 0;    // area picture, overlays and configuration pictures
  int pictureErrors = 0;   // pictures replaced by "Report error."
  bool scansPositioned = false;
  bool linksPositioned = false;
};

// Builds the whole report on `rep`, which the caller has created (its
// pdfPrefix set): logo, InitReport and every page. The progress goes to
// `progress` (none when null). Loads the configuration's design model.
// Errors of the project database are raised to the caller.
ConfigReportResult BuildConfigurationReport(TfrmReportHelper& rep, const ConfigReportInput& in,
                                            ProgressView* progress);

namespace ConfigReport {

// One column of a report table: header text (translated whole, its mark
// included) and width in report units.
using Column = QPair<QString, int>;

// Sets the builder's grid up for a table: the font size (7 unless given),
// the row height as its Tag, the columns, `rows` data rows (emptied).
void StartTable(TfrmReportHelper& rep, int rowHeight, const QList<Column>& columns, int rows,
                int pointSize = 7);
// Adds the rows as one or more tables: a table holds at most 254 data rows,
// and the rest continue in further tables under the same headers, so that
// no row is left out.
void AddTableRows(TfrmReportHelper& rep, int rowHeight, const QList<Column>& columns,
                  const QList<QStringList>& rows, int pointSize = 7);
// The report's logo picture "replogo_" + PREBMP + ".jpg" of the res folder
// into the builder's imgLogo, at its own size; a missing or unreadable file
// leaves the built-in logo.
void LoadLogo(TfrmReportHelper& rep);
// The main channel and backup channel lines (VdS: "Channels:" numbered
// from 1), "???" for an empty or unreadable field.
void AddChannelLines(TfrmReportHelper& rep, const QString& mainChannel, const QString& backup);
// "Gateway backup node: device #nn [Address: a]" for the device on slot 1;
// nothing when no device has that slot.
void AddGatewayBackupLine(TfrmReportHelper& rep);
// A translated label (style 3) and its value (style 0).
void AddLabelValue(TfrmReportHelper& rep, const char* label, const QString& value);

// The sections, in the order the run adds them (ConfigReport*.cpp).
void AddSiteInformation(TfrmReportHelper& rep, const ConfigReportInput& in);
void AddAreaSections(TfrmReportHelper& rep, const ConfigReportInput& in, ProgressView* progress,
                     ConfigReportResult& result);
void AddConfigurationInformation(TfrmReportHelper& rep, const ConfigReportInput& in);
void AddConfigurationImages(TfrmReportHelper& rep, const ConfigReportInput& in,
                            ConfigReportResult& result);
void AddDesignTables(TfrmReportHelper& rep, bool locked);
void AddDetailedInformation(TfrmReportHelper& rep, const ConfigReportInput& in,
                            const QString& footer);

}  // namespace ConfigReport
