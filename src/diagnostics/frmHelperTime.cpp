/*
 * Splits one reading of the local clock into a text and numeric parts, so that all of them
 * describe the same instant.
 */
#include <QDateTime>

#include "app/DateTimeText.h"
#include "app/frmHelperU.h"

TimeParts TfrmHelper::CurrentTimeParts() {
  const QDateTime now = QDateTime::currentDateTime();
  TimeParts parts;
  parts.text = DateTimeText(now);
  // Keeps the last two digits: 2031 becomes 31.
  parts.year2 = now.date().year() % 100;
  parts.month = now.date().month();
  parts.day = now.date().day();
  parts.hour = now.time().hour();
  parts.minute = now.time().minute();
  parts.second = now.time().second();
  return parts;
}
