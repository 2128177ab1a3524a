/*
 * Reads the program INI into the cfg variables by walking tables of key, kind, target and default,
 * then settles the user level, applies the command line and loads the resource files. The order
 * matters: the access code is computed from settings just read, and the resource files are picked
 * by prefix and language. A refused number travels as a BadValue exception up to ReadProgramIni,
 * which turns it into an error return. Results live in globals, so a failed run keeps the values
 * stored before the failure.
 */
#include "app/startup/SettingsReader.h"

#include <QFileInfo>

#include "app/AppGlobals.h"
#include "app/IniValue.h"
#include "app/startup/ResourceFiles.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "app/frmHelperTime.h"

namespace {

enum class Kind { NUMBER, FLAG, HEX, TENTHS, TEXT };

// The target is untyped, so the kind must match the variable: NUMBER and HEX write an int, FLAG a
// bool, TENTHS a double, TEXT a QString. A mismatch would still compile but write through the
// wrong type.
struct Entry {
  Kind kind;
  const char* key;
  void* target;
  const char* defaultText;
};

// One word yields both the INI key and the variable: DCPREF gives the key "DCPREF" and the target
// cfgDCPREF.
#define QV_ENTRY(kind, key, def) {Kind::kind, #key, &cfg##key, def},
const Entry kMainEntries[] = {QV_SETTINGS_LIST(QV_ENTRY)};
const Entry kLateEntries[] = {QV_SETTINGS_LIST_AFTER_LANGUAGE(QV_ENTRY)};
#undef QV_ENTRY

const QString kGeneral = QStringLiteral("GENERAL");
const QString kIniError = QStringLiteral("INI file error: file not found or bad parameters");

// Thrown inside the read when a whole-number value is refused.
struct BadValue {};

int wholeNumber(const QString& text) {
  int value = 0;
  if (!StrToIntChecked(text, &value)) throw BadValue{};
  return value;
}

// Counts from 1; a parameter that was not given reads as an empty text, so callers can compare
// without a size check.
QString parameter(int n) { return n <= gAppArgs.size() ? gAppArgs.at(n - 1) : QString(); }

void store(const Entry& e, const QString& text) {
  switch (e.kind) {
    case Kind::NUMBER:
      *static_cast<int*>(e.target) = wholeNumber(text);
      break;
    case Kind::FLAG:
      *static_cast<bool*>(e.target) = wholeNumber(text) != 0;
      break;
    case Kind::HEX: {
      int value = 0x40;  // a text that is no hexadecimal number gives the default
      HexToIntChecked(text, &value);
      *static_cast<int*>(e.target) = value;
      break;
    }
    // The INI holds a whole number of tenths: 25 is stored as 2.5.
    case Kind::TENTHS:
      *static_cast<double*>(e.target) = wholeNumber(text) / 10.0;
      break;
    case Kind::TEXT:
      *static_cast<QString*>(e.target) = text;
      break;
  }
}

// The side effects that follow particular keys.
void afterKey(const QString& key, const IniFile& ini) {
  if (key == QLatin1String("DUPGRADE")) {
    // The parameter can only switch the flag on; without it the INI value stands.
    if (parameter(1).toLower() == QLatin1String("fwup")) cfgDUPGRADE = true;
  } else if (key == QLatin1String("EXTCOMM")) {
    if (!cfgEXTCOMM && parameter(1).toLower() == QLatin1String("excmd")) cfgEXTCOMM = true;
  } else if (key == QLatin1String("GPCFGP")) {
    gDongleSerial[0] = gDongleSerial[1] = gDongleSerial[2] = gDongleSerial[3] = -1;
    gDongleSerial[4] = 0;
  } else if (key == QLatin1String("DCPREF")) {
    // "NO" means an empty prefix, and the saved copy is taken after that replacement.
    if (cfgDCPREF == QLatin1String("NO")) cfgDCPREF.clear();
    gDcPrefixSaved = cfgDCPREF;
  } else if (key == QLatin1String("MAXDISTP")) {
    // The key is read a second time with a default of its own: both variables agree when the key
    // is present, and this one gets 130 when it is absent.
    cfgMAXDISTP_2 = wholeNumber(ReadIniValue(ini, kGeneral, key, QStringLiteral("130")));
  } else if (key == QLatin1String("BATT0")) {
    cfgBATT0_2 = wholeNumber(ReadIniValue(ini, kGeneral, key, QStringLiteral("255")));
  }
}

// Side effects run right after their key is stored, so they see its new value but not those of
// keys further down the table.
void readEntries(const Entry* begin, const Entry* end, const IniFile& ini) {
  for (const Entry* e = begin; e != end; ++e) {
    const QString key = QLatin1String(e->key);
    store(*e, ReadIniValue(ini, kGeneral, key, QLatin1String(e->defaultText)));
    afterKey(key, ini);
  }
}

// The language when the INI says 0: the lowest marker lang<N>._lang (N 2..32)
// of the data folder, else 1; then "usercfg.ini" of the user folder decides.
void chooseLanguage() {
  // A language set in the INI is final; neither markers nor the user file are looked at.
  if (cfgLANG != 0) return;
  cfgLANG = 1;
  FileNames::Listing data(gDataDir);
  for (int n = 2; n <= 32; ++n) {
    if (data.exists(QStringLiteral("lang%1._lang").arg(n))) {
      cfgLANG = n;
      break;
    }
  }
  const QString userFile = FileNames::find(gUserDir, QStringLiteral("usercfg.ini"));
  if (userFile.isEmpty()) return;
  IniFile user;
  user.load(userFile);
  const QString savedPrefix = gIniKeyPrefix;
  gIniKeyPrefix.clear();
  const QString lang = ReadIniValue(user, kGeneral, QStringLiteral("LANG"), QStringLiteral("0"));
  // Put back before the number is checked, because wholeNumber may throw and would leave the
  // prefix empty for the caller.
  gIniKeyPrefix = savedPrefix;
  cfgLANG = wholeNumber(lang);
}

// Without the service module nothing is shown; ReadSettings still returns false.
void showError(const QString& text) {
  if (frmHelper) ShowError(text);
}

}  // namespace

QString ProgramIniPath() {
  return gDataDir + gProgramName + QStringLiteral(".INI");
}

bool ReadProgramIni(const QString& path, QString* error) {
  for (int& reg : cfgEXTREG0) reg = 0;
  IniFile ini;
  if (!ini.load(path)) {
    if (error) *error = kIniError;
    return false;
  }
  gIniKeyPrefix = QStringLiteral("V2");
  bool ok = true;
  try {
    readEntries(std::begin(kMainEntries), std::end(kMainEntries), ini);
    chooseLanguage();
    readEntries(std::begin(kLateEntries), std::end(kLateEntries), ini);
    for (int j = 0; j < 18; ++j)
      cfgRFCH[j] = wholeNumber(ReadIniValue(ini, kGeneral, QStringLiteral("RFCH%1").arg(j),
                                            QStringLiteral("1"))) != 0;
    for (int k = 0; k < 256; ++k)
      cfgEXTREG0[k] = wholeNumber(ReadIniValue(ini, QStringLiteral("EXTREG0"),
                                               QStringLiteral("R%1").arg(k), QStringLiteral("0")));
  } catch (const BadValue&) {
    // No return here: the key prefix has to be cleared on this path too, or later INI reads would
    // run with it.
    ok = false;
    if (error) *error = kIniError;
  }
  gIniKeyPrefix.clear();
  return ok;
}

// The date is packed as day, month and two-digit year before it is scaled: 5 March 2024 gives (5 x
// 100 + 3) x 100 + 24 = 50324. The arithmetic is 64-bit because the product can exceed an int, and
// a negative result loses its sign.
QString AccessCodeFor(int year2, int month, int day) {
  const qint64 dateNumber = (qint64(day) * 100 + month) * 100 + year2;
  qint64 code = dateNumber * cfgACCMUL + cfgACCADD;
  if (code < 0) code = -code;
  return QString::number(code);
}

// Before this call a non-zero cfgUSRLVL is an entered code; afterwards it is a level, 0 or 1. It
// must therefore run once per INI read: a second run would compare the level 1 as if it were a
// code.
void SettleUserLevel() {
  const TimeParts now = CurrentTimeParts();
  gAccessCode = AccessCodeFor(now.year2, now.month, now.day);
  if (cfgUSRLVL != 0) {
    const bool matches = QString::number(cfgUSRLVL) == gAccessCode || cfgUSRLVL == cfgACCFIX;
    cfgUSRLVL = matches ? 1 : 0;
  }
  const QString adminText = cfgADMWORD + gAccessCode;
  const bool admin = parameter(1).toLower() == adminText || gAdminEntry == adminText;
  if (admin) {
    cfgUSRLVL = 1;
    // Takes effect on the resource files, which ReadSettings loads after this step.
    cfgLANG = 1;
    cfgMINFWV = 0;
    cfgDFLOG = cfgDMLOG = cfgFASTS = cfgREPDI = cfgFREESYNC = true;
    cfgCHKGTWS = cfgEPOWER = cfgHPOW = cfgDILOV = cfgVDSTOO = true;
  }
  if (cfgUSRLVL == 1) cfgEXTCOMM = true;
}

// Parameter 2 must be a number for the later ones to count. A port of 0 leaves cfgFIXCOM alone, so
// "0 sensinput" as parameters 2 and 3 sets only gSensInput.
void ApplyCommandLineParameters() {
  gSensInput = false;
  gSensOutput = false;
  if (gAppArgs.size() < 2) return;
  int port = 0;
  if (!StrToIntChecked(parameter(2), &port)) return;  // parameters 3 and 4 are not looked at
  if (port > 0) cfgFIXCOM = port;
  for (int n = 3; n <= 4 && n <= gAppArgs.size(); ++n) {
    const QString p = parameter(n).toLower();
    if (p == QLatin1String("sensinput"))
      gSensInput = true;
    else if (p == QLatin1String("sensoutput"))
      gSensOutput = true;
  }
}

bool ReadSettings() {
  // ReadReportTexts replaces a text only when it finds a new one, so old texts have to go first.
  gReportLogoText.clear();
  gDiagReportLogoText.clear();
  gReportFooter.clear();
  gDiagReportFooter.clear();
  const QString path = ProgramIniPath();
  // Tested apart from the load, so a missing file gets its own message.
  if (!QFileInfo(path).isFile()) {
    showError(QStringLiteral("INI file not found!"));
    return false;
  }
  QString error;
  if (!ReadProgramIni(path, &error)) {
    showError(error);
    return false;
  }
  SettleUserLevel();
  ApplyCommandLineParameters();
  if (!ReadResourceFiles(&error)) {
    showError(error);
    return false;
  }
  gCmdTimeout = 0;
  if (cfgFILEP) cfgFASTS = true;
  return true;
}
