// The survey log: one 8-bit line per captured line that a link survey
// consumes while the dialog's log box is ticked, appended to a file of the
// user folder that is opened and closed for each line.
#include <QFile>
#include <QFileInfo>

#include "app/frmHelperU.h"
#include "platform/FileNames.h"
#include "survey/LinkSurvey.h"
#include "app/frmHelperRadioValues.h"

QString SurveyLogPath(const QString& userDir) {
  const QString fallback = QStringLiteral("survey.log");
  const QString name = Translate(fallback);
  const QString path = FileNames::joinPlain(userDir, name);
  return path.isEmpty() ? FileNames::joinPlain(userDir, fallback) : path;
}

QByteArray SurveyLogHeader() {
  return Translate(QStringLiteral("time|rssi|attenuation|error rate|quality")).toLatin1();
}

QByteArray SurveyLogLine(const QString& time, const QString& rssiText, const QString& attText,
                         int errorRateClass, int quality) {
  const QString line = time + u'|' + rssiText + u'|' + attText + u'|' +
                       QualityShortName4(errorRateClass) + u'|' +
                       QualityShortName(quality);
  return line.toLatin1();
}

bool AppendSurveyLog(const QString& path, const QByteArray& line) {
  if (path.isEmpty()) return false;
  const bool existed = QFileInfo::exists(path);
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::Text)) return false;
  QByteArray bytes;
  if (!existed) bytes += SurveyLogHeader() + '\n';
  bytes += line + '\n';
  return file.write(bytes) == bytes.size();
}
