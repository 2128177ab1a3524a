/*
 * Converts between the program's values and the form the project database stores. On the way in,
 * text goes through encodeDbText and local times through dbTimeOf. On the way out, the dbField
 * readers take a column of the table's current row and pass it through the matching decoder, so
 * the table must stand on a row before they are called. No state is kept between calls.
 */
#include "project/ProjectValues.h"

#include <QtEndian>

#include "app/DateTimeText.h"

// Two bytes per code unit, low byte first on every machine: "A" becomes 41 00 and is stored as
// "QQA=".
QByteArray encodeDbText(const QString& text) {
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  char* out = bytes.data();
  for (const QChar c : text) {
    qToLittleEndian<quint16>(c.unicode(), out);
    out += 2;
  }
  return bytes.toBase64();
}

QString decodeDbText(const QByteArray& stored) {
  // Decode segment by segment: a segment ends after its run of "=" padding,
  // so texts that were joined after encoding come back whole.
  QByteArray bytes;
  qsizetype start = 0;
  const qsizetype n = stored.size();
  while (start < n) {
    qsizetype end = stored.indexOf('=', start);
    if (end < 0) {
      end = n;
    } else {
      while (end < n && stored.at(end) == '=') ++end;
    }
    // Base64 groups count from the start of a text, so each segment is decoded by itself; one pass
    // over joined texts would misalign everything after the first padding.
    bytes += QByteArray::fromBase64(stored.mid(start, end - start));
    start = end;
  }
  const qsizetype units = bytes.size() / 2;
  QString text(units, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < units; ++i)
    out[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
  return text;
}

SqlValue dbText(const QString& text) { return SqlValue::text(encodeDbText(text)); }

qint64 dbTimeOf(const QDateTime& localTime) {
  // The local date and time are relabelled as UTC, not converted, so noon is stored as noon in
  // whatever zone the machine runs.
  return QDateTime(localTime.date(), localTime.time(), Qt::UTC).toSecsSinceEpoch();
}

qint64 dbNow() { return dbTimeOf(QDateTime::currentDateTime()); }

QDateTime dbDateTime(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

QString dbDateText(qint64 seconds) { return DateTimeText(dbDateTime(dbInt32(seconds))); }

int dbFieldInt(const TSQLiteTable& table, const QString& name) {
  return dbInt32(table.fieldAsInteger(name));
}

QString dbFieldText(const TSQLiteTable& table, const QString& name) {
  return decodeDbText(table.fieldAsBlob(name));
}

QString dbFieldDateText(const TSQLiteTable& table, const QString& name) {
  return dbDateText(table.fieldAsInteger(name));
}

QString dbFieldFlagText(const TSQLiteTable& table, const QString& name) {
  return table.fieldIsNull(name) ? QStringLiteral("0") : QStringLiteral("1");
}
