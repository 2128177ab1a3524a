/*
 * Opens and closes the dongle connection and keeps the global status, port, banner and identity
 * values in step with it. ConnectDongle clears what the previous dongle left, lets the link
 * search, and then builds the status text. AddOemInfo works on the banner and OEM code of that
 * attempt, so it belongs after it. A failed search and a successful disconnect end in the same
 * "not connected" state, and the state sink hears of each change.
 */
#include <QFileInfo>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/IniValue.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleLog.h"
#include "dongle/Qmx2COM.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "app/frmHelperFormat.h"
#include "dongle/frmHelperDongle.h"
#include "platform/TextFile.h"

namespace {

// Serial number, OEM code and firmware version are not touched here; ConnectDongle resets them
// when the next attempt starts.
void showNotConnected() {
  gDongleStatus = Translate(QStringLiteral("Dongle is not connected"));
  gDongleBanner.clear();
  gComPort = -1;
  if (gDongleStateSink) gDongleStateSink(false);
}

// The brand name of a code from "oem_qmx.ini" of the res folder; "" when unknown.
QString brandName(const QString& code) {
  const QString path = FileNames::find(gResDir, QStringLiteral("oem_qmx.ini"));
  if (path.isEmpty()) return QString();
  IniFile ini;
  if (!ini.load(path)) return QString();
  // The code is the two-digit hex text, so code 12 is looked up as "OEM_12".
  return ReadIniValue(ini, QStringLiteral("OEM"), QStringLiteral("OEM_") + code, QString());
}

}  // namespace

bool ConnectDongle() {
  gDongleBanner.clear();
  // The configured port goes to AutoConnect in gComPort, and the status text takes its port number
  // from the same variable.
  gComPort = cfgFIXCOM;
  // A swapped dongle must never show the identity of the one before it.
  for (int i = 0; i < 4; ++i) gDongleSerial[i] = -1;
  gDongleSerial[4] = 0;
  gDongleOemCode = -1;
  gDongleFwVersion = 0;
  if (!gDongle || !gDongle->AutoConnect(gComPort, gDongleBanner)) {
    showNotConnected();
    return false;
  }
  gDongleStatus = Translate(QStringLiteral("Dongle connected at")) + u' ' +
                  Translate(QStringLiteral("COM")) + QString::number(gComPort);
  // The first element alone tells whether a serial number is known. The bytes 1, 2, 3, 4 and 5
  // would show as "SN:01020304-05".
  if (gDongleSerial[0] != -1) {
    gDongleStatus += kBlankLine + QStringLiteral("SN:");
    for (int i = 0; i < 4; ++i) gDongleStatus += QString::fromLatin1(Hex2(gDongleSerial[i]));
    gDongleStatus += u'-' + QString::fromLatin1(Hex2(gDongleSerial[4]));
  }
  if (gDongleStateSink) gDongleStateSink(true);
  return true;
}

void AddOemInfo() {
  // Only the text before "[OK]" is shown, but the OEM field is searched in the whole banner, as it
  // may stand behind that mark.
  const qsizetype ok = gDongleBanner.indexOf(QLatin1String("[OK]"));
  const QString shown = QString::fromLatin1(
      TrimDongleText((ok < 0 ? gDongleBanner : gDongleBanner.left(ok)).toLatin1()));
  const QByteArray whole = gDongleBanner.toLatin1();
  const qsizetype field = whole.indexOf("OEM: ");
  if (field >= 0) {
    int code = 0;
    // "OEM: 1A" gives 26. Without a readable field, a code that is already set stays.
    if (TryHexToInt(whole.mid(field + 5, 2), &code)) gDongleOemCode = code;
  }
  // With neither a code nor a port there is no dongle to warn about.
  if (gDongleOemCode == -1 && gComPort == -1) {
    gDongleBanner = shown;
    return;
  }
  QString line;
  if (gDongleOemCode == -1) {
    line = Translate(QStringLiteral("WARNING: missing OEM dongle code!"));
  } else {
    const QString code = QString::fromLatin1(Hex2(gDongleOemCode));
    const QString name = brandName(code);
    line = name.isEmpty() ? Translate(QStringLiteral("OEM dongle code:")) + u' ' + code
                          : Translate(name);
  }
  gDongleBanner = shown + kBlankLine + line;
}

bool DongleDisconnected() {
  // When the link does not disconnect, the status and port stay as they were.
  if (!gDongle || !gDongle->Disconnect()) return false;
  showNotConnected();
  return true;
}
