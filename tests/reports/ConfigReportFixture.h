#pragma once
// Shared by the configuration report tests: a project file with the area
// "Hall" and the configuration "Main" (gateway included), survey records,
// pictures and a design written through the program's own operations, the
// report's input read from the grid rows the SITE tab shows, and a run of
// the assembly on a fresh builder.
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "support/DesignTestSupport.h"
#include "platform/Jpeg.h"
#include "project/ProjectGrids.h"
#include "reports/ConfigReport.h"
#include "support/ReportTestSupport.h"
#include "design/frmHelperMeshValidation.h"
#include "project/frmHelperCfgPictures.h"
#include "design/frmHelperSavedMesh.h"
#include "project/frmHelperSurveys.h"

class ConfigReportTest : public DesignTest {
 protected:
  static constexpr int kArea = 1;

  void SetUp() override {
    DesignTest::SetUp();
    gProjectDb->execSql("UPDATE areas SET details = ?, surveyors = ? WHERE id = 1",
                        {dbText(QStringLiteral("Ground floor")), dbText(QStringLiteral("J. Doe"))});
  }

  // The input as the SITE tab holds it with area 1 and configuration cfg() selected.
  ConfigReportInput input() {
    ConfigReportInput in;
    for (const QStringList& row : areaGridRows())
      if (row.value(0) == QString::number(kArea)) in.area = row;
    for (const QStringList& row : configurationGridRows(kArea))
      if (row.value(8) == QString::number(cfg())) in.cfg = row;
    const ConfigurationFields f = configurationFields(in.cfg);
    in.projectFile = gProjectPath;
    in.created = QStringLiteral("2026/01/02 10:00:00");
    in.modified = QStringLiteral("2026/03/04 11:00:00");
    in.siteNotes = QStringLiteral("Site notes");
    in.cfgNotes = f.notes;
    in.channel = f.channel;
    in.backup = f.backup;
    for (int i = 0; i < 3; ++i) in.sync[i] = f.sync[i];
    in.today = QDate(2026, 12, 15);
    return in;
  }

  // Runs the assembly on a fresh builder.
  TfrmReportHelper& build() { return build(input()); }
  TfrmReportHelper& build(const ConfigReportInput& in) {
    m_rep = std::make_unique<TfrmReportHelper>();
    m_rep->SetPdfPrefix(QStringLiteral("report_"));
    m_result = BuildConfigurationReport(*m_rep, in, nullptr);
    return *m_rep;
  }
  const ReportModel& model() const { return m_rep->model(); }
  const ConfigReportResult& result() const { return m_result; }

  // The text bands of a report page, in order.
  QStringList texts(int page) const { return ReportTest::pageTexts(model(), page); }
  // Kinds of the bands of a page as letters: T text, S spacer, P picture, G table.
  QString bandKinds(int page) const {
    QString out;
    for (const ReportBand& band : model().pages.at(page).bands)
      out += QLatin1Char("TSPG"[int(band.kind)]);
    return out;
  }
  // The table bands' tables of a page, in order.
  QList<const ReportTableData*> tables(int page) const {
    return ReportTest::pageTables(model(), page);
  }
  QStringList footers() const {
    QStringList out;
    for (const ReportPageModel& page : model().pages) out << page.footer;
    return out;
  }
  QString orientations() const {
    QString out;
    for (const ReportPageModel& page : model().pages) out += page.landscape ? u'L' : u'P';
    return out;
  }

  // A floor plan: grey with a dark frame, w x h, as JPEG bytes.
  static QByteArray plan(int w, int h, const QColor& fill = QColor(225, 225, 225)) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(fill);
    QPainter p(&image);
    p.setPen(QPen(Qt::darkGray, 6));
    p.drawRect(3, 3, w - 6, h - 6);
    p.end();
    return Jpeg::encode(image, 92);
  }
  void setAreaPicture(const QByteArray& bytes) {
    gProjectDb->execSql("UPDATE areas SET picture = ? WHERE id = 1", {SqlValue::blob(bytes)});
  }
  // A configuration picture from bytes (stored as the browser stores a file).
  void addPicture(const QByteArray& bytes, const QString& notes) {
    const QString path = m_files.filePath(QStringLiteral("picture.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    AddConfigurationPicture(cfg(), notes, path);
  }

  // An energy scan with one class and level on every channel (-1 = not
  // scanned), at (x, y) on the area picture (-1 = no position).
  void addScan(const QString& location, int rssi, int quality, int x = -1, int y = -1) {
    int r[18], q[18];
    for (int c = 0; c < 18; ++c) {
      r[c] = rssi;
      q[c] = quality;
    }
    AddEnergyScan(kArea, location, r, q);
    const int id = int(scalar("SELECT MAX(id) FROM rf_energy_scan"));
    EditEnergyScanLocation(id, location, x, y);
  }
  void addScanChannels(const QString& location, const int rssi[18], const int quality[18]) {
    AddEnergyScan(kArea, location, rssi, quality);
  }
  void addLinkRecord(const QString& from, const QString& to, int rssi, int quality,
                     int attenuation, int channel = 5, const QList<int>& ends = {-1, -1, -1, -1},
                     const QString& notes = QString()) {
    AddLinkSurvey(kArea, from, to, rssi, quality, notes, ends.value(0), ends.value(1),
                           ends.value(2), ends.value(3), channel, attenuation);
  }

  // Locks the configuration with its validated mesh.
  void lock() {
    reload();
    ASSERT_TRUE(CheckMasters(false));
    LockConfiguration(cfg());
    reload();
  }

  QString file(const QString& name) const { return m_files.filePath(name); }

  QTemporaryDir m_files;
  std::unique_ptr<TfrmReportHelper> m_rep;
  ConfigReportResult m_result;
};
