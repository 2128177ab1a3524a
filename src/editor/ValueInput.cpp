/*
 * Judges typed text by kind and answers with an empty string or the warning to show. Whole numbers
 * are parsed by StrToIntChecked, real ones by ReadRealInput, and both then meet an inclusive range
 * test.
 */
#include "editor/ValueInput.h"

#include <QLocale>

#include "app/frmHelperU.h"
#include "platform/Numbers.h"

namespace {

QString rangeMessage(int minimum, int maximum) {
  return Translate(QStringLiteral("Please enter a value in range:")) + u' ' +
         QString::number(minimum) + QStringLiteral(" - ") + QString::number(maximum);
}

}  // namespace

bool ReadRealInput(const QString& text, double* value) {
  bool ok = false;
  const QString t = text.trimmed();
  *value = QLocale().toDouble(t, &ok);
  // The user's locale has the first say: where a point groups thousands, "1.500" is taken as 1500
  // and this second reading does not happen.
  if (!ok) *value = QLocale::c().toDouble(t, &ok);
  return ok && !t.isEmpty();
}

QString CheckValueInput(const QString& text, int kind, int minimum, int maximum) {
  if (kind == kValueInteger) {
    int value = 0;
    if (!StrToIntChecked(text, &value)) return QStringLiteral("Invalid value!");
    if (value < minimum || value > maximum) return rangeMessage(minimum, maximum);
  } else if (kind == kValueReal) {
    double value = 0;
    if (!ReadRealInput(text, &value)) return QStringLiteral("Invalid value!");
    if (value < minimum || value > maximum) return rangeMessage(minimum, maximum);
  }
  return QString();
}
