#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/SQLiteTable3.h"

// How the project database stores values, shared by every reader and writer.
//
// Free texts are the standard Base64 text of their UTF-16LE code units (no
// byte-order mark, no terminator), stored as a text value in a BLOB column;
// the empty text is an empty value. Dates are the seconds from 1970-01-01
// 00:00:00 to the local wall-clock date and time, counted as if both were in
// one zone, so a file shows the same date texts on every machine whatever its
// time zone. Integers read back as 32-bit values.

// Markers an update takes in place of a value: leave that column unchanged.
constexpr int kKeepNumber = -9999;
inline QString kKeepText() { return QStringLiteral("$$$$"); }
// As the picture file of a picture update: set the picture to NULL.
inline QString kClearPicture() { return QStringLiteral("????"); }

// Base64 of the text's UTF-16LE code units.
QByteArray encodeDbText(const QString& text);
// The stored bytes back to the text. Several Base64 texts joined end to end
// (each with its own "=" padding) read back as one text; an odd last byte is
// dropped; characters outside the alphabet are skipped.
QString decodeDbText(const QByteArray& stored);
// A free text as a bound parameter.
SqlValue dbText(const QString& text);

// The local wall-clock time as stored seconds, and back (a date-time whose
// fields are that wall-clock time).
qint64 dbTimeOf(const QDateTime& localTime);
qint64 dbNow();
QDateTime dbDateTime(qint64 seconds);
// The stored seconds (taken as a 32-bit value) as the program's date text
// "yyyy/mm/dd hh:nn:ss" in the translated format.
QString dbDateText(qint64 seconds);

// The low 32 bits of a stored integer, as a signed value.
inline int dbInt32(qint64 value) { return int(quint32(quint64(value) & 0xFFFFFFFFu)); }

// The readers of one column of a result's current row (the TfrmHelper::Field*
// readers apply them to gQueryTable; checks on a second database use them
// directly).
int dbFieldInt(const TSQLiteTable& table, const QString& name);
QString dbFieldText(const TSQLiteTable& table, const QString& name);
QString dbFieldDateText(const TSQLiteTable& table, const QString& name);
// "0" when the column is empty (NULL or no bytes), else "1".
QString dbFieldFlagText(const TSQLiteTable& table, const QString& name);
