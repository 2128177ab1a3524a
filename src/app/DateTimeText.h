#pragma once
#include <QDateTime>
#include <QString>

// The program's date and time texts use the format letters of its source
// texts: yyyy year, mm month (minutes right after hh), dd day, hh hour,
// nn minutes, ss seconds; other characters are copied. The default format
// "yyyy/mm/dd hh:nn:ss" passes through the translation first, so a language
// may order the parts differently.
QString FormatDateTimeText(const QDateTime& when, const QString& format);

// FormatDateTimeText with the translated "yyyy/mm/dd hh:nn:ss".
QString DateTimeText(const QDateTime& when);

// The date part of dated file names: DateTimeText of `when` without "/",
// ".", "$", ":" and "\\", blanks as "_" (20261215_093012 with the source format).
QString FileDateStamp(const QDateTime& when);
