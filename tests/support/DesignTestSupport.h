#pragma once
// Shared by the design tests: a new project from the template with one area
// and one configuration (and its gateway), small fixture designs written
// straight into its tables, and a design view that records what the main
// window would show.
#include <QMap>
#include <QStringList>

#include <initializer_list>
#include <vector>

#include "app/UiServices.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "project/ProjectDb.h"
#include "support/ProjectTestSupport.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperConfigurations.h"

class RecordingDesignView final : public DesignView {
 public:
  void designLoaded() override { ++loads; }
  void setUndoEnabled(bool enabled) override { undoEnabled = enabled; }
  ProgressView* progressView() override { return nullptr; }
  int loads = 0;
  bool undoEnabled = false;
};

class DesignTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    newProject();
    // Fixture designs write hundreds of rows; the disk need not see each one.
    gProjectDb->execSql("PRAGMA synchronous = OFF");
    gProjectDb->execSql("INSERT INTO areas (name) VALUES (?)", {dbText(QStringLiteral("Hall"))});
    AddConfiguration(1, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Main"));
    m_cfg = int(scalar("SELECT MAX(id) FROM configurations"));
    gDesignView = &m_view;
    reload();
    m_view.loads = 0;
    ui().clear();
  }
  void TearDown() override { gDesignView = nullptr; }

  int cfg() const { return m_cfg; }
  RecordingDesignView& view() { return m_view; }
  void reload() { LoadDesign(m_cfg); }

  // One device row of the configuration, written directly; its id.
  int device(int type, int address, int orientation = 0, int x = 10, int y = 10) {
    gProjectDb->execSql(
        "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
        "position, power, location) VALUES (?, ?, ?, ?, '', ?, 0, ?, 0, 32, '')",
        {m_cfg, type, x, y, address, orientation});
    return int(gProjectDb->lastInsertRowId());
  }
  void link(int fatherId, int childId, int type, int attenuation = -1) {
    gProjectDb->execSql(
        "INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) VALUES (?, ?, ?, ?, ?)",
        {fatherId, childId, type, m_cfg, attenuation});
  }
  // The id of the gateway the configuration was created with.
  int gateway() { return int(scalar("SELECT MIN(id) FROM devices")); }

  static qint64 scalar(const QByteArray& sql, const SqlParams& params = {}) {
    auto t = gProjectDb->getTable(sql, params);
    return t->count() ? t->fieldAsInteger(t->columnName(0)) : -1;
  }
  // The configuration's links as "father>child:type" of device ids, in row order.
  QStringList storedLinks() {
    return linkTexts([](qint64 deviceId) { return QString::number(deviceId); });
  }
  // The configuration's date, set back to 0 so that a touch shows.
  void clearConfigurationDate() {
    gProjectDb->execSql("UPDATE configurations SET _date = 0 WHERE id = ?", {m_cfg});
  }
  bool configurationTouched() {
    return scalar("SELECT _date FROM configurations WHERE id = ?", {m_cfg}) != 0;
  }
  void clearModified() { gProjectModified = false; }

  // Fixture designs by name: "G" is the gateway; links are written
  // "father>child:type" and joined by ",".
  int named(const QString& name, int type, int address, int orientation = 0) {
    return m_ids[name] = device(type, address, orientation);
  }
  int id(const QString& name) {
    if (name == QLatin1String("G")) return gateway();
    return m_ids.value(name, -1);
  }
  // The loaded model's index of a named device, and of the link between two
  // (-1 when there is none).
  int index(const QString& name) { return DeviceIndexById(id(name)); }
  int linkIndex(const QString& father, const QString& child) {
    for (int k = 0; k < gLinkCount; ++k)
      if (gLinkFather[k] == id(father) && gLinkChild[k] == id(child)) return k;
    return -1;
  }
  QString name(qint64 deviceId) {
    if (deviceId == gateway()) return QStringLiteral("G");
    return m_ids.key(int(deviceId));
  }
  void addLinks(const QString& links) {
    for (const QString& l : links.split(u',', Qt::SkipEmptyParts))
      link(id(l.section(u'>', 0, 0)), id(l.section(u'>', 1).section(u':', 0, 0)),
           l.section(u':', 1).toInt());
  }
  QString linksByName() {
    return linkTexts([this](qint64 deviceId) { return name(deviceId); }).join(u',');
  }

 private:
  template <typename NameOf>
  QStringList linkTexts(NameOf nameOf) {
    QStringList out;
    auto t = gProjectDb->getTable(
        "SELECT id_father, id_child, type FROM links WHERE id_cfg = ? ORDER BY rowid", {m_cfg});
    for (; !t->eof(); t->next())
      out << QStringLiteral("%1>%2:%3")
                 .arg(nameOf(t->fieldAsInteger("id_father")), nameOf(t->fieldAsInteger("id_child")))
                 .arg(t->fieldAsInteger("type"));
    return out;
  }

  QMap<QString, int> m_ids;
  int m_cfg = -1;
  RecordingDesignView m_view;
};
