// The configurations of an area: a new one comes with its area link and its
// gateway device, an edit keeps what the markers say, a delete removes every
// row of the configuration, and every write of a configuration's data stamps
// its date.
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProject.h"

namespace {

// Every table that holds a row of configuration ?1, in the order the delete
// removes them (the registers before the diagnostic records they hang on).
const char* const kConfigurationDeletes[] = {
    "DELETE FROM cfg_nodes_saved WHERE id_cfg = ?1",
    "DELETE FROM cfg_gateway_saved WHERE id_cfg = ?1",
    "DELETE FROM configurations WHERE id = ?1",
    "DELETE FROM configurations_pictures WHERE id_cfg = ?1",
    "DELETE FROM devices WHERE id_cfg = ?1",
    "DELETE FROM diagnostic_device_reg WHERE id_diag IN (SELECT id FROM diagnostic WHERE id_cfg = ?1)",
    "DELETE FROM diagnostic WHERE id_cfg = ?1",
    "DELETE FROM links WHERE id_cfg = ?1",
    "DELETE FROM walls WHERE id_cfg = ?1",
    "DELETE FROM cfg_metrics WHERE id_cfg = ?1",
    "DELETE FROM cfg_floors WHERE id_cfg = ?1",
    "DELETE FROM area_cfg WHERE id_cfg = ?1",
};

// The gateway every new configuration starts with: type 0 at (100, 100),
// loop address 1, default power index 32.
constexpr int kGatewayType = 0;
constexpr int kGatewayX = 100;
constexpr int kGatewayY = 100;
constexpr int kGatewayLoopAddress = 1;
constexpr int kNewDevicePower = 32;

}  // namespace

// Opens no transaction of its own, so callers place it between creating their ProjectWrite and its
// commit, which keeps the stamp and the change together. An id that matches no row changes nothing
// and still returns true.
bool TouchSelectedConfiguration(int cfgId) {
  if (cfgId == kNoId) return false;
  openProjectDb().execSql("UPDATE configurations SET _date = ? WHERE id = ?", {dbNow(), cfgId});
  return true;
}

// Writes three rows in one transaction: the configuration, its link to the area and its gateway
// device. The configuration comes first because the other two need its id, and a failure on the
// way leaves none of them behind.
void AddConfiguration(int areaId, int channel, int backup, int power, int sync1,
                                  int sync2, int sync3, const QString& notes,
                                  const QString& name) {
  if (!CheckProjectOpen()) return;
  ProjectWrite w;
  w.exec("INSERT INTO configurations (channel, bk_channel, dfl_power, sync1, sync2, sync3, _date, "
         "details, name, signed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
         {channel, backup, power, sync1, sync2, sync3, dbNow(), dbText(notes), dbText(name)});
  // Asked inside the open transaction, so it sees the row just inserted, and SQLite lets no other
  // connection write in between; the highest id is therefore the new one.
  const auto id = w.query("SELECT MAX(id) _id FROM configurations");
  if (id->count() == 0 || id->fieldIsNull(QStringLiteral("_id"))) {
    ShowDbError(QString());
    return;  // rolled back
  }
  const int cfgId = dbFieldInt(*id, QStringLiteral("_id"));
  w.exec("INSERT INTO area_cfg (id_area, id_cfg) VALUES (?, ?)", {areaId, cfgId});
  // The two text columns get the encoded empty text rather than NULL, in the same form as any
  // other stored text.
  w.exec("INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
         "position, power, location) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)",
         {cfgId, kGatewayType, kGatewayX, kGatewayY, dbText(QString()), kGatewayLoopAddress,
          kNewDevicePower, dbText(QString())});
  w.commit();
}

// Builds the UPDATE from the columns that change. With channel 5 and the markers for everything
// else, the statement sets "channel = ?, _date = ?" and the parameters are 5, the current time and
// cfgId.
void EditConfiguration(int cfgId, int channel, int backup, int power, int sync1,
                                   int sync2, int sync3, const QString& notes,
                                   const QString& name) {
  if (!CheckProjectOpen() || cfgId == kNoId) return;
  QByteArray sets;
  SqlParams params;
  const QPair<const char*, int> numbers[] = {{"channel", channel}, {"bk_channel", backup},
                                            {"dfl_power", power}, {"sync1", sync1},
                                            {"sync2", sync2},     {"sync3", sync3}};
  // Each column adds its placeholder and its parameter in the same step; the two must stay in the
  // same order, since the placeholders are filled by position.
  for (const auto& n : numbers) {
    if (n.second == kKeepNumber) continue;
    sets += QByteArray(n.first) + " = ?, ";
    params.push_back(n.second);
  }
  const QPair<const char*, const QString*> texts[] = {{"details", &notes}, {"name", &name}};
  for (const auto& t : texts) {
    // The marker is compared with the plain text, before encoding. An empty text is not the
    // marker, so it overwrites the column with an empty value.
    if (*t.second == kKeepText()) continue;
    sets += QByteArray(t.first) + " = ?, ";
    params.push_back(dbText(*t.second));
  }
  // Always the last column: it closes the list after the trailing comma of the others and keeps
  // the statement valid when every other column is kept.
  sets += "_date = ?";
  params.push_back(dbNow());
  // The id goes last because the placeholder of the WHERE clause follows all those of the SET
  // list.
  params.push_back(cfgId);
  ProjectWrite w;
  w.exec("UPDATE configurations SET " + sets + " WHERE id = ?", params);
  TouchSelectedConfiguration(cfgId);
  w.commit();
}

// Returns true only after the commit; false means no open project, no selected configuration or a
// declined question, and nothing was deleted.
bool DeleteConfiguration(int cfgId) {
  if (!CheckProjectOpen() || cfgId == kNoId) return false;
  if (AskYesNo(QStringLiteral("Are you sure  you want to delete the selected configuration ?")) != mrYes)
    return false;
  ProjectWrite w;
  // All tables are cleared in one transaction, so a failing statement leaves the configuration
  // complete. A new table with rows per configuration needs its own entry in
  // kConfigurationDeletes, or its rows stay behind.
  for (const char* sql : kConfigurationDeletes) w.exec(sql, {cfgId});
  w.commit();
  return true;
}

// Gives one entry per type that occurs, in ascending order; types without devices are absent, not
// listed with 0. Devices of types 0, 2 and 2 give {0, 1} and {2, 2}.
QList<DeviceTypeCount> CountDevicesByType(int cfgId) {
  QList<DeviceTypeCount> counts;
  if (!CheckProjectOpen()) return counts;
  ProjectQuery q("SELECT d.type AS type, count(*) AS cnt FROM devices d WHERE d.id_cfg = ? "
                 "GROUP BY d.type ORDER BY d.type",
                 {cfgId});
  for (; !q.eof(); q.next()) {
    if (FieldIsNull(QStringLiteral("type"))) break;
    counts.append({FieldInt(QStringLiteral("type")), FieldInt(QStringLiteral("cnt"))});
  }
  return counts;
}
