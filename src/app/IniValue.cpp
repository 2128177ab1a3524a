#include "app/IniValue.h"

#include "app/AppGlobals.h"
#include "platform/IniFile.h"

QString ReadIniValue(const IniFile& file, const QString& section, const QString& key,
                     const QString& defaultValue) {
  const QString stored = gIniKeyPrefix.isEmpty() ? key : gIniKeyPrefix + key + key.left(1);
  QString value = file.value(section, stored, defaultValue);
  value.replace(u',', u'.');
  return value;
}
