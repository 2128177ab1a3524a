#include "app/DateTimeText.h"

#include "app/frmHelperU.h"

namespace {

QString pad(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

QString FormatDateTimeText(const QDateTime& when, const QString& format) {
  const QDate d = when.date();
  const QTime t = when.time();
  QString out;
  bool afterHour = false;
  int i = 0;
  const QString f = format.toLower();
  while (i < f.size()) {
    if (f.mid(i, 4) == QLatin1String("yyyy")) {
      out += pad(d.year(), 4);
      i += 4;
      afterHour = false;
    } else if (f.mid(i, 2) == QLatin1String("yy")) {
      out += pad(d.year() % 100, 2);
      i += 2;
      afterHour = false;
    } else if (f.mid(i, 2) == QLatin1String("mm")) {
      out += afterHour ? pad(t.minute(), 2) : pad(d.month(), 2);
      i += 2;
      afterHour = false;
    } else if (f.mid(i, 2) == QLatin1String("dd")) {
      out += pad(d.day(), 2);
      i += 2;
      afterHour = false;
    } else if (f.mid(i, 2) == QLatin1String("hh")) {
      out += pad(t.hour(), 2);
      i += 2;
      afterHour = true;
    } else if (f.mid(i, 2) == QLatin1String("nn")) {
      out += pad(t.minute(), 2);
      i += 2;
      afterHour = false;
    } else if (f.mid(i, 2) == QLatin1String("ss")) {
      out += pad(t.second(), 2);
      i += 2;
      afterHour = false;
    } else {
      out += format.at(i);
      ++i;
    }
  }
  return out;
}

QString DateTimeText(const QDateTime& when) {
  return FormatDateTimeText(when, Translate(QStringLiteral("yyyy/mm/dd hh:nn:ss")));
}

QString FileDateStamp(const QDateTime& when) {
  QString stamp = DateTimeText(when);
  for (const QChar c : {u'/', u'.', u'$', u':', u'\\'}) stamp.remove(c);
  return stamp.replace(u' ', u'_');
}
