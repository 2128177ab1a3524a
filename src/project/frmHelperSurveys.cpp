// The area survey's records: link-quality records between two locations of
// an area's plan, and RF energy scans of all 18 channels at one location.
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "platform/TextFile.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperSurveys.h"

namespace {

// Must equal the 18 of AddEnergyScan's array parameters, because its loop reads both arrays up to
// this bound and builds the column names rssi0 to rssi17 and quality0 to quality17 from it.
constexpr int kChannels = 18;

// One statement in its own write, when a project is open and a record is named.
void writeOne(int id, const QByteArray& sql, const SqlParams& params) {
  // An empty id ends the call without a word to the caller, so the functions built on this cannot
  // tell a skipped write from a done one.
  if (!CheckProjectOpen() || id == kNoId) return;
  ProjectWrite w;
  w.exec(sql, params);
  w.commit();
}

}  // namespace

void AddLinkSurvey(int areaId, const QString& from, const QString& to, int rssi,
                               int quality, const QString& notes, int xPing, int yPing,
                               int xPong, int yPong, int channel, int attenuation) {
  // The new record has no id yet, so the area's id is the one guarded: a survey without an area is
  // not stored.
  writeOne(areaId,
           "INSERT INTO rf_link_q_area (id_area, location_ping, location_pong, rssi, quality, "
           "_date, notes, x_ping, y_ping, x_pong, y_pong, channel, attenuation) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {areaId, dbText(from), dbText(to), rssi, quality, dbNow(), dbText(notes), xPing, yPing,
            xPong, yPong, channel, attenuation});
}

void EditLinkSurvey(int recordId, const QString& from, const QString& to, int rssi,
                                int quality, const QString& notes, int xPing, int yPing,
                                int xPong, int yPong, int channel) {
  // The values follow the placeholders, with _date after y_pong and not in the place it has in
  // AddLinkSurvey. Attenuation is not set here, so the record keeps its stored one, while the date
  // becomes the time of the edit.
  writeOne(recordId,
           "UPDATE rf_link_q_area SET location_ping = ?, location_pong = ?, rssi = ?, quality = ?, "
           "notes = ?, x_ping = ?, y_ping = ?, x_pong = ?, y_pong = ?, _date = ?, channel = ? "
           "WHERE id = ?",
           {dbText(from), dbText(to), rssi, quality, dbText(notes), xPing, yPing, xPong, yPong,
            dbNow(), channel, recordId});
}

void CopyLinkSurvey(int recordId, int gridRow) {
  // The prefix's Base64 goes in front of the stored notes: the reader decodes
  // the joined texts as one.
  const QString prefix = QStringLiteral("[") + Translate(QStringLiteral("copy of survey link")) +
                         QStringLiteral(" #") + QString::number(gridRow) + QStringLiteral("]") + kCrLf;
  // The row is copied inside the database, so an id that matches nothing inserts nothing. IFNULL
  // is needed because joining a text to NULL gives NULL in SQLite, which would lose the prefix.
  // The copy keeps the original's _date.
  writeOne(recordId,
           "INSERT INTO rf_link_q_area (id_area, location_ping, location_pong, rssi, quality, "
           "_date, notes, x_ping, y_ping, x_pong, y_pong, channel, attenuation) "
           "SELECT id_area, location_ping, location_pong, rssi, quality, _date, "
           "? || IFNULL(notes, ''), x_ping, y_ping, x_pong, y_pong, channel, attenuation "
           "FROM rf_link_q_area WHERE id = ?",
           {dbText(prefix), recordId});
}

bool DeleteLinkSurvey(int recordId) {
  // Checked before the question, so that nobody is asked to confirm a deletion that cannot happen;
  // writeOne checks again for the callers that do not ask.
  if (!CheckProjectOpen() || recordId == kNoId) return false;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete the selected record ?")) != mrYes)
    return false;
  DeleteLinkSurveyById(recordId);
  // True means confirmed and carried out without an exception, even if no row had this id.
  return true;
}

void DeleteLinkSurveyById(int recordId) {
  writeOne(recordId, "DELETE FROM rf_link_q_area WHERE id = ?", {recordId});
}

void DeleteAreaLinkSurveys(int areaId) {
  writeOne(areaId, "DELETE FROM rf_link_q_area WHERE id_area = ?", {areaId});
}

void DeleteUnmeasuredLinkSurveys(int areaId) {
  // Takes quality 0 and negative values such as -1. A NULL quality does not satisfy the
  // comparison, so such a record stays.
  writeOne(areaId, "DELETE FROM rf_link_q_area WHERE id_area = ? AND quality < 1", {areaId});
}

void AddEnergyScan(int areaId, const QString& location, const int rssi[18],
                               const int quality[18]) {
  // Columns, values and parameters grow side by side and must stay in step. The type is a fixed 0
  // in the text and has no parameter.
  QByteArray columns = "id_area, location, _date, type";
  QByteArray values = "?, ?, ?, 0";
  SqlParams params{areaId, dbText(location), dbNow()};
  // Each pass adds two columns, two placeholders and two parameters, rssi before quality. After 18
  // passes there are 3 + 36 = 39 parameters for 39 placeholders. Only generated column names enter
  // the SQL text; the readings are bound.
  for (int c = 0; c < kChannels; ++c) {
    columns += ", rssi" + QByteArray::number(c) + ", quality" + QByteArray::number(c);
    values += ", ?, ?";
    params.push_back(rssi[c]);
    params.push_back(quality[c]);
  }
  // A new scan gets x and y of -1, which the report takes as not placed on the plan;
  // EditEnergyScanLocation can give it a position later.
  writeOne(areaId,
           "INSERT INTO rf_energy_scan (" + columns + ", x, y) VALUES (" + values + ", -1, -1)",
           params);
}

void EditEnergyScanLocation(int scanId, const QString& location, int x, int y) {
  // The readings and the scan's date are left as they were measured.
  writeOne(scanId, "UPDATE rf_energy_scan SET location = ?, x = ?, y = ? WHERE id = ?",
           {dbText(location), x, y, scanId});
}

bool DeleteEnergyScan(int scanId) {
  if (!CheckProjectOpen() || scanId == kNoId) return false;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete the selected record ?")) != mrYes)
    return false;
  writeOne(scanId, "DELETE FROM rf_energy_scan WHERE id = ?", {scanId});
  return true;
}
