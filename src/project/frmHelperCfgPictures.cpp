// The pictures a configuration collects (photos, map screenshots), each with
// its date and notes. Every write stamps the configuration's date in the same
// transaction.
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectPictures.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperCfgPictures.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProject.h"

namespace {

// The configuration a picture belongs to is the one whose date a write of
// the picture stamps.
void touchConfigurationOfPicture(ProjectWrite& w, int pictureId) {
  // The owner is looked up through the picture's row, so this must run while that row still
  // exists; for an unknown picture the subquery gives NULL and no configuration is stamped.
  w.exec("UPDATE configurations SET _date = ? WHERE id = "
         "(SELECT id_cfg FROM configurations_pictures WHERE id = ?)",
         {dbNow(), pictureId});
}

}  // namespace

// Returns the ids in ascending order; the list is empty when no project is open or the
// configuration has no pictures.
QList<int> LoadConfigurationPictures(int cfgId) {
  QList<int> ids;
  if (!CheckProjectOpen()) return ids;
  ProjectQuery q("SELECT id FROM configurations_pictures WHERE id_cfg = ? ORDER BY id", {cfgId});
  for (; !q.eof(); q.next()) {
    if (FieldIsNull(QStringLiteral("id"))) break;
    ids.append(FieldInt(QStringLiteral("id")));
  }
  return ids;
}

// Reads in two steps so that a caller who needs only the date and notes never loads the picture
// bytes. An unknown id is no error: the result keeps its defaults.
ConfigurationPicture ReadConfigurationPicture(int pictureId, bool withPicture) {
  ConfigurationPicture result;
  if (!CheckProjectOpen()) return result;
  {
    // The block ends this query before the picture query opens, because the Field readers work on
    // one shared current result.
    ProjectQuery q("SELECT id, _date, notes FROM configurations_pictures WHERE id = ?", {pictureId});
    if (q.count() > 0) {
      if (FieldIsNull(QStringLiteral("id"))) {
        ShowDbError(QString());
        return result;
      }
      result.dateText = FieldDateText(QStringLiteral("_date"));
      result.notes = FieldBase64Text(QStringLiteral("notes"));
    }
  }
  // On this path hasPicture stays false even if the table holds a picture, so it means something
  // only when the picture was asked for.
  if (!withPicture) return result;
  ProjectQuery q("SELECT picture FROM configurations_pictures WHERE id = ?", {pictureId});
  if (q.count() == 0 || FieldIsNull(QStringLiteral("picture"))) return result;
  // Set before decoding: bytes that are present but unreadable still count as a picture, and
  // picture.state tells the difference.
  result.hasPicture = true;
  result.picture = decodePicture(q.table().fieldAsBlob(QStringLiteral("picture")));
  return result;
}

void SetConfigurationPicture(int pictureId, const QString& path) {
  // The statement's one placeholder is for the picture, so the id is written into the SQL as a
  // number.
  storePictureFile(openProjectDb(),
                   "UPDATE configurations_pictures SET picture = ? WHERE id = " +
                       QByteArray::number(pictureId),
                   path);
}

// Works in two transactions: the first creates the row with its notes, the second stores the
// picture file into it. If the second fails, the row from the first remains.
void AddConfigurationPicture(int cfgId, const QString& notes, const QString& path) {
  if (!CheckProjectOpen()) return;
  int pictureId = kNoId;
  {
    ProjectWrite w;
    w.exec("INSERT INTO configurations_pictures (id_cfg, _date, notes) VALUES (?, ?, ?)",
           {cfgId, dbNow(), dbText(notes)});
    TouchSelectedConfiguration(cfgId);
    w.commit();
  }
  {
    // The new row is found as the one with the highest id, so this must follow the insert
    // directly, before another picture is added.
    ProjectQuery q("SELECT MAX(id) _id FROM configurations_pictures");
    if (q.count() > 0 && !FieldIsNull(QStringLiteral("_id"))) pictureId = FieldInt(QStringLiteral("_id"));
  }
  if (pictureId == kNoId) {
    ShowDbError(QString());
    return;
  }
  ProjectWrite w;
  SetConfigurationPicture(pictureId, path);
  TouchSelectedConfiguration(cfgId);
  w.commit();
}

void EditConfigurationPicture(int pictureId, const QString& notes) {
  if (!CheckProjectOpen()) return;
  ProjectWrite w;
  w.exec("UPDATE configurations_pictures SET notes = ?, _date = ? WHERE id = ?",
         {dbText(notes), dbNow(), pictureId});
  // Only the picture's id is known here, so the configuration to stamp is found through the row;
  // both updates commit together or not at all.
  touchConfigurationOfPicture(w, pictureId);
  w.commit();
}

// With pictureId -1, cfgId selects the rows to delete; otherwise it only names the configuration
// to stamp. Returns false when the user declines, with nothing changed.
bool DeleteConfigurationPictures(int pictureId, int cfgId) {
  const QString question = pictureId == -1
                               ? QStringLiteral("Are you sure you want to delete all the images ?")
                               : QStringLiteral("Are you sure you want to delete the selected image ?");
  if (AskYesNo(question) != mrYes) return false;
  ProjectWrite w;
  if (pictureId == -1)
    w.exec("DELETE FROM configurations_pictures WHERE id_cfg = ?", {cfgId});
  else
    w.exec("DELETE FROM configurations_pictures WHERE id = ?", {pictureId});
  // Stamped by cfgId, because a deleted picture row can no longer lead to its configuration.
  TouchSelectedConfiguration(cfgId);
  w.commit();
  return true;
}
