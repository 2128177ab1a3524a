/*
 * Compares the blank project database with a hand-written list of its tables, then tries out a new
 * project made for the test. The expected and the actual columns are both turned into the same
 * "name:kind" text, so a wrong name, type or order shows up as a plain string difference. The
 * expected list also supplies the table count for the check with the external sqlite3 tool. The
 * last test does not touch the template: it writes through a single ProjectWrite, reads back
 * through the same object and commits at the end.
 */
#include <QProcess>
#include <QStandardPaths>

#include "support/ProjectTestSupport.h"
#include "project/ProjectDb.h"
#include "project/ProjectValues.h"

namespace {

// The tables every project file holds; "i" columns are declared INTEGER, "b"
// columns BLOB. Written out column by column, independently of the schema
// the template is generated from.
QString expand(const QString& prefix, int from, int to, const char* kind) {
  // Both bounds are included: prefix "r" from 30 to 35 gives "r30:i r31:i" and so on up to
  // "r35:i". There is no space at either end, so callers add the separators themselves.
  QStringList out;
  for (int i = from; i <= to; ++i) out << prefix + QString::number(i) + ":" + kind;
  return out.join(' ');
}

QMap<QString, QString> expectedTables() {
  QMap<QString, QString> t;
  t["site_information"] = "details:b _date:i modified:i";
  t["qmx_version"] = "version:i";
  t["areas"] = "id:i details:b surveyors:b name:b picture:b";
  t["area_cfg"] = "id_area:i id_cfg:i";
  t["configurations"] =
      "id:i channel:i bk_channel:i dfl_power:i sync1:i sync2:i sync3:i _date:i details:b name:b signed:i";
  t["configurations_pictures"] = "id:i id_cfg:i _date:i notes:b picture:b";
  t["devices"] =
      "id:i id_cfg:i type:i x:i y:i info:b loop_add:i download:i orientation:i position:i power:i "
      "location:b";
  t["links"] = "id_father:i id_child:i type:i id_cfg:i attenuation:i";
  t["walls"] = "id:i x1:i y1:i x2:i y2:i id_cfg:i attenuation:i type:i description:b";
  t["cfg_floors"] =
      "id:i x1:i y1:i x2:i y2:i xref:i yref:i id_cfg:i attenuation:i number:i height:i info:b";
  t["cfg_metrics"] = "id_cfg:i x1:i y1:i x2:i y2:i lenght:i";
  t["cfg_nodes_saved"] =
      "id_cfg:i id_device:i slot:i nr_parent:i slot_parent_1:i slot_parent_2:i parent_deg_1:i "
      "parent_deg_2:i nr_child:i " +
      expand("slot_child_", 1, 4, "i") + " " + expand("descendant_", 1, 8, "i") + " child_deg:i";
  t["cfg_gateway_saved"] = "id_device:i id_cfg:i nr_child:i nodes_on_net:i " +
                           expand("slot_child_", 1, 32, "i") + " " + expand("degree_", 1, 8, "i");
  t["rf_energy_scan"] = "id:i id_area:i location:b _date:i type:i " + expand("rssi", 0, 17, "i") +
                        " " + expand("quality", 0, 17, "i") + " x:i y:i";
  t["rf_link_q_area"] =
      "id:i id_area:i location_ping:b location_pong:b rssi:i quality:i _date:i notes:b x_ping:i "
      "y_ping:i x_pong:i y_pong:i channel:i attenuation:i";
  t["diagnostic"] = "id:i id_cfg:i _date:i notes:b type:i _log:b picture:b";
  t["diagnostic_device_reg"] = "id_diag:i slot:i " + expand("r", 1, 19, "i") + " " +
                               expand("r", 30, 35, "i") + " " + expand("r36_", 1, 4, "i") + " " +
                               expand("r64_", 1, 17, "i");
  // Runs after the base tables are filled in, because t[base] on a missing key would quietly add
  // an empty entry. The columns must match in order too, since undo copies rows with SELECT *,
  // which pairs columns by position.
  for (const char* base : {"devices", "links", "walls", "cfg_metrics", "cfg_floors"})
    t[QString(base) + "_undo"] = t[base];
  return t;
}

// "name:i name:b ..." of a table as the file declares it, in column order.
QString columnsOf(TSQLiteDatabase& db, const QString& table) {
  auto info = db.getTable("PRAGMA table_info(" + table.toUtf8() + ")");
  QStringList out;
  for (; !info->eof(); info->next()) {
    const QString type = info->fieldAsText("type");
    // Any other declared type is kept behind a question mark, so a TEXT column reads "name:?TEXT"
    // and cannot match an expectation.
    out << info->fieldAsText("name") + ":" +
               (type == "INTEGER" ? "i" : type == "BLOB" ? "b" : "?" + type);
  }
  return out.join(' ');
}

class ProjectTemplate : public ProjectTest {
 protected:
  QString blank() const { return env().resDir() + "blank._qmx"; }
};

TEST_F(ProjectTemplate, HoldsEveryTableWithItsColumnsAndDeclaredTypesAndNoRows) {
  // Opened read-only, so checking the template cannot change it.
  TSQLiteDatabase db(blank(), TSQLiteDatabase::OpenMode::ReadOnly);
  const QMap<QString, QString> expected = expectedTables();
  auto tables = db.getTable("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
  QStringList found;
  for (; !tables->eof(); tables->next()) found << tables->fieldAsText("name");
  // QMap keeps its keys sorted, and for these plain ASCII names that is the order ORDER BY name
  // gives. An extra table fails as surely as a missing one.
  EXPECT_EQ(found, QStringList(expected.keys()));
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    EXPECT_EQ(columnsOf(db, it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(db.getTable("SELECT COUNT(*) n FROM " + it.key().toUtf8())->fieldAsInteger("n"), 0);
  }
}

TEST_F(ProjectTemplate, OpensInTheSqliteCommandLineTool) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  // The tool is optional on a test machine, so its absence skips the test instead of failing it.
  if (tool.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
  QProcess p;
  p.start(tool, {blank(), QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM sqlite_master WHERE type='table';")});
  // Also false when the process could not be started, so the exit code is read only after a real
  // run.
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // A sound file prints "ok" from the integrity check, then the table count: 17 base tables and 5
  // undo copies make 22.
  EXPECT_EQ(p.readAllStandardOutput(), "ok\n" + QByteArray::number(expectedTables().size()) + "\n");
}

TEST_F(ProjectTemplate, NewIdsAreTheHighestAndUndoCopiesRoundTrip) {
  newProject();
  ProjectWrite w;
  w.exec("INSERT INTO areas (id) VALUES (1), (2), (7)");
  // No id is given, so SQLite assigns one above the highest present: after 1, 2 and 7 comes 8, not
  // the free 3.
  w.exec("INSERT INTO areas (name) VALUES (?)", {dbText("new")});
  EXPECT_EQ(w.query("SELECT MAX(id) _id FROM areas")->fieldAsInteger("_id"), 8);

  // Two rows belong to configuration 3 and one to configuration 4, so the id_cfg filters below
  // have a row to leave alone.
  w.exec("INSERT INTO devices (id_cfg, type, x, y, info, loop_add) VALUES (3, 0, 10, 20, ?, 1), "
         "(3, 4, 30, 40, ?, 2), (4, 1, 0, 0, '', 1)",
         {dbText("gateway"), dbText("sounder")});
  const QByteArray before = "SELECT id, type, x, y, info, loop_add FROM devices WHERE id_cfg=3 ORDER BY id";
  auto original = w.query(before);
  // The ids travel with the rows, so the restored devices keep their old ids instead of getting
  // new ones.
  w.exec("INSERT INTO devices_undo SELECT * FROM devices WHERE id_cfg=?", {3});
  w.exec("DELETE FROM devices WHERE id_cfg=?", {3});
  w.exec("INSERT INTO devices SELECT * FROM devices_undo WHERE id_cfg=?", {3});
  auto restored = w.query(before);
  // Asserted before the loop, which moves both results forward together but tests only the
  // original for its end. ORDER BY id makes the rows pair up.
  ASSERT_EQ(restored->count(), 2);
  for (; !original->eof(); original->next(), restored->next())
    for (const char* c : {"id", "type", "x", "y", "loop_add"})
      EXPECT_EQ(restored->fieldAsInteger(c), original->fieldAsInteger(c)) << c;
  w.commit();
}

}  // namespace
