#include "reports/ReportFileName.h"

#include <QFileInfo>

#include "app/AppGlobals.h"
#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "project/ProjectGlobals.h"

namespace ReportFile {

bool isPlainPrefix(const QString& prefix) {
  return !prefix.contains(u'/') && !prefix.contains(u'\\') && !prefix.contains(QLatin1String(".."));
}

QString translatedPrefix(const QString& source) {
  const QString translated = Translate(source);
  return isPlainPrefix(translated) ? translated : source;
}

QString proposedName(const QString& prefix, const QDateTime& when) {
  const QString part = prefix.isEmpty() || !isPlainPrefix(prefix) ? defaultPrefix() : prefix;
  return part + FileDateStamp(when) + QStringLiteral(".pdf");
}

QString proposedFolder() {
  if (!gProjectPath.isEmpty()) return QFileInfo(gProjectPath).absolutePath();
  return gUserDir;
}

}  // namespace ReportFile
