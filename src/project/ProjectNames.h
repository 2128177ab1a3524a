#pragma once
#include <QString>
#include <QStringList>

// The name of a configuration's copy: prefix + n + infix + base, as in
// "Copy (3) of Main" (prefix "Copy (", infix ") of "). A source that is a copy
// itself is named after its base; n is one more than the highest number of
// the copies of that base among the area's names (names whose number is no
// whole number are passed over).
QString copyName(const QString& source, const QStringList& areaNames, const QString& prefix,
                 const QString& infix);
