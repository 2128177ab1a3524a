/*
 * Turns an operation text into a DirectOperation and formats the target for the log. The text is
 * first compared with a table of fixed names; failing that, the chamber prefix selects a request
 * whose code and payload are cut out by character position. A text that matches neither comes back
 * with op None and empty texts.
 */
#include "tools/DirectOperation.h"

#include "app/frmHelperU.h"
#include "app/frmHelperFormat.h"

namespace {

// The prefix is 17 characters long and kCodeAt is that length, so changing one means changing the
// other.
const QString kChamber = QStringLiteral("btnOtherDcChamber");
constexpr int kCodeAt = 17;     // characters 18-19
constexpr int kPayloadAt = 19;  // characters 20 onwards

// Two characters read as hexadecimal with the shell's checked reader; -1
// when no number can be read from them.
int hexPair(const QString& pair) {
  // Stays negative unless the reader delivers a number; the range test then limits the result to
  // one byte.
  int value = -1;
  if (pair.isEmpty() || !TryHexToInt(pair.toLatin1(), &value)) return -1;
  return value >= 0 && value <= 255 ? value : -1;
}

// Pads to two digits, so 10 becomes "0A".
QString hex2(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

DirectOperation ParseDirectOperation(const QString& text) {
  struct Plain {
    const char* name;
    DirectOp op;
    const char* caption;
    const char* result;
  };
  static const Plain plain[] = {
      {"btnOtherDcSetAsUnc", DirectOp::Uncommission, "Un-commissioning device",
       "Device is now programmed as un-commissioned. Power it OFF and then ON."},
      {"btnOtherDcGetInfo", DirectOp::GetInfo, "Get device information", "Information retrieved."},
      {"btnOtherDcRestartDev", DirectOp::Restart, "Restart device", "Device restarted."},
      {"btnOtherDcPing", DirectOp::Ping, "Ping device", "Device has answered!"},
      {"btnOtherDcModuleMng", DirectOp::Module, "Configure module", "Module has been configured!"},
      {"btnOtherDcSounderMng", DirectOp::Sounder, "Configure sounder", "Sounder has been configured!"},
      {"btnOtherDcSounderStrobeMng", DirectOp::SounderStrobe, "Configure sounder strobe",
       "Sounder strobe has been configured!"},
  };
  DirectOperation result;
  for (const Plain& p : plain) {
    // The whole text must match; a fixed name with anything appended falls through and ends as
    // None.
    if (text != QLatin1String(p.name)) continue;
    result.op = p.op;
    result.caption = Translate(QLatin1String(p.caption));
    result.resultLine = Translate(QLatin1String(p.result));
    return result;
  }
  if (!text.startsWith(kChamber)) return result;
  result.op = DirectOp::InfoRequest;
  // The label is whatever follows the code, so "btnOtherDcChamber05Smoke" shows "Smoke". With
  // nothing after the code, the two code digits "05" serve as the label.
  const QString label = text.size() >= kPayloadAt + 1 ? text.mid(kPayloadAt) : text.mid(kCodeAt, 2);
  result.caption = Translate(QStringLiteral("Get device information")) + QStringLiteral(" (") +
                   label + QStringLiteral(") ");
  result.resultLine = Translate(QStringLiteral("Device has answered!"));
  result.code = hexPair(text.mid(kCodeAt, 2));
  // The operation and its caption are already set here, so a caller must look at syntaxError as
  // well as op before using the result.
  if (result.code < 0) {
    result.syntaxError = true;
    return result;
  }
  if (result.code != kRawDataCode) return result;
  // A trailing single digit is ignored.
  const QString pairs = text.mid(kPayloadAt);
  // Steps over whole pairs only: "0A1B2" gives 10 and 27.
  for (int i = 0; i + 1 < pairs.size(); i += 2) {
    const int byte = hexPair(pairs.mid(i, 2));
    // The size is tested before appending, so 64 bytes pass and a 65th pair refuses the request.
    // The payload is cleared to leave no partial data behind.
    if (byte < 0 || result.payload.size() == kMaxRawPayload) {
      result.syntaxError = true;
      result.payload.clear();
      return result;
    }
    result.payload << byte;
  }
  return result;
}

QString DirectHeaderLine(const DirectTarget& target, const QString& typeName) {
  return Translate(QStringLiteral("sync word")) + QStringLiteral(" = $") + hex2(target.s1) +
         QStringLiteral(":$") + hex2(target.s2) + QStringLiteral(":$") + hex2(target.s3) +
         QStringLiteral("; ") + Translate(QStringLiteral("channel")) + QStringLiteral(" = ") +
         QString::number(target.channel) + QStringLiteral("; ") +
         Translate(QStringLiteral("device address")) + QStringLiteral(" = ") +
         QString::number(target.address) + QStringLiteral("; ") +
         Translate(QStringLiteral("type")) + QStringLiteral(" = ") + typeName;
}
