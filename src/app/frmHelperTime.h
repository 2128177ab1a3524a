#pragma once
#include <QString>

class QDateTime;

// Date and time of now, as CurrentTimeParts gives them.
struct TimeParts {
  QString text;  // "yyyy/mm/dd hh:nn:ss" (translated format, locale separators)
  int year2 = 0;  // year modulo 100
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// --- date and time (app/frmHelperTime.cpp) ---
TimeParts CurrentTimeParts();
TimeParts TimePartsOf(const QDateTime& when);
// 2000 + year2 ... as "yyyy/mm/dd hh:nn:ss" (translated); "???" when the
// parts make no date and time.
QString TimePartsText(int year2, int month, int day, int hour, int minute, int second);
// The time of a gateway log record: its base date and time (year - 2000,
// month, day, hour, minute, second; a day of 0 stands for 2000/01/01
// 00:00:00) plus the elapsed days, hours, minutes and tenths of a second
// (whole seconds). "???" when it is no date and time; `parts` gets the
// result when it is one.
QString GatewayLogTimeText(const int base[6], int days, int hours, int minutes,
                                  int tenths, TimeParts* parts = nullptr);
