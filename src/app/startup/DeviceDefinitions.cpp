/*
 * Fills the device-type tables from one INI section, using the present table contents as defaults,
 * so a missing key keeps the name it had. The language file replaces the common one as a whole;
 * the two are not merged. The count and flags of offered types are cleared first and rebuilt entry
 * by entry. cfgLANG and cfgPREBMP must be settled before the call.
 */
#include "app/startup/DeviceDefinitions.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/IniValue.h"
#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

QString DeviceDefinitionFile(int language) {
  const QString byLanguage =
      FileNames::find(gResDir, QStringLiteral("dd_qmx_lang%1.ini").arg(language));
  if (!byLanguage.isEmpty()) return byLanguage;
  return FileNames::find(gResDir, QStringLiteral("dd_qmx.ini"));
}

namespace {

void markOffered(int type) {
  ++gOfferedTypeCount;
  if (type == 8) gOtype7Set = true;
  if (type == 9 || type == 10) gModulesOffered = true;
  if (type == 11) gSounderOffered = true;
  if (type == 12) gSounderStrobeOffered = true;
}

}  // namespace

bool ReadDeviceDefinitions() {
  gOfferedTypeCount = 0;
  gOtype7Set = gModulesOffered = gSounderOffered = gSounderStrobeOffered = false;
  const QString path = DeviceDefinitionFile(cfgLANG);
  if (path.isEmpty()) return false;
  IniFile ini;
  ini.load(path);  // an unreadable file reads as an empty one: every default holds
  const QString section = cfgPREBMP;
  auto read = [&](const QString& key, const QString& def) {
    return ReadIniValue(ini, section, key, def);
  };
  for (int k = 0; k < kDeviceTypeCount; ++k) {
    gTypeLongName[k] = Translate(read(QStringLiteral("type%1").arg(k), gTypeLongName[k]));
    gTypeShortName[k] = Translate(read(QStringLiteral("stype%1").arg(k), gTypeShortName[k]));
    int value = 0;
    // A bad x offset also skips y, while a bad y keeps the new x; the loop goes on in both cases.
    if (StrToIntChecked(read(QStringLiteral("xstype%1").arg(k), QStringLiteral("0")), &value)) {
      gTypeLabelX[k] = value;
      if (StrToIntChecked(read(QStringLiteral("ystype%1").arg(k), QStringLiteral("0")), &value))
        gTypeLabelY[k] = value;
    }
    if (k == 0) continue;  // the palette has 12 positions: otype1 .. otype12
    // An absent key reads as k - 1, so otype1 gives type 0 and otype12 type 11. A text that is no
    // number ends the whole loop, the names of later types included.
    if (!StrToIntChecked(read(QStringLiteral("otype%1").arg(k), QString::number(k - 1)), &value))
      break;
    gOfferedTypes[k - 1] = value;
    // A position holding -1 stays in the palette table but is neither counted nor flagged.
    if (value != -1) markOffered(value);
  }
  return true;
}
