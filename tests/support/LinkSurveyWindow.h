#pragma once
// Shared by the LINKS QUALITY tests: the map window's project (area "Hall"
// with a 1200 x 800 plan, configuration "Main" on channel 5, backup 6, sync
// 11 22 33) with the simulated dongle connected and its survey taught, the
// LINKS QUALITY page's grid, scripted users of the modal dialogs, and a
// small design written through the design operations.
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <ostream>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "support/MapWindowSupport.h"
#include "support/SiteWindow.h"
#include "project/ProjectValues.h"
#include "sim/SimDongle.h"
#include "sim/SimSurvey.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSurveys.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

class LinkSurveyWindow : public MapWindowTest {
 protected:
  static constexpr int kCom = 7;

  void SetUp() override {
    MapWindowTest::SetUp();
    ASSERT_TRUE(dongle.isOpen()) << "no pseudo-terminal";
    dongle.attachAsCom(kCom);
    survey.install(dongle);
    ASSERT_TRUE(gDongle);
    ASSERT_TRUE(gDongle->Connect(kCom)) << qPrintable(gDongle->GetErrorMessage());
    gComPort = kCom;
    dongle.clearLog();
    w().loadLinkSurveys(areaId());
  }
  void TearDown() override {
    if (gDongle) {
      gDongle->SetReceivePump(false);
      gDongle->Disconnect();
    }
    EXPECT_TRUE(m_dialogs.done()) << "a scripted dialog was never shown";
    MapWindowTest::TearDown();
  }

  int areaId() const { return w().sgAreas->cell(0, w().sgAreas->row()).toInt(); }
  StringGrid* grid() const { return w().sgLocLinkQ; }
  int records() const { return int(value("SELECT COUNT(*) FROM rf_link_q_area")); }

  static qint64 value(const QByteArray& sql, const SqlParams& params = {}) {
    ProjectQuery q(sql, params);
    return q.count() ? q.table().fieldAsInteger(q.table().columnName(0)) : -1;
  }
  static QString text(const QByteArray& sql, const SqlParams& params = {}) {
    ProjectQuery q(sql, params);
    return q.count() ? dbFieldText(q.table(), q.table().columnName(0)) : QString();
  }
  static void exec(const QByteArray& sql, const SqlParams& params = {}) {
    ProjectWrite write;
    write.exec(sql, params);
    write.commit();
  }
  // A record written as the storage writes it; its grid reloaded.
  void addRecord(const QString& from, const QString& to, int x1, int y1, int x2, int y2,
                 int channel, int quality = 0, int attenuation = -1, int rssi = 0) {
    AddLinkSurvey(areaId(), from, to, rssi, quality, QStringLiteral("n:") + from, x1, y1,
                             x2, y2, channel, attenuation);
    w().loadLinkSurveys(areaId());
  }
  // The rows of the saved project file as the sqlite3 tool prints them.
  QString sqliteRows(const QByteArray& sql) const {
    SaveProject();
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {projectPath(), QString::fromLatin1(sql)});
    if (!tool.waitForFinished(20000)) return QStringLiteral("(sqlite3 did not answer)");
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  }

  // The gateway, a sensor and a call point with a primary link from the
  // gateway to each and a secondary link between them.
  void smallDesign() {
    w().MapAddDevice(kTypePhoto, 400, 300);
    w().MapAddDevice(kTypeMcp, 700, 500);
    ASSERT_EQ(gDeviceCount, 3);
    exec("UPDATE devices SET location = ?, orientation = 2 WHERE id = ?",
         {dbText(QStringLiteral("Kitchen")), gDevId[1]});
    LoadDesign(cfgId());
    w().MapAddLink(0, 1, true);
    w().MapAddLink(0, 2, true);
    w().MapAddLink(1, 2, false);
    ASSERT_EQ(gLinkCount, 3);
  }

  sim::SimDongle dongle;
  sim::SimSurvey survey;
  DialogScript m_dialogs;
};
