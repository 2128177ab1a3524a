// Dates and times: the local time as parts (the date of the access code, the
// moment a gateway read began), texts of such parts, and the time stamps of
// the gateway's event-log records.
#include <QDateTime>

#include "app/DateTimeText.h"
#include "app/frmHelperTime.h"

namespace {

const QString kNoTime = QStringLiteral("???");

}  // namespace

TimeParts TimePartsOf(const QDateTime& when) {
  TimeParts parts;
  parts.text = DateTimeText(when);
  parts.year2 = when.date().year() % 100;
  parts.month = when.date().month();
  parts.day = when.date().day();
  parts.hour = when.time().hour();
  parts.minute = when.time().minute();
  parts.second = when.time().second();
  return parts;
}

TimeParts CurrentTimeParts() { return TimePartsOf(QDateTime::currentDateTime()); }

QString TimePartsText(int year2, int month, int day, int hour, int minute,
                                  int second) {
  const QDate date(2000 + year2, month, day);
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid()) return kNoTime;
  return DateTimeText(QDateTime(date, time, Qt::UTC));
}

QString GatewayLogTimeText(const int base[6], int days, int hours, int minutes,
                                       int tenths, TimeParts* parts) {
  QDateTime at(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
  if (base[2] != 0) {
    const QDate date(2000 + base[0], base[1], base[2]);
    const QTime time(base[3], base[4], base[5]);
    if (!date.isValid() || !time.isValid()) return kNoTime;
    at = QDateTime(date, time, Qt::UTC);
  }
  // Calendar arithmetic in UTC: no clock change of the PC's zone shifts it.
  at = at.addDays(days).addSecs(qint64(hours) * 3600 + qint64(minutes) * 60 + tenths / 10);
  if (!at.isValid()) return kNoTime;
  const TimeParts result = TimePartsOf(at);
  if (parts) *parts = result;
  return result.text;
}
