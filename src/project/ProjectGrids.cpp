#include "project/ProjectGrids.h"

#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectValues.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"

namespace {

QString number(const TSQLiteTable& t, const QString& column) {
  return QString::number(dbFieldInt(t, column));
}

QString numberAt(const TSQLiteTable& t, const char* column) {
  return number(t, QLatin1String(column));
}

QString textAt(const TSQLiteTable& t, const char* column) {
  return dbFieldText(t, QLatin1String(column));
}

QString dateAt(const TSQLiteTable& t, const char* column) {
  return dbFieldDateText(t, QLatin1String(column));
}

// The rows of a query until its end or a row without id.
template <class Fill>
QList<QStringList> collect(const QByteArray& sql, const SqlParams& params, int columns, Fill fill) {
  QList<QStringList> rows;
  ProjectQuery q(sql, params);
  for (; !q.eof(); q.next()) {
    if (q.table().fieldIsNull(QStringLiteral("id"))) break;
    QStringList row;
    row.reserve(columns);
    fill(q.table(), row, rows.size() + 1);
    while (row.size() < columns) row.append(QString());
    rows.append(row);
  }
  return rows;
}

}  // namespace

QList<QStringList> areaGridRows() {
  return collect("SELECT *,rowid _rowid FROM areas ORDER BY id", {}, kAreaGridColumns,
                 [](const TSQLiteTable& t, QStringList& row, int n) {
                   row << numberAt(t, "id") << textAt(t, "details") << textAt(t, "surveyors")
                       << textAt(t, "name") << dbFieldFlagText(t, QStringLiteral("picture"))
                       << QString::number(n);
                 });
}

QList<QStringList> configurationGridRows(int areaId) {
  QList<QStringList> rows = collect(
      "SELECT a.*, (CASE WHEN SUM(b.id) IS NULL THEN 0 ELSE 1 END) as npic "
      "FROM configurations a JOIN area_cfg c ON ( a.id = c.id_cfg AND c.id_area = ? ) "
      "LEFT OUTER JOIN configurations_pictures b ON ( b.id_cfg = a.id ) "
      "GROUP BY a.id ORDER BY a.id DESC",
      {areaId}, kConfigurationGridColumns, [](const TSQLiteTable& t, QStringList& row, int) {
        row << numberAt(t, "channel") << numberAt(t, "bk_channel") << numberAt(t, "dfl_power")
            << numberAt(t, "sync1") << numberAt(t, "sync2") << numberAt(t, "sync3")
            << dateAt(t, "_date") << textAt(t, "details") << numberAt(t, "id")
            << numberAt(t, "signed") << numberAt(t, "npic") << textAt(t, "name");
      });
  for (int i = 0; i < rows.size(); ++i) rows[i][12] = QString::number(rows.size() - i);
  return rows;
}

QList<QStringList> linkSurveyGridRows(int areaId) {
  return collect("SELECT * FROM rf_link_q_area WHERE id_area = ? ORDER BY id", {areaId},
                 kLinkSurveyGridColumns, [](const TSQLiteTable& t, QStringList& row, int n) {
                   row << numberAt(t, "id_area") << textAt(t, "location_ping")
                       << textAt(t, "location_pong") << numberAt(t, "rssi")
                       << numberAt(t, "quality") << dateAt(t, "_date") << numberAt(t, "id")
                       << textAt(t, "notes") << numberAt(t, "x_ping") << numberAt(t, "y_ping")
                       << numberAt(t, "x_pong") << numberAt(t, "y_pong")
                       << numberAt(t, "channel") << numberAt(t, "attenuation")
                       << QString::number(n);
                 });
}

QList<QStringList> energyScanGridRows(int areaId) {
  return collect("SELECT * FROM rf_energy_scan WHERE id_area = ? ORDER BY id", {areaId},
                 kEnergyScanGridColumns, [](const TSQLiteTable& t, QStringList& row, int n) {
                   row << numberAt(t, "id") << numberAt(t, "id_area") << textAt(t, "location")
                       << dateAt(t, "_date") << numberAt(t, "type");
                   for (int c = 0; c < 18; ++c)
                     row << number(t, QStringLiteral("rssi%1").arg(c))
                         << number(t, QStringLiteral("quality%1").arg(c));
                   row << numberAt(t, "x") << numberAt(t, "y") << QString::number(n);
                 });
}

ConfigurationFields configurationFields(const QStringList& row) {
  ConfigurationFields f;
  if (row.size() < kConfigurationGridColumns - 1 || row.at(8).isEmpty()) return f;
  f.selected = true;
  f.notes = row.at(7);
  f.channelValue = row.at(0).toInt();
  f.backupValue = row.at(1).toInt();
  f.channel = QString::number(f.channelValue);
  f.backup = QString::number(f.backupValue);
  f.superframe = QString::number(QualityClass(row.at(2).toInt()));
  const bool assigned = row.at(3).toInt() != 0 && row.at(4).toInt() != 0 && row.at(5).toInt() != 0;
  if (assigned)
    for (int i = 0; i < 3; ++i)
      f.sync[i] = QString::fromLatin1(DecTextToHex2(row.at(3 + i).toLatin1()));
  return f;
}
