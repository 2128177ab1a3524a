#pragma once
#include <QString>

class IniFile;

// One value of an open INI file as text: with gIniKeyPrefix set the key is
// looked up as prefix + key + the key's first character; the value (or the
// default when the key is absent) has every "," replaced by ".".
QString ReadIniValue(const IniFile& file, const QString& section, const QString& key,
                     const QString& defaultValue);
