/*
 * Turns the raw results of a diagnostic run into text lines for the user. The functions cover the
 * network state, the gateway's log summary, the slots that answered and the links without a
 * result; they return text or flags and leave display to the caller. Link results come from the
 * global arrays, which must be filled for the current design before missingLinkLines is called.
 */
#include "diagnostics/DiagRunChecks.h"

#include "app/TranslationTable.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "diagnostics/NetworkTable.h"
#include "editor/map/MapGlobals.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/frmHelperGatewayEvents.h"
#include "dongle/frmHelperDongle.h"

namespace {

constexpr int kRunningStatusFloor = 32;
constexpr int kPreCommStatusFloor = 48;
constexpr int kStatusAlwaysRunning = 8;

QString t(const char* text) { return Translate(QString::fromLatin1(text)); }

// "#0012 <event name>" (">" for a count above 254).
QString countLine(int kind, int count) {
  return (count > 254 ? QStringLiteral(">") : QStringLiteral("#")) +
         QString::fromLatin1(Pad4(count)) + QLatin1Char(' ') +
         DecodeGatewayEvent(kind, 0, 0, true, false, QByteArray());
}

}  // namespace

// An empty result means there is nothing to report. The source decides how state is read: Status
// compares ranges, while Heard and Tag compare single codes and differ only in the code for a
// stopped network.
QString notRunningText(int state, NetStateSource source) {
  switch (source) {
    case NetStateSource::Status:
      // The lower floor is tested first, since the second test would catch those values too. State
      // 20 is not running, 40 is pre-commissioning, 48 gives no text, and 8 is exempt from both
      // tests.
      if (state < kRunningStatusFloor && state != kStatusAlwaysRunning)
        return t("The network is not running");
      if (state < kPreCommStatusFloor && state != kStatusAlwaysRunning)
        return t("The network is in pre-commissioning state");
      return QString();
    case NetStateSource::Heard:
    case NetStateSource::Tag:
      if (state == (source == NetStateSource::Heard ? kNetStateNotHeard : 0x00))
        return t("The network is not running");
      if (state == 0x03) return t("The network is in pre-commissioning state");
      if (state == 0x0B) return t("The network is in scanning state");
      if (state == 0x0D) return t("The network is in IDLE state");
      return QString();
  }
  return QString();
}

// Reads the two hex digits after the first tag: "[NETSTAT: 0B]" gives 11, the code notRunningText
// words as scanning for Heard and Tag.
int answerNetState(const QByteArray& answer) {
  const QByteArray tag = "[NETSTAT: ";
  const qsizetype at = answer.indexOf(tag);
  if (at < 0) return kNetStateMissing;
  const QByteArray digits = answer.mid(at + tag.size(), 2);
  // An answer cut off after one digit would still convert to a number, so the length is checked
  // before the conversion.
  bool ok = digits.size() == 2;
  const int state = ok ? digits.toInt(&ok, 16) : 0;
  return ok ? state : kNetStateMissing;
}

// Entry 32 must be 0, entry 33 must hold the mark and entry 34 is the log version. Counts for
// kinds 0 to 3 start at entry 35, those for kinds 6 to 10 at entry 41. A negative count gets no
// line.
QStringList logSummaryLines(const int block[46], bool& logAvailable) {
  QStringList lines;
  logAvailable = false;
  if (block[32] != 0 || block[33] != kGatewayLogSummaryMark || block[34] < 0) {
    lines << QString() << t("Log information not available.");
    return lines;
  }
  lines << QString() << t("Log version:") + QLatin1Char(' ') + QString::number(block[34])
        << QString() << t("Events count:");
  // Versions 0 and 1 still show their number and the heading, but logAvailable stays false.
  if (block[34] < 2) {
    lines << t("Log information not available.");
    return lines;
  }
  logAvailable = true;
  for (int kind = 0; kind < 4; ++kind)
    if (block[35 + kind] >= 0) lines << countLine(kind, block[35 + kind]);
  // Only version 4 and later fill these counts; kind 10 reads entry 45, the last of the block.
  if (block[34] >= 4)
    for (int kind = 6; kind <= 10; ++kind)
      if (block[41 + kind - 6] >= 0) lines << countLine(kind, block[41 + kind - 6]);
  return lines;
}

// Slots 0 to deviceCount - 1 are expected. With 5 devices, an answer from slot 7 sets mismatch,
// and silence from slot 3 sets missing; both flags can be set in one pass.
SlotCheck checkSlots(const NetworkTable& table, int deviceCount) {
  SlotCheck check;
  for (int slot = 0; slot < kMaxDevices; ++slot) {
    if (table.received[slot] && slot >= deviceCount) {
      check.lines << Translate(t("ERROR! Slot not present in configuration:") +
                               QStringLiteral(" #") + QString::number(slot));
      check.mismatch = true;
    } else if (!table.received[slot] && slot < deviceCount) {
      check.lines << Translate(t("...Missing slot information:") + QStringLiteral(" #") +
                               QString::number(slot));
      check.missing = true;
    }
  }
  return check;
}

QStringList missingLinkLines() {
  QStringList lines;
  // Results are stored by link index, so the second limit keeps k inside the result arrays.
  for (int k = 0; k < gLinkCount && k < kMaxLinks; ++k) {
    if (gDiagLinkRssi[k] != -2) continue;
    // The label counts devices from 1 while the index starts at 0, hence the + 1.
    const QString father =
        AddressLabel(DeviceIndexById(gLinkFather[k]) + 1);
    const QString child = AddressLabel(DeviceIndexById(gLinkChild[k]) + 1);
    const QString kind = gLinkType[k] == kPrimaryLink ? t("PRIMARY") : t("SECONDARY");
    lines << Translate(t("...Missing link information:") + QStringLiteral(" #") + father +
                       QStringLiteral(" <-> #") + child + QStringLiteral(" (") + kind +
                       QStringLiteral(")"));
  }
  return lines;
}

void closeLostDongle() {
  // Without a helper form there is nothing to notify, so the call is skipped.
  if (frmHelper) DongleDisconnected();
}
