#include "app/LanguageChoice.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/IniValue.h"
#include "app/frmHelperU.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

QString LanguageName(int number) {
  switch (number) {
    case 1:
      return QStringLiteral("English");
    case 9:
      return QStringLiteral("Fran\u00E7ais");
    case 10:
      return QStringLiteral("Deutsch");
    case 13:
      return QStringLiteral("Magyar");
    case 14:
      return QStringLiteral("Italiano");
    case 24:
      return QStringLiteral("Espa\u00F1ol");
    default:
      return Translate(QStringLiteral("Language")) + u' ' + QString::number(number);
  }
}

QList<LanguageOption> OfferedLanguages() {
  QList<LanguageOption> out{{1, LanguageName(1)}};
  for (int k = 2; k <= 32; ++k)
    if (FileNames::exists(gResDir, QStringLiteral("lang%1._lang").arg(k)))
      out.append({k, LanguageName(k)});
  return out;
}

int PreselectedLanguage() {
  const QString path = FileNames::find(gUserDir, QStringLiteral("usercfg.ini"));
  if (path.isEmpty()) return cfgLANG;
  IniFile ini;
  ini.load(path);
  const QString saved = gIniKeyPrefix;
  gIniKeyPrefix.clear();
  const QString value =
      ReadIniValue(ini, QStringLiteral("GENERAL"), QStringLiteral("LANG"), QStringLiteral("1"));
  gIniKeyPrefix = saved;
  int number = 0;
  return StrToIntChecked(value, &number) ? number : cfgLANG;
}

bool SaveLanguageChoice(int number) {
  const QString path = FileNames::resolve(gUserDir, QStringLiteral("usercfg.ini"));
  IniFile ini;
  ini.load(path);  // a missing file starts empty
  ini.setValue(QStringLiteral("GENERAL"), QStringLiteral("LANG"), QString::number(number));
  return ini.save(path);
}
