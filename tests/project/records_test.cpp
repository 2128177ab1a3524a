/*
 * Checks the functions that add, edit, copy and delete the records of a project: areas,
 * configurations, surveys, energy scans, pictures and diagnostic records. Each fixture test starts
 * with a new open project, writes through the project functions or by direct SQL, and reads back
 * by SQL or as the rows the grids show. The delete tests compare row counts over a list of owned
 * tables, so that a forgotten table or a row too many shows up. Many tests rely on ids that rise
 * by one with each insert to find the rows they have just made.
 */
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "support/ProjectTestSupport.h"
#include "app/UiServices.h"
#include "platform/Jpeg.h"
#include "project/ProjectDb.h"
#include "project/ProjectFiles.h"
#include "project/ProjectGrids.h"
#include "project/ProjectNames.h"
#include "project/ProjectPictures.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperCfgPictures.h"
#include "project/frmHelperChannelLists.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperDiagRecords.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"
#include "project/frmHelperSurveys.h"

namespace {

// Every table that holds rows of an area or a configuration, and how a row
// names its owner.
struct OwnedTable {
  // Put straight into the SQL text, since a table name cannot be a bound parameter.
  const char* table;
  const char* owner;  // "area", "cfg" or "diag"
};
// The delete tests look at these tables and no others, so a new table with owned rows has to be
// added here and filled in populatedArea. area_cfg joins the two levels and is counted by
// configuration.
const OwnedTable kOwnedTables[] = {
    {"areas", "area"},           {"rf_energy_scan", "area"},      {"rf_link_q_area", "area"},
    {"area_cfg", "cfg"},         {"configurations", "cfg"},       {"configurations_pictures", "cfg"},
    {"devices", "cfg"},          {"links", "cfg"},                {"walls", "cfg"},
    {"cfg_floors", "cfg"},       {"cfg_metrics", "cfg"},          {"cfg_nodes_saved", "cfg"},
    {"cfg_gateway_saved", "cfg"}, {"diagnostic", "cfg"},          {"diagnostic_device_reg", "diag"}};

// Opens an empty project for each test and offers shortcuts for SQL on it, a filled area, and row
// counts by owner.
class ProjectRecords : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    newProject();
  }

  // Bypasses ProjectWrite, so it does not mark the project as modified. Tests can prepare rows
  // this way and still check the flag afterwards.
  static void exec(const QByteArray& sql, const SqlParams& params = {}) {
    gProjectDb->execSql(sql, params);
  }
  // The query must name its result n. It need not be a count: a date or a MIN(id) is read the same
  // way.
  static qint64 count(const QByteArray& sqlCount, const SqlParams& params = {}) {
    return gProjectDb->getTable(sqlCount, params)->fieldAsInteger(QStringLiteral("n"));
  }
  // Gives the newest row as long as ids rise with each insert, so it has to be called before
  // another row goes into the same table.
  static qint64 lastId(const char* table) {
    return gProjectDb->getTable(QByteArray("SELECT MAX(id) n FROM ") + table)->fieldAsInteger("n");
  }

  // An area with the given configurations, each with a full design, a
  // picture, a saved mesh and a diagnostic record with registers, plus the
  // area's survey records. Returns the area id; the configuration ids go to *cfgs.
  int populatedArea(const QString& name, int configurations, QList<int>* cfgs = nullptr) {
    AddArea(QStringLiteral("notes"), QStringLiteral("surveyors"), name, QString());
    // Read back from the table at once, before anything else can add an area.
    const int area = int(lastId("areas"));
    for (int i = 0; i < configurations; ++i) {
      AddConfiguration(area, 3, -201859, 0x60, 0x11, 0x22, 0x33, "cfg notes",
                                name + QString::number(i));
      const int cfg = int(lastId("configurations"));
      if (cfgs) cfgs->append(cfg);
      // AddConfiguration has already made the gateway, of type 0. With these two, a configuration
      // has three devices, in id order of type 0, 7 and 4.
      exec("INSERT INTO devices (id_cfg, type, x, y, loop_add, download) VALUES (?, 7, 10, 20, 2, 1), "
           "(?, 4, 30, 40, 3, 0)",
           {cfg, cfg});
      // The gateway was inserted first and so has the smallest id; gateway + 1 is then the device
      // of type 7.
      const int gateway = int(count("SELECT MIN(id) n FROM devices WHERE id_cfg = ?", {cfg}));
      // The first link joins two devices of this configuration. The second leads to 99999, which
      // stands for a device outside it, and must not be carried over by a duplicate.
      exec("INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) "
           "VALUES (?, ?, 0, ?, 1234), (?, ?, 1, ?, -1)",
           {gateway, gateway + 1, cfg, gateway + 1, 99999, cfg});
      exec("INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
           "VALUES (0, 0, 5, 5, ?, 12, 3, ?)", {cfg, dbText("brick")});
      exec("INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, id_cfg, attenuation, number, height, "
           "info) VALUES (0, 0, 9, 9, 1, 1, ?, 20, 2, 300, ?)", {cfg, dbText("first")});
      exec("INSERT INTO cfg_metrics (id_cfg, x1, y1, x2, y2, lenght) VALUES (?, 0, 0, 100, 0, 500)",
           {cfg});
      exec("INSERT INTO configurations_pictures (id_cfg, _date, notes, picture) VALUES (?, 5, ?, ?)",
           {cfg, dbText("photo"), SqlValue::blob("jpegbytes")});
      exec("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) VALUES (?, ?, 1)", {cfg, gateway + 1});
      exec("INSERT INTO cfg_gateway_saved (id_device, id_cfg, nr_child) VALUES (?, ?, 1)", {gateway, cfg});
      exec("INSERT INTO diagnostic (id_cfg, _date, type) VALUES (?, 1, 0)", {cfg});
      // Registers belong to a diagnostic record, not directly to a configuration, so the id of the
      // record just inserted is used.
      exec("INSERT INTO diagnostic_device_reg (id_diag, slot) VALUES (?, 0)",
           {int(lastId("diagnostic"))});
    }
    exec("INSERT INTO rf_energy_scan (id_area, type) VALUES (?, 0)", {area});
    exec("INSERT INTO rf_link_q_area (id_area, quality, x_ping, y_ping, x_pong, y_pong) "
         "VALUES (?, 0, 1, 2, 3, 4), (?, 2, 5, 6, 7, 8)",
         {area, area});
    // The Add functions above have set the flag. It is cleared so that a test sees only what its
    // own call does.
    gProjectModified = false;
    return area;
  }

  // Rows per table that belong to the area (with its configurations).
  static QMap<QString, qint64> rowsOf(int area) {
    // Ownership is followed through area_cfg, so this has to run while the area still exists. Once
    // the links are deleted, the subqueries find nothing and every configuration table would count
    // 0, even with rows left behind.
    QMap<QString, qint64> rows;
    for (const OwnedTable& t : kOwnedTables) {
      const QByteArray table(t.table);
      // There are three ways to the owner: directly by area, through the area's configurations, or
      // through their diagnostic records. The tables areas and configurations are matched on their
      // own id, as they are the owners themselves.
      QByteArray where;
      if (QByteArray(t.owner) == "area")
        where = table == "areas" ? "id = ?" : "id_area = ?";
      else if (QByteArray(t.owner) == "cfg")
        where = QByteArray(table == "configurations" ? "id" : "id_cfg") +
                " IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?)";
      else
        where = "id_diag IN (SELECT id FROM diagnostic WHERE id_cfg IN "
                "(SELECT id_cfg FROM area_cfg WHERE id_area = ?))";
      rows[t.table] = count("SELECT COUNT(*) n FROM " + table + " WHERE " + where, {area});
    }
    return rows;
  }
  static QMap<QString, qint64> allRows() {
    // Counts whole tables without following any link, so rows that have lost their owner are still
    // included.
    QMap<QString, qint64> rows;
    for (const OwnedTable& t : kOwnedTables)
      rows[t.table] = count("SELECT COUNT(*) n FROM " + QByteArray(t.table));
    return rows;
  }
  static QMap<QString, qint64> rowsOfConfiguration(int cfg) {
    QMap<QString, qint64> rows;
    for (const OwnedTable& t : kOwnedTables) {
      const QByteArray table(t.table);
      // Surveys, scans and the area itself do not depend on a single configuration, so they are
      // left out of the map.
      if (QByteArray(t.owner) == "area") continue;
      const QByteArray where =
          QByteArray(t.owner) == "diag"
              ? QByteArray("id_diag IN (SELECT id FROM diagnostic WHERE id_cfg = ?)")
              : QByteArray(table == "configurations" ? "id = ?" : "id_cfg = ?");
      rows[t.table] = count("SELECT COUNT(*) n FROM " + table + " WHERE " + where, {cfg});
    }
    return rows;
  }
};

// --- deletes ---------------------------------------------------------------------

TEST_F(ProjectRecords, DeletingAnAreaRemovesEveryRowOfItAndNothingElse) {
  // With two configurations against one, the two areas differ in their counts, and deleting the
  // wrong one cannot give the right totals.
  const int doomed = populatedArea("Hall", 2);
  const int kept = populatedArea("Office", 1);
  const QMap<QString, qint64> before = allRows();
  const QMap<QString, qint64> keptRows = rowsOf(kept);
  const QMap<QString, qint64> doomedRows = rowsOf(doomed);
  // A table without rows would pass the test whatever the delete does, so each one must hold
  // something first.
  for (auto it = doomedRows.cbegin(); it != doomedRows.cend(); ++it)
    ASSERT_GT(it.value(), 0) << it.key().toStdString();

  // The refusal is tried first on the full data: neither the counts nor the modified flag may
  // move.
  ui().answer(mrNo);
  EXPECT_FALSE(DeleteArea(doomed));
  EXPECT_EQ(allRows(), before);
  EXPECT_FALSE(gProjectModified);

  ui().answer(mrYes);
  EXPECT_TRUE(DeleteArea(doomed));
  EXPECT_EQ(ui().texts().constLast(), "Are you sure you want to delete the selected area ?");
  // Each total must fall by exactly what the area owned. For devices that is 9 before, 6 of them
  // in the deleted area, so 3 must remain. Fewer would mean lost rows of the other area, more
  // would mean leftovers.
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(allRows().value(it.key()), it.value() - doomedRows.value(it.key())) << it.key().toStdString();
  EXPECT_EQ(rowsOf(kept), keptRows);
  EXPECT_TRUE(gProjectModified);
}

TEST_F(ProjectRecords, DeletingAConfigurationRemovesEveryRowOfItAndNothingElse) {
  QList<int> cfgs;
  // Both configurations lie in the same area, so a delete that goes by area instead of by
  // configuration would hit the second one as well.
  const int area = populatedArea("Hall", 2, &cfgs);
  const QMap<QString, qint64> keptRows = rowsOfConfiguration(cfgs[1]);
  const QMap<QString, qint64> before = allRows();

  ui().answer(mrNo);
  EXPECT_FALSE(DeleteConfiguration(cfgs[0]));
  EXPECT_EQ(allRows(), before);

  ui().answer(mrYes);
  EXPECT_TRUE(DeleteConfiguration(cfgs[0]));
  EXPECT_EQ(ui().texts().constLast(), "Are you sure  you want to delete the selected configuration ?");
  const QMap<QString, qint64> gone = rowsOfConfiguration(cfgs[0]);
  for (auto it = gone.cbegin(); it != gone.cend(); ++it) EXPECT_EQ(it.value(), 0) << it.key().toStdString();
  EXPECT_EQ(rowsOfConfiguration(cfgs[1]), keptRows);
  // The area and its two survey links belong to the area and stay when one of its configurations
  // goes.
  EXPECT_EQ(count("SELECT COUNT(*) n FROM areas WHERE id = ?", {area}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) n FROM rf_link_q_area"), 2);
}

// --- configurations --------------------------------------------------------------

TEST_F(ProjectRecords, ANewConfigurationHasItsAreaRowAndItsGatewayOnly) {
  AddArea("", "", "A", "");
  const int area = int(lastId("areas"));
  AddConfiguration(area, 5, 6, 0x60, 0, 0, 0, "n", "Main");
  const int cfg = int(lastId("configurations"));
  // The link row is what makes the configuration belong to the area. It must be written together
  // with the configuration, or the area's lists would not find it.
  EXPECT_EQ(count("SELECT COUNT(*) n FROM area_cfg WHERE id_area = ? AND id_cfg = ?", {area, cfg}), 1);
  auto d = gProjectDb->getTable("SELECT * FROM devices WHERE id_cfg = ?", {cfg});
  ASSERT_EQ(d->count(), 1);
  // These are the values the gateway starts with; no other device may be created along with it.
  for (const auto& [column, value] : std::initializer_list<std::pair<const char*, int>>{
           {"type", 0}, {"x", 100}, {"y", 100}, {"loop_add", 1}, {"download", 0},
           {"orientation", 0}, {"position", 0}, {"power", 32}})
    EXPECT_EQ(d->fieldAsInteger(column), value) << column;
  EXPECT_TRUE(d->fieldIsNull("info"));
  auto c = gProjectDb->getTable("SELECT * FROM configurations WHERE id = ?", {cfg});
  EXPECT_EQ(c->fieldAsInteger("signed"), 0);
  EXPECT_EQ(decodeDbText(c->fieldAsBlob("name")), "Main");
  EXPECT_LE(std::abs(c->fieldAsInteger("_date") - dbNow()), 2);
  EXPECT_TRUE(gProjectModified);

  // Keeping every value still stamps the date.
  exec("UPDATE configurations SET _date = 7");
  EditConfiguration(cfg, kKeepNumber, kKeepNumber, kKeepNumber, kKeepNumber, kKeepNumber,
                             kKeepNumber, kKeepText(), kKeepText());
  // The keep markers leave their columns untouched: channel 5 and the details are still there, and
  // only the date has moved to now.
  c = gProjectDb->getTable("SELECT * FROM configurations WHERE id = ?", {cfg});
  EXPECT_EQ(c->fieldAsInteger("channel"), 5);
  EXPECT_EQ(decodeDbText(c->fieldAsBlob("details")), "n");
  EXPECT_LE(std::abs(c->fieldAsInteger("_date") - dbNow()), 2);
  // Marked and given values can be mixed in one call. The channel becomes 9, while the backup
  // channel stays at 6.
  EditConfiguration(cfg, 9, kKeepNumber, kKeepNumber, 0x11, 0x22, 0x33, kKeepText(), "Renamed");
  c = gProjectDb->getTable("SELECT * FROM configurations WHERE id = ?", {cfg});
  EXPECT_EQ(c->fieldAsInteger("channel"), 9);
  EXPECT_EQ(c->fieldAsInteger("bk_channel"), 6);
  EXPECT_EQ(c->fieldAsInteger("sync3"), 0x33);
  EXPECT_EQ(decodeDbText(c->fieldAsBlob("name")), "Renamed");

  exec("INSERT INTO devices (id_cfg, type) VALUES (?, 7), (?, 7), (?, 7)", {cfg, cfg, cfg});
  // One entry per type that occurs, in rising order of type: the gateway gives type 0 with 1, the
  // three new devices type 7 with 3.
  const QList<DeviceTypeCount> counts = CountDevicesByType(cfg);
  ASSERT_EQ(counts.size(), 2);
  EXPECT_EQ(counts[0].type, 0);
  EXPECT_EQ(counts[0].count, 1);
  EXPECT_EQ(counts[1].type, 7);
  EXPECT_EQ(counts[1].count, 3);
}

// One call of copyName: the name to copy, the names already in the area, and the name expected for
// the copy.
struct CopyNameCase {
  const char* source;
  QStringList area;
  const char* copy;
};

TEST(CopyNames, NumberCopiesAfterTheHighestCopyOfTheirBase) {
  // The new number is the highest one in use plus one, so 1 and 4 give 5 and the gap stays.
  // Copying a copy goes back to its base: "Copy (5) of Main" becomes "Copy (6) of Main". Brackets
  // without a number do not count, and the base must match in full, so Mainly is not Main. In the
  // last case nothing follows the prefix, so the whole text is taken as an ordinary name.
  const CopyNameCase cases[] = {
      {"Main", {"Main"}, "Copy (1) of Main"},
      {"Main", {"Main", "Copy (1) of Main", "Copy (4) of Main"}, "Copy (5) of Main"},
      {"Copy (5) of Main", {"Main", "Copy (5) of Main"}, "Copy (6) of Main"},
      {"Main", {"Copy (x) of Main", "Copy () of Main", "Copy (2) of Mainly"}, "Copy (1) of Main"},
      {"Main", {"Copy (2) of Main", "Copy (9) of Other"}, "Copy (3) of Main"},
      {"Copy (3) of ", {"Copy (3) of "}, "Copy (1) of Copy (3) of "},
  };
  for (const CopyNameCase& c : cases)
    EXPECT_EQ(copyName(c.source, c.area, "Copy (", ") of "), c.copy) << c.source;
}

TEST_F(ProjectRecords, ADuplicateCopiesTheDesignOntoNewDevicesUnlocked) {
  QList<int> cfgs;
  const int area = populatedArea("Hall", 1, &cfgs);
  const int source = cfgs[0];
  // The source is locked and given a plain name, so the copy can be seen to start unlocked and to
  // get a number.
  exec("UPDATE configurations SET signed = 1, name = ? WHERE id = ?", {dbText("Main"), source});
  // A second picture row without picture bytes shows that rows are copied whether or not they hold
  // an image.
  exec("INSERT INTO configurations_pictures (id_cfg, _date, notes) VALUES (?, 6, ?)",
       {source, dbText("second")});

  ui().answer(mrYes);
  ASSERT_TRUE(DuplicateConfiguration(area, source));
  EXPECT_EQ(ui().texts().constLast(), "Are you sure you want to duplicate the selected configuration ?");
  const int copy = int(lastId("configurations"));
  auto c = gProjectDb->getTable("SELECT * FROM configurations WHERE id = ?", {copy});
  EXPECT_EQ(decodeDbText(c->fieldAsBlob("name")), "Copy (1) of Main");
  EXPECT_EQ(c->fieldAsInteger("signed"), 0);
  // The source has 0x11, 0x22 and 0x33 here. The copy starts with all three at zero, while both
  // channel values are taken over.
  EXPECT_EQ(c->fieldAsInteger("sync1") + c->fieldAsInteger("sync2") + c->fieldAsInteger("sync3"), 0);
  EXPECT_EQ(c->fieldAsInteger("channel"), 3);
  EXPECT_EQ(c->fieldAsInteger("bk_channel"), -201859);
  EXPECT_EQ(count("SELECT COUNT(*) n FROM area_cfg WHERE id_cfg = ? AND id_area = ?", {copy, area}), 1);

  // Devices keep their order (the gateway first) and lose their download mark.
  auto devices = gProjectDb->getTable(
      "SELECT a.type t1, b.type t2, a.x x1, b.x x2, b.download d FROM devices a JOIN devices b "
      "ON b.id_cfg = ? AND (SELECT COUNT(*) FROM devices WHERE id_cfg = ? AND id < b.id) = "
      "(SELECT COUNT(*) FROM devices WHERE id_cfg = ? AND id < a.id) WHERE a.id_cfg = ?",
      {copy, copy, source, source});
  // The query pairs devices by rank, which is the number of devices in the same configuration with
  // a smaller id. Rank 0 is the gateway, rank 1 the device of type 7 and rank 2 the one of type 4.
  // If a device were missing or out of order, the count or the types would not match.
  ASSERT_EQ(devices->count(), 3);
  for (; !devices->eof(); devices->next()) {
    EXPECT_EQ(devices->fieldAsInteger("t1"), devices->fieldAsInteger("t2"));
    EXPECT_EQ(devices->fieldAsInteger("x1"), devices->fieldAsInteger("x2"));
    EXPECT_EQ(devices->fieldAsInteger("d"), 0);
  }
  // The link between the copies of the devices the source link joined; the
  // source link to a device outside the configuration is not copied.
  auto links = gProjectDb->getTable(
      "SELECT f.type ft, c.type ct, l.attenuation att FROM links l JOIN devices f ON f.id = l.id_father "
      "JOIN devices c ON c.id = l.id_child WHERE l.id_cfg = ?",
      {copy});
  // Links hold device ids, so the copy has to translate them to the new devices. The joins turn
  // the ids back into types, which gives gateway to type 7 as in the source.
  ASSERT_EQ(links->count(), 1);
  EXPECT_EQ(links->fieldAsInteger("ft"), 0);
  EXPECT_EQ(links->fieldAsInteger("ct"), 7);
  EXPECT_EQ(links->fieldAsInteger("att"), 1234);
  // A parent id taken over untranslated would point at a device of the source configuration and be
  // counted here.
  EXPECT_EQ(count("SELECT COUNT(*) n FROM links l JOIN devices d ON d.id = l.id_father "
                  "WHERE l.id_cfg = ? AND d.id_cfg <> ?",
                  {copy, copy}),
            0);

  // The drawn design and the pictures are copied. The saved mesh and the diagnostic records
  // describe the source's own devices and start empty in the copy.
  const QMap<QString, qint64> rows = rowsOfConfiguration(copy);
  EXPECT_EQ(rows["configurations_pictures"], 2);
  EXPECT_EQ(rows["walls"], 1);
  EXPECT_EQ(rows["cfg_floors"], 1);
  EXPECT_EQ(rows["cfg_metrics"], 1);
  EXPECT_EQ(rows["cfg_nodes_saved"], 0);
  EXPECT_EQ(rows["cfg_gateway_saved"], 0);
  EXPECT_EQ(rows["diagnostic"], 0);
  EXPECT_EQ(LoadConfigurationPictures(copy).size(), 2);
  // The copied pictures keep their order, so the note of the older one comes first. The image
  // itself is not asked for here.
  auto firstPicture = ReadConfigurationPicture(LoadConfigurationPictures(copy)[0], false);
  EXPECT_EQ(firstPicture.notes, "photo");

  ui().answer(mrYes);
  // Duplicating "Copy (1) of Main" continues the numbering of Main, where 1 is the highest so far,
  // instead of nesting the prefix.
  ASSERT_TRUE(DuplicateConfiguration(area, copy));
  EXPECT_EQ(decodeDbText(gProjectDb->getTable("SELECT name FROM configurations WHERE id = ?",
                                              {int(lastId("configurations"))})
                             ->fieldAsBlob("name")),
            "Copy (2) of Main");
}

// --- channel checks ----------------------------------------------------------------

TEST_F(ProjectRecords, EnergyScanClassesOfTheSelectedArea) {
  AddArea("", "", "A", "");
  const int a = int(lastId("areas"));
  AddArea("", "", "B", "");
  const int b = int(lastId("areas"));
  // One entry for each of 18 channels, counted from 0 to 17.
  int rssi[18];
  int quality[18];
  for (int c = 0; c < 18; ++c) {
    rssi[c] = -1;
    quality[c] = 63;  // not scanned: class 0
  }
  // The class is the value divided by 64, without the remainder: 202 gives 3, 138 gives 2, 74
  // gives 1, and 63 gives 0. Channels of class 1 or 2 are reported with false, those of class 0 or
  // 3 with true.
  quality[4] = 3 * 64 + 10;  // GOOD
  quality[5] = 2 * 64 + 10;  // MARGINAL
  quality[6] = 1 * 64 + 10;  // POOR
  AddEnergyScan(b, "other area", rssi, quality);
  // At this point only area B has a scan, and channel 5 is marginal there. The true result shows
  // that scans of other areas are not looked at.
  EXPECT_TRUE(CountEnergyScanClasses(a, 5));
  AddEnergyScan(a, "hall", rssi, quality);
  // Channel 3 was not scanned, and a channel without a measurement raises no objection.
  EXPECT_TRUE(CountEnergyScanClasses(a, 3));
  EXPECT_TRUE(CountEnergyScanClasses(a, 4));
  EXPECT_FALSE(CountEnergyScanClasses(a, 5));
  EXPECT_FALSE(CountEnergyScanClasses(a, 6));
  // The channel number selects a column, so values outside 0 to 17 must be caught before a query
  // is built. They give true and no database error, as the empty message list below confirms.
  EXPECT_TRUE(CountEnergyScanClasses(a, 18));  // no such channel, no such column
  EXPECT_TRUE(CountEnergyScanClasses(a, -1));
  EXPECT_TRUE(ui().messages().isEmpty());
  // Without a selected area the answer is also true, but here the user gets the error box.
  EXPECT_TRUE(CountEnergyScanClasses(kNoId, 5));
  EXPECT_EQ(ui().texts(), QStringList{"Database error!\n\n"});
}

TEST_F(ProjectRecords, ChannelUseByLockedConfigurationsOfOtherAreas) {
  AddArea("", "", "A", "");
  const int a = int(lastId("areas"));
  AddArea("", "", "B", "");
  const int b = int(lastId("areas"));
  // True means that no locked configuration of another area uses the channel. The three
  // configurations separate the conditions: locked in the own area, unlocked in the other area,
  // and locked in the other area.
  AddConfiguration(a, 2, 3, 0, 0, 0, 0, "", "own, locked");
  AddConfiguration(b, 4, 5, 0, 0, 0, 0, "", "other, open");
  // The backup channels are packed into one number, so a search for 10 has to unpack the list;
  // comparing the column with 10 would miss it.
  AddConfiguration(b, 7, ParseChannelList("9;10;11"), 0, 0, 0, 0, "", "other, locked");
  // Configurations are created unlocked, so the lock is set directly in the table.
  exec("UPDATE configurations SET signed = 1 WHERE name IN (?, ?)",
       {dbText("own, locked"), dbText("other, locked")});
  EXPECT_TRUE(CountChannelUse(a, 2));   // only the own area
  EXPECT_TRUE(CountChannelUse(a, 4));   // only unlocked
  EXPECT_TRUE(CountChannelUse(a, 5));
  EXPECT_FALSE(CountChannelUse(a, 7));  // main channel
  EXPECT_FALSE(CountChannelUse(a, 10)); // inside a packed backup list
  EXPECT_TRUE(CountChannelUse(a, 12));
  // Seen from area B, the same locked configuration is its own, so channel 7 is free again.
  EXPECT_TRUE(CountChannelUse(b, 7));
}

// --- survey records and energy scans ----------------------------------------------

TEST_F(ProjectRecords, SurveyCopiesNameTheirRowInTheNotesAndKeepTheDate) {
  AddArea("", "", "A", "");
  const int area = int(lastId("areas"));
  // The two records differ in what matters below: this one is measured, with attenuation 6400, and
  // has positions and a note of two lines. The next has -1 for its measurements and positions, and
  // no note.
  AddLinkSurvey(area, "Door", "Stairs", 120, 3, "first line\r\nsecond", 1, 2, 3, 4, 7, 6400);
  AddLinkSurvey(area, "Lift", "Hall", -1, 0, "", -1, -1, -1, -1, 7, -1);
  const int first = int(lastId("rf_link_q_area")) - 1;
  // An old date makes it visible whether a copy keeps the date or gets a new one.
  exec("UPDATE rf_link_q_area SET _date = 86400 WHERE id = ?", {first});
  // The second argument is the row number to put into the note. It is plain text for the reader
  // and need not match the id.
  CopyLinkSurvey(first, 3);
  CopyLinkSurvey(first + 1, 2);
  const QList<QStringList> rows = linkSurveyGridRows(area);
  // Rows come in insert order: both originals, then the two copies, so row 2 belongs to row 0 and
  // row 3 to row 1.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[2][7], "[copy of survey link #3]\r\nfirst line\r\nsecond");
  EXPECT_EQ(rows[2][5], rows[0][5]);
  // Columns 1 to 4 and 8 to 13, which include the positions and the attenuation, are equal in the
  // copy.
  EXPECT_EQ(rows[2].mid(1, 4), rows[0].mid(1, 4));
  EXPECT_EQ(rows[2].mid(8, 6), rows[0].mid(8, 6));
  // The line break after the heading is written even when the original note is empty.
  EXPECT_EQ(rows[3][7], "[copy of survey link #2]\r\n");
  EXPECT_EQ(rows[3][14], "4");
  EXPECT_EQ(rows[0].size(), kLinkSurveyGridColumns);

  // An edit dates the record now and keeps its attenuation.
  EditLinkSurvey(first, "Door 2", "Stairs", 100, 2, "n", 5, 6, 7, 8, 9);
  const QStringList edited = linkSurveyGridRows(area)[0];
  EXPECT_EQ(edited[1], "Door 2");
  // No attenuation is passed to the edit, so the measured 6400 stays while the other values and
  // the date change.
  EXPECT_EQ(edited[13], "6400");
  EXPECT_EQ(edited[12], "9");
  EXPECT_NE(edited[5], rows[0][5]);

  DeleteUnmeasuredLinkSurveys(area);
  // Of the four rows, the record without a measurement and its copy are gone.
  EXPECT_EQ(linkSurveyGridRows(area).size(), 2);  // the measured record and its copy
  ui().answer(mrNo);
  // A No keeps the record and returns false. The next call then empties the whole area.
  EXPECT_FALSE(DeleteLinkSurvey(first));
  DeleteAreaLinkSurveys(area);
  EXPECT_TRUE(linkSurveyGridRows(area).isEmpty());
}

TEST_F(ProjectRecords, EnergyScansFillTheirGridColumnsChannelByChannel) {
  AddArea("", "", "A", "");
  const int area = int(lastId("areas"));
  int rssi[18];
  int quality[18];
  for (int c = 0; c < 18; ++c) {
    // Two neighbouring channels get values of their own, 103 and 195 for channel 3, 104 and 196
    // for channel 4. A shift by one column or a swap of the two arrays would show.
    rssi[c] = c == 3 || c == 4 ? 100 + c : -1;
    quality[c] = c == 3 || c == 4 ? 192 + c : 63;
  }
  AddEnergyScan(area, "Entrance", rssi, quality);
  QList<QStringList> rows = energyScanGridRows(area);
  ASSERT_EQ(rows.size(), 1);
  const QStringList row = rows[0];
  ASSERT_EQ(row.size(), kEnergyScanGridColumns);
  EXPECT_EQ(row[1], QString::number(area));
  EXPECT_EQ(row[2], "Entrance");
  EXPECT_EQ(row[4], "0");
  for (int c = 0; c < 18; ++c) {
    // Each channel takes two columns from column 5 on: channel 3 is in 11 and 12, the last
    // channel, 17, in 39 and 40.
    EXPECT_EQ(row[5 + 2 * c], QString::number(rssi[c])) << c;
    EXPECT_EQ(row[6 + 2 * c], QString::number(quality[c])) << c;
  }
  // Both -1 entries mean that the scan has not been placed on the picture yet. Column 43 is the
  // running row number.
  EXPECT_EQ(row[41], "-1");
  EXPECT_EQ(row[42], "-1");
  EXPECT_EQ(row[43], "1");
  EXPECT_EQ(row[44], "");

  // Placing it changes neither its date nor its measurements.
  EditEnergyScanLocation(row[0].toInt(), "Main entrance", 120, 80);
  rows = energyScanGridRows(area);
  EXPECT_EQ(rows[0][2], "Main entrance");
  EXPECT_EQ(rows[0][41], "120");
  EXPECT_EQ(rows[0][3], row[3]);
  // 36 columns from column 5 on are the 18 pairs of measurements.
  EXPECT_EQ(rows[0].mid(5, 36), row.mid(5, 36));

  ui().answer(mrYes);
  EXPECT_TRUE(DeleteEnergyScan(row[0].toInt()));
  EXPECT_EQ(ui().texts().constLast(), "Are you sure you want to delete the selected record ?");
  EXPECT_TRUE(energyScanGridRows(area).isEmpty());
}

// --- grids of the SITE tab ------------------------------------------------------------

TEST_F(ProjectRecords, ConfigurationRowsListTheNewestFirstNumberedFromTheBottom) {
  AddArea("", "", "A", "");
  const int area = int(lastId("areas"));
  // The third sync value is zero here, which matters for the displayed fields at the end of the
  // test.
  AddConfiguration(area, 1, 2, 0x40, 0x11, 0x22, 0, "", "oldest");
  AddConfiguration(area, 3, -201859, 0xA0, 0x11, 0x22, 0x33, "notes", "middle");
  AddConfiguration(area, 5, 6, 0, 0, 0, 0, "", "newest");
  // The middle configuration was added second of three, so its id is one below the highest.
  const int middle = int(lastId("configurations")) - 1;
  exec("INSERT INTO configurations_pictures (id_cfg) VALUES (?), (?)", {middle, middle});
  const QList<QStringList> rows = configurationGridRows(area);
  ASSERT_EQ(rows.size(), 3);
  QStringList names, numbers;
  // Name and number are collected over all rows, so that the order is compared as a whole.
  for (const QStringList& r : rows) {
    names << r[11];
    numbers << r[12];
    EXPECT_EQ(r.size(), kConfigurationGridColumns);
  }
  EXPECT_EQ(names, (QStringList{"newest", "middle", "oldest"}));
  // The numbers count from the oldest, so a configuration keeps its number when newer ones are
  // added above it.
  EXPECT_EQ(numbers, (QStringList{"3", "2", "1"}));
  const QStringList& m = rows[1];
  // Grid rows carry plain decimal text: 0xA0 is 160, and the three sync values 0x11, 0x22 and 0x33
  // are 17, 34 and 51.
  EXPECT_EQ(m.mid(0, 6), (QStringList{"3", "-201859", "160", "17", "34", "51"}));
  EXPECT_EQ(m[7], "notes");
  EXPECT_EQ(m[8], QString::number(middle));
  EXPECT_EQ(m[9], "0");
  // Column 9 is the lock. Column 10 only tells whether there are pictures: two of them still give
  // 1, and none gives 0.
  EXPECT_EQ(m[10], "1");
  EXPECT_EQ(rows[0][10], "0");

  // Turns a grid row into the text shown for it. The sync values come out in hexadecimal, so the
  // stored 17 reads 11 again.
  const ConfigurationFields f = configurationFields(m);
  EXPECT_TRUE(f.selected);
  EXPECT_EQ(f.backup, "-201859");
  EXPECT_EQ(f.superframe, "2");
  EXPECT_EQ(QStringList(f.sync, f.sync + 3), (QStringList{"11", "22", "33"}));
  const ConfigurationFields oldest = configurationFields(rows[2]);
  // This row has 17, 34 and 0. A single zero is enough to leave all three fields blank.
  EXPECT_EQ(QStringList(oldest.sync, oldest.sync + 3), (QStringList{"", "", ""}));
  // A row of empty cells, as in a grid without records, counts as no selection.
  EXPECT_FALSE(configurationFields(QStringList(14, QString())).selected);
}

TEST_F(ProjectRecords, AreaEditsKeepMarkedColumnsAndStillMarkTheProject) {
  AddArea("notes", "Ann", "Hall", "");
  const int area = int(lastId("areas"));
  gProjectModified = false;
  // Nothing changes in the row, but the call still goes through a write, so the project is marked
  // as modified.
  EditArea(area, kKeepText(), kKeepText(), kKeepText(), kKeepText());
  EXPECT_TRUE(gProjectModified);
  QList<QStringList> rows = areaGridRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].mid(0, 6), (QStringList{QString::number(area), "notes", "Ann", "Hall", "0", "1"}));
  // An empty text clears the notes, whereas the keep marker leaves the surveyors as they were. The
  // two must not be confused by callers.
  EditArea(area, "", kKeepText(), "Hall B", "");
  rows = areaGridRows();
  EXPECT_EQ(rows[0][1], "");
  EXPECT_EQ(rows[0][2], "Ann");
  EXPECT_EQ(rows[0][3], "Hall B");

  // A picture file that cannot be read undoes the text changes of the same edit.
  EXPECT_THROW(EditArea(area, "lost", kKeepText(), kKeepText(), projectPath("none.jpg")),
               EProjectFileError);
  // The notes are still empty rather than "lost": text and picture belong to one write, which is
  // not committed when reading the file throws.
  EXPECT_EQ(areaGridRows()[0][1], "");

  // Letters outside ASCII show whether the text is encoded and decoded the same way.
  SetSiteDetails("Site notes äß");
  EXPECT_EQ(ReadSiteInfo().notes, "Site notes äß");
}

// --- pictures --------------------------------------------------------------------------

class ProjectPicturesTest : public ProjectRecords {
 protected:
  // Writes a real JPEG file to hand to the project functions. The file is closed when f goes out
  // of scope, before the caller uses the path.
  QString writePicture(const QString& name, const QImage& image) {
    const QString path = projectPath(name);
    QFile f(path);
    // ASSERT_TRUE can be used only in functions that return nothing, so a failure is recorded here
    // without leaving the function.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Jpeg::encode(image, 85));
    return path;
  }
  static QImage plan(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is complete before
    // the image is returned.
    QPainter(&image).fillRect(0, 0, w / 3, h / 3, Qt::darkBlue);
    return image;
  }
};

TEST_F(ProjectPicturesTest, LargeAreaPicturesAreStoredAndReadBackIntact) {
  // 8000 by 6000 pixels at four bytes each are 192,000,000 bytes once decoded, far more than the
  // JPEG file itself takes.
  const QString path = writePicture("plan.jpg", plan(8000, 6000));
  AddArea("", "", "Factory", path);
  const int area = int(lastId("areas"));
  EXPECT_TRUE(QFileInfo::exists(path));  // the caller's file stays
  // The file's bytes go into the table unchanged. Encoding the picture again would lose quality
  // and fail this comparison.
  EXPECT_EQ(gProjectDb->getTable("SELECT picture FROM areas WHERE id = ?", {area})->fieldAsBlob("picture"),
            contentOf(path));
  const PictureLoad load = ReadAreaPicture(area);
  // State 1 means that the picture was read; 0 stands for no picture and -1 for bytes that cannot
  // be decoded.
  EXPECT_EQ(load.state, 1);
  EXPECT_EQ(load.image.size(), QSize(8000, 6000));
  EXPECT_EQ(areaGridRows()[0][4], "1");
}

TEST_F(ProjectPicturesTest, PictureMarkersAndTemporaryFiles) {
  AddArea("", "", "A", writePicture("a.jpg", plan(40, 30)));
  const int a = int(lastId("areas"));
  AddArea("", "", "B", "");
  const int b = int(lastId("areas"));
  // Both areas get a survey with positions, so that clearing one area's picture can be seen to
  // leave the other's positions alone.
  AddLinkSurvey(a, "x", "y", 1, 1, "", 1, 2, 3, 4, 1, -1);
  AddLinkSurvey(b, "x", "y", 1, 1, "", 5, 6, 7, 8, 1, -1);

  // Storing over a picture keeps the survey positions; removing it clears them.
  const QString named = writePicture("plan.__qmx2temp.jpg", plan(20, 10));
  EditArea(a, kKeepText(), kKeepText(), kKeepText(), named);
  EXPECT_TRUE(QFileInfo::exists(named));  // its name alone does not make it ours
  EXPECT_EQ(linkSurveyGridRows(a)[0].mid(8, 4), (QStringList{"1", "2", "3", "4"}));
  const QString temporary = writePicture("scaled.jpg", plan(20, 10));
  // The last argument hands the file over: it is deleted once stored. Without it the file stays,
  // whatever its name looks like.
  EditArea(a, kKeepText(), kKeepText(), kKeepText(), temporary, true);
  EXPECT_FALSE(QFileInfo::exists(temporary));
  EXPECT_EQ(ReadAreaPicture(a).image.size(), QSize(20, 10));

  EditArea(a, kKeepText(), kKeepText(), kKeepText(), kClearPicture());
  EXPECT_EQ(ReadAreaPicture(a).state, 0);
  // The positions are points on the picture and mean nothing without one, so they go back to -1,
  // the value for not placed. Only surveys of the same area are touched.
  EXPECT_EQ(linkSurveyGridRows(a)[0].mid(8, 4), (QStringList{"-1", "-1", "-1", "-1"}));
  EXPECT_EQ(linkSurveyGridRows(b)[0].mid(8, 4), (QStringList{"5", "6", "7", "8"}));

  // Bytes that are no JPEG picture show as unreadable.
  exec("UPDATE areas SET picture = ? WHERE id = ?", {SqlValue::blob("not a picture"), b});
  EXPECT_EQ(ReadAreaPicture(b).state, -1);
}

TEST_F(ProjectPicturesTest, ConfigurationPicturesListInInsertOrderAndStampTheirDates) {
  AddArea("", "", "A", "");
  const int area = int(lastId("areas"));
  AddConfiguration(area, 1, 2, 0, 0, 0, 0, "", "one");
  AddConfiguration(area, 1, 2, 0, 0, 0, 0, "", "two");
  // The first of the two configurations, whose id is one below the highest.
  const int cfg = int(lastId("configurations")) - 1;
  const int other = cfg + 1;
  EXPECT_TRUE(LoadConfigurationPictures(cfg).isEmpty());
  AddConfigurationPicture(cfg, "first", writePicture("1.jpg", plan(30, 20)));
  // A picture of the other configuration is put in between, so that a list made without regard to
  // the owner would show three entries.
  AddConfigurationPicture(other, "elsewhere", writePicture("2.jpg", plan(30, 20)));
  AddConfigurationPicture(cfg, "second", writePicture("3.jpg", plan(60, 20)));
  const QList<int> ids = LoadConfigurationPictures(cfg);
  ASSERT_EQ(ids.size(), 2);
  EXPECT_LT(ids[0], ids[1]);
  // The second argument asks for the image as well. With false, only the other fields are needed
  // and no picture is decoded.
  ConfigurationPicture p = ReadConfigurationPicture(ids[1], true);
  EXPECT_EQ(p.notes, "second");
  EXPECT_TRUE(p.hasPicture);
  EXPECT_EQ(p.picture.image.size(), QSize(60, 20));

  // Both dates are set to zero, so that any new stamp stands out.
  exec("UPDATE configurations_pictures SET _date = 0 WHERE id = ?", {ids[0]});
  exec("UPDATE configurations SET _date = 0");
  EditConfigurationPicture(ids[0], "changed");
  p = ReadConfigurationPicture(ids[0], false);
  EXPECT_EQ(p.notes, "changed");
  EXPECT_NE(p.dateText, dbDateText(0));
  // Changing a picture's note also dates the configuration it belongs to, and no other one.
  EXPECT_NE(count("SELECT _date n FROM configurations WHERE id = ?", {cfg}), 0);
  EXPECT_EQ(count("SELECT _date n FROM configurations WHERE id = ?", {other}), 0);

  // A row whose picture is NULL reads its notes and reports no picture.
  exec("UPDATE configurations_pictures SET picture = NULL WHERE id = ?", {ids[0]});
  p = ReadConfigurationPicture(ids[0], true);
  // A NULL picture is a valid state: the note is still read, and the missing image is reported by
  // the flag instead of an error.
  EXPECT_FALSE(p.hasPicture);
  EXPECT_EQ(p.notes, "changed");

  ui().answer(mrYes);
  // With -1 in place of a picture id, all pictures of the given configuration are deleted after
  // one question.
  EXPECT_TRUE(DeleteConfigurationPictures(-1, cfg));
  EXPECT_EQ(ui().texts().constLast(), "Are you sure you want to delete all the images ?");
  EXPECT_TRUE(LoadConfigurationPictures(cfg).isEmpty());
  EXPECT_EQ(LoadConfigurationPictures(other).size(), 1);
}

TEST_F(ProjectPicturesTest, DiagnosticRecordsGetTheNextIdAndTheirPictureMarkers) {
  // The ids leave a gap between 3 and 9. The next id is the highest plus one, so 10, and the gap
  // is not filled.
  exec("INSERT INTO diagnostic (id, id_cfg) VALUES (3, 1), (9, 1)");
  gProjectModified = false;
  const int id = AddDiagnostic(1, "", "");
  EXPECT_EQ(id, 10);
  EXPECT_TRUE(gProjectModified);
  auto d = gProjectDb->getTable("SELECT * FROM diagnostic WHERE id = 10");
  EXPECT_EQ(d->fieldAsInteger("type"), 0);
  EXPECT_TRUE(d->fieldIsNull("picture"));
  EXPECT_LE(std::abs(d->fieldAsInteger("_date") - dbNow()), 2);

  gProjectModified = false;
  // The keep marker and an empty path both mean that there is nothing to do, so no write starts
  // and the flag stays clear.
  SetDiagnosticPicture(id, kKeepText());
  SetDiagnosticPicture(id, "");
  EXPECT_FALSE(gProjectModified);
  SetDiagnosticPicture(id, kClearPicture());  // NULL over NULL still writes
  EXPECT_TRUE(gProjectModified);
  EXPECT_EQ(ReadDiagnosticPicture(id).state, 0);

  SetDiagnosticPicture(id, writePicture("map.jpg", plan(50, 40)));
  EXPECT_EQ(ReadDiagnosticPicture(id).state, 1);
  // An empty file can be stored, but it reads back as no picture (0) and not as an unreadable one
  // (-1).
  QFile empty(projectPath("empty.jpg"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  SetDiagnosticPicture(id, empty.fileName());
  EXPECT_EQ(ReadDiagnosticPicture(id).state, 0);
  // A record that does not exist is an error, unlike a record without a picture.
  EXPECT_THROW(ReadDiagnosticPicture(77), ESQLiteException);

  // Without a project nothing is written and the user is told.
  ui().answer(mrNo);
  // The picture changes have left the project modified, so closing asks, and the No prepared above
  // answers it.
  ASSERT_TRUE(CloseProject());
  ui().clear();
  // The return value -1 stands for no record. The one message shows that the call stops before it
  // tries to use a database.
  EXPECT_EQ(AddDiagnostic(1, "", ""), -1);
  EXPECT_EQ(ui().texts(), QStringList{"No project database open!"});
}

}  // namespace
