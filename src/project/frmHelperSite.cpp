// The site row and the areas of the open project: the site notes, the area
// writers with their floor-plan pictures, the delete of an area with every
// row of its configurations, and the two channel checks the configuration
// editor runs against the selected area.
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectPictures.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperChannelLists.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperSite.h"

namespace {

// The rows of the configurations of area ?1: every table that holds them, in
// the order the delete removes them (area_cfg, through which they are found,
// goes last; the registers go before their diagnostic records).
const char* const kAreaDeletes[] = {
    "DELETE FROM areas WHERE id = ?1",
    "DELETE FROM rf_energy_scan WHERE id_area = ?1",
    "DELETE FROM cfg_nodes_saved WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM cfg_gateway_saved WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM configurations WHERE id IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM configurations_pictures WHERE id_cfg IN "
    "(SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM rf_link_q_area WHERE id_area = ?1",
    "DELETE FROM devices WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM diagnostic_device_reg WHERE id_diag IN (SELECT id FROM diagnostic WHERE id_cfg IN "
    "(SELECT id_cfg FROM area_cfg WHERE id_area = ?1))",
    "DELETE FROM diagnostic WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM links WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM walls WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM cfg_metrics WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM cfg_floors WHERE id_cfg IN (SELECT id_cfg FROM area_cfg WHERE id_area = ?1)",
    "DELETE FROM area_cfg WHERE id_area = ?1",
};

}  // namespace

SiteInfo ReadSiteInfo() {
  SiteInfo info;
  if (!IsProjectOpen()) return info;
  ProjectQuery q("SELECT * FROM site_information");
  if (q.count() > 0) {
    info.created = FieldDateText(QStringLiteral("_date"));
    info.modified = FieldDateText(QStringLiteral("modified"));
    info.notes = FieldBase64Text(QStringLiteral("details"));
  }
  return info;
}

void SetSiteDetails(const QString& notes) {
  ProjectWrite w;
  w.exec("UPDATE site_information SET details = ?", {dbText(notes)});
  w.commit();
}

void SetAreaPicture(int areaId, const QString& picture, bool temporaryPicture) {
  TSQLiteDatabase& db = openProjectDb();
  switch (pictureActionOf(picture)) {
    case PictureAction::Keep:
      return;
    case PictureAction::Clear:
      db.execSql("UPDATE areas SET picture = NULL WHERE id = ?", {areaId});
      // No survey record keeps a position on a plan that is gone.
      db.execSql("UPDATE rf_link_q_area SET x_ping = -1, y_ping = -1, x_pong = -1, y_pong = -1 "
                 "WHERE id_area = ?",
                 {areaId});
      return;
    case PictureAction::Store:
      storePictureFile(db, "UPDATE areas SET picture = ? WHERE id = " + QByteArray::number(areaId),
                       picture);
      if (temporaryPicture) removeTemporaryPicture(picture);
      return;
  }
}

void EditArea(int areaId, const QString& notes, const QString& surveyors,
                          const QString& name, const QString& picture, bool temporaryPicture) {
  if (!CheckProjectOpen() || areaId == kNoId) return;
  ProjectWrite w;
  const QPair<const char*, const QString*> texts[] = {
      {"UPDATE areas SET details = ? WHERE id = ?", &notes},
      {"UPDATE areas SET surveyors = ? WHERE id = ?", &surveyors},
      {"UPDATE areas SET name = ? WHERE id = ?", &name}};
  for (const auto& t : texts)
    if (*t.second != kKeepText()) w.exec(t.first, {dbText(*t.second), areaId});
  SetAreaPicture(areaId, picture, temporaryPicture);
  w.commit();
}

void AddArea(const QString& notes, const QString& surveyors, const QString& name,
                         const QString& picture, bool temporaryPicture) {
  if (!CheckProjectOpen()) return;
  {
    ProjectWrite w;
    w.exec("INSERT INTO areas (details, surveyors, name) VALUES (?, ?, ?)",
           {dbText(notes), dbText(surveyors), dbText(name)});
    w.commit();
  }
  int areaId = kNoId;
  {
    ProjectQuery q("SELECT MAX(id) _id FROM areas");
    if (q.count() > 0 && !FieldIsNull(QStringLiteral("_id"))) areaId = FieldInt(QStringLiteral("_id"));
  }
  if (areaId == kNoId) {
    ShowDbError(QString());
    return;
  }
  if (picture.isEmpty()) return;
  ProjectWrite w;
  SetAreaPicture(areaId, picture, temporaryPicture);
  w.commit();
}

bool DeleteArea(int areaId) {
  if (!CheckProjectOpen() || areaId == kNoId) return false;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete the selected area ?")) != mrYes)
    return false;
  ProjectWrite w;
  for (const char* sql : kAreaDeletes) w.exec(sql, {areaId});
  w.commit();
  return true;
}

PictureLoad ReadAreaPicture(int areaId) {
  if (!CheckProjectOpen()) return PictureLoad();
  return readPicture("SELECT picture FROM areas WHERE id = ?", areaId);
}

bool CountEnergyScanClasses(int areaId, int channel) {
  if (areaId == kNoId) {
    ShowDbError(QString());
    return true;
  }
  // The channel names a column: only the 18 radio channels do.
  if (channel < 0 || channel > 17) return true;
  const QByteArray column = "quality" + QByteArray::number(channel);
  ProjectQuery q("SELECT COUNT(*) AS n FROM rf_energy_scan WHERE id_area = ? AND ((" + column +
                     " & 192) >> 6) IN (1,2)",
                 {areaId});
  if (q.count() == 0) {
    ShowDbError(QString());
    return true;
  }
  return FieldInt(QStringLiteral("n")) == 0;
}

bool CountChannelUse(int areaId, int channel) {
  if (areaId == kNoId) {
    ShowDbError(QString());
    return true;
  }
  // A locked configuration of another area uses the channel as its main
  // channel or as one of its backup channels, also inside a packed list.
  ProjectQuery q(
      "SELECT a.channel AS channel, a.bk_channel AS bk_channel FROM configurations a "
      "JOIN area_cfg c ON c.id_cfg = a.id WHERE a.signed = 1 AND c.id_area <> ?",
      {areaId});
  for (; !q.eof(); q.next()) {
    const int backup = FieldInt(QStringLiteral("bk_channel"));
    if (FieldInt(QStringLiteral("channel")) == channel || ChannelListHas(channel, backup))
      return false;
  }
  return true;
}
