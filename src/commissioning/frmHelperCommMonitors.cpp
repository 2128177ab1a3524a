// The commissioning line monitors: captured gateway frames into log messages
// and progress codes, and the link levels that data frames report.
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "design/DesignGlobals.h"
#include "diagnostics/SniffLine.h"
#include "dongle/DongleLog.h"
#include "dongle/DongleText.h"
#include "editor/map/MapGlobals.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "commissioning/frmHelperCommMonitors.h"
#include "design/frmHelperDesign.h"
#include "platform/TextFile.h"

namespace {

constexpr int kKindPreCommissioning = 3;
constexpr int kKindNormal = 5;
constexpr int kKindHealth = 7;
constexpr int kRidBroadcast = 253;
constexpr int kRidGroupSearch = 255;
// Highest slot number accepted from a frame. Tables indexed by slot therefore need kMaxSlot + 1
// entries, and a larger number must be dropped before it serves as an index.
constexpr int kMaxSlot = 49;
constexpr int kDataFrameMinBytes = 28;
constexpr int kDataMarker = 0x94;
constexpr int kConfiguredMarker = 0x41;
constexpr int kInvalidLevel = 252;  // raw levels from here on are out of range
// Packs two numbers into one gSlotValue entry: the power index times 10000 plus the quality class.
// The remainder by 10000 gives the class back, so a class must stay below 10000.
constexpr int kPowerWeight = 10000;

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

QString pad2(int v) { return QString::fromLatin1(Pad2(v)); }

// " (device #L Address: A)" of the design device holding the slot; "" when
// no device holds it.
QString devicePart(int slot) {
  const int i = DeviceIndexBySlot(slot);
  if (i < 0) return QString();
  return QStringLiteral(" (") + tr("device") + QStringLiteral(" #") +
         AddressLabel(i + 1) + u' ' + tr("Address:") + u' ' +
         QString::number(gDevAddress[i]) + u')';
}

// The gateway searching a loop address (kind 3, SID 0, RID above 0).
bool preCommissioningSearch(const SniffFrame& f, QString& text, int& code) {
  if (!f.isResponse()) return false;
  // The address is looked up together with its family, because sensors and the other device types
  // belong to different loop-address families.
  const int slot = DeviceSlotByLoopAddress(f.rid, f.addressFamily);
  if (slot < 1) {
    text = tr("Warning! Gateway is looking for wrong address!") + QStringLiteral(" (") +
           QString::number(f.rid) + u')';
    code = -99;
  } else if (DeviceIndexBySlot(slot) < 0) {
    text = tr("Warning! Gateway is looking for wrong slot!") + QStringLiteral(" (") +
           QString::number(slot) + u')';
    code = -99;
  } else {
    text = tr("Gateway is trying to configure slot") + u' ' + pad2(slot) + devicePart(slot) +
           QStringLiteral(" ...");
    code = -slot;
  }
  return true;
}

// The gateway reporting a slot as configured (kind 3, SID 0, RID 0).
bool slotConfigured(const SniffFrame& f, QString& text, int& code) {
  if (f.isResponse()) return false;
  int slot = 0, b7 = 0, b8 = 0;
  if (!f.byteAt(6, slot) || !f.byteAt(7, b7) || !f.byteAt(8, b8)) return false;
  // Slot 0 is refused because the slot becomes the progress code, and code 0 would report the
  // whole pre-commissioning as done.
  if (b7 != kConfiguredMarker || b8 != 0 || slot < 1 || slot > kMaxSlot) return false;
  text = tr("Slot") + u' ' + pad2(slot) + devicePart(slot) + u' ' + tr("has been configured.");
  code = slot;
  return true;
}

// The gateway's search and broadcast frames (kind 5, SID 0, a response).
void commissioningSearch(const SniffFrame& f, QString& text, int& code) {
  // Set before the early returns below. When the node list is empty the text stays empty too, and
  // CommissioningMonitor then returns false although the code has been written.
  code = -1;
  const QByteArray records = TrimDongleText(f.payload.mid(12));
  if (f.rid == kRidBroadcast) {
    text = tr("Gateway is sending a broadcast message...");
    return;
  }
  int count = 0;
  const QByteArray list = NodeListText(records, count);
  if (list.isEmpty()) return;
  if (f.rid == kRidGroupSearch) {
    text = tr("Gateway is looking for groups:") + u' ' + QString::fromLatin1(list);
    return;
  }
  text = tr("Gateway is looking for slots:") + u' ' + QString::fromLatin1(list);
  // A single node gives a list such as "7 ", which trims to 7. The unreadable list "?" comes with
  // count 0, so it is not parsed as a slot.
  if (count == 1) text += devicePart(list.trimmed().toInt());
}

// One reported parent link: recorded, or the warning that the design lacks it.
void recordParentLink(int quality, int power, int childSlot, int fatherSlot, QString& text) {
  const int raw = QualityValueX4(quality);
  const int qualityClass = QualityClassOrZero(quality);
  if (!RecordLinkLevel(raw, qualityClass, power, childSlot, fatherSlot))
    text += kCrLf + tr("WARNING: THIS LINK IS NOT PRESENT IN THE CURRENT DESIGN!");
}

// A data frame towards the gateway (kind 5, RID 0, a request, ML 28 or more).
bool dataFrame(const SniffFrame& f, QString& text, int& code) {
  if (f.rid != 0 || f.isResponse() || f.ml < kDataFrameMinBytes) return false;
  int slot = 0, marker = 0, q1 = 0, q2 = 0;
  if (!f.byteAt(7, slot) || !f.byteAt(8, marker) || marker != kDataMarker) return false;
  // One quality byte per parent, 22 for the first and 23 for the second, matched to the parents in
  // the order ParentsOfSlot finds them in the design's link list.
  if (!f.byteAt(22, q1) || !f.byteAt(23, q2)) return false;
  // Code 0 ends the commissioning as done: a frame about slot 0 must not.
  code = slot > 0 ? slot : -1;
  const bool fromGateway = f.sid == 0;
  const QString sender = fromGateway ? tr("Gateway")
                                     : tr("Slot") + u' ' + pad2(f.sid) + devicePart(f.sid);
  text = sender + u' ' + tr("is sending data of slot") + u' ' + pad2(slot) + devicePart(slot) +
         u' ' + (fromGateway ? tr("as echo") : tr("to gateway"));
  LogDongleLine(kCrLfBytes + f.payload);
  int count = 0, firstSlot = 0, secondSlot = 0, firstPower = 0, secondPower = 0;
  // A slot with no device or no parent link in the design still gives its message; just the
  // recording of levels is skipped.
  if (!ParentsOfSlot(slot, count, firstSlot, secondSlot, firstPower, secondPower))
    return true;
  recordParentLink(q1, firstPower, slot, firstSlot, text);
  // With one parent the second slot and power keep their initial 0, so recording them would look
  // for a link from slot 0, the gateway.
  if (count == 2) recordParentLink(q2, secondPower, slot, secondSlot, text);
  return true;
}

}  // namespace

// Kind 3 frames from SID 0 show progress: RID 1 and up is a search, RID 0 a finished slot. A
// response of kind 5 or 7 means the gateway has moved on to normal traffic and ends the phase with
// code 0. On false the code may be left unwritten, so callers must test the result first.
bool PreCommissioningMonitor(const QByteArray& line, QString& text, int& code) {
  text.clear();
  QByteArray payload;
  SniffFrame f;
  if (!SniffPayload(line, kSniffShortestMonitoredLine, payload) || !ReadSniffFrame(payload, f))
    return false;
  if (f.sid == 0 && f.kind == kKindPreCommissioning) {
    if (f.rid >= 1) return preCommissioningSearch(f, text, code);
    return slotConfigured(f, text, code);
  }
  if ((f.kind == kKindNormal || f.kind == kKindHealth) && f.isResponse()) {
    text = tr("Pre-commissioning executed.");
    code = 0;
    return true;
  }
  return false;
}

// The kind is read on its own first, so frames of other kinds are dropped before the full frame is
// parsed. A kind 7 frame ends the commissioning whatever its sender; kind 5 is tried as a gateway
// search when it is a response from SID 0, otherwise as a data frame.
bool CommissioningMonitor(const QByteArray& line, QString& text, int& code) {
  text.clear();
  QByteArray payload;
  int ml = 0, kind = 0;
  if (!SniffPayload(line, kSniffShortestMonitoredLine, payload) || !SniffKind(payload, ml, kind))
    return false;
  if (kind != kKindNormal && kind != kKindHealth) return false;
  SniffFrame f;
  if (!ReadSniffFrame(payload, f)) return false;
  if (kind == kKindHealth) {
    code = 0;
    text = tr("Commissioning executed.");
  } else if (f.sid == 0 && f.isResponse()) {
    commissioningSearch(f, text, code);
  } else if (!dataFrame(f, text, code)) {
    return false;
  }
  return !text.isEmpty();
}

// Each record is four hexadecimal characters, node then flags, and an incomplete tail is ignored.
// Marking nodes in a table sorts them and removes duplicates: "0C00030003" gives 12, then 3, skips
// the tail "03" and returns "3 12 " with count 2. Nodes above 49 are passed over, and both early
// returns leave count at 0.
QByteArray NodeListText(const QByteArray& records, int& count) {
  count = 0;
  bool listed[kMaxSlot + 1] = {};
  for (int at = 0; at + 4 <= records.size(); at += 4) {
    int node = 0, flags = 0;
    if (!HexPair(records, at, node) || !HexPair(records, at + 2, flags))
      return QByteArrayLiteral("?");
    if (flags & 0x80) return QByteArray();
    if (node <= kMaxSlot) listed[node] = true;
  }
  QByteArray text;
  for (int node = 0; node <= kMaxSlot; ++node) {
    if (!listed[node]) continue;
    ++count;
    text += QByteArray::number(node) + ' ';
  }
  return text;
}

bool ParentsOfSlot(int slot, int& count, int& firstSlot, int& secondSlot,
                               int& firstPower, int& secondPower) {
  count = 0;
  const int i = DeviceIndexBySlot(slot);
  if (i < 0) return false;
  // Stops at two parents in link order, without looking at the link type. Outputs for a parent
  // that is not found are left as the caller set them.
  for (int k = 0; k < gLinkCount && count < 2; ++k) {
    if (gLinkChild[k] != gDevId[i]) continue;
    const int f = DeviceIndexById(gLinkFather[k]);
    // A father id that is not in the design gets the same value DeviceSlotById gives, so
    // RecordLinkLevel can still match the link by its slots.
    const int fatherSlot = f >= 0 ? gDevSlot[f] : kNoSlotForId;
    const int fatherPower = f >= 0 ? gDevPower[f] : -1;
    if (count == 0) {
      firstSlot = fatherSlot;
      firstPower = fatherPower;
    } else {
      secondSlot = fatherSlot;
      secondPower = fatherPower;
    }
    ++count;
  }
  return count > 0;
}

bool RecordLinkLevel(int raw, int qualityClass, int power, int childSlot,
                                 int fatherSlot) {
  int k = 0;
  while (k < gLinkCount && (DeviceSlotById(gLinkChild[k]) != childSlot ||
                            DeviceSlotById(gLinkFather[k]) != fatherSlot))
    ++k;
  if (k >= gLinkCount) return false;
  int& level = gSlotState[k];
  // An out-of-range reading sets -1, and that sticks: later readings no longer change it.
  // Otherwise -2 is replaced by the first reading and the highest one is kept. Readings 80, 60, 95
  // give 80, 80, 95; a following 252 gives -1, and a 100 after it leaves -1.
  if (raw >= kInvalidLevel)
    level = -1;
  else if (level == -2 || (level != -1 && level < raw))
    level = raw;
  // An unknown power of -1 counts as 0, since a negative total would break the remainder that
  // recovers the class. Power 12 with class 3 is stored as 120003.
  const int weighted = (power == -1 ? 0 : power * kPowerWeight) + qualityClass;
  int& value = gSlotValue[k];
  // The entry with the lowest class wins, together with the power reported at that moment; -1
  // means nothing is recorded yet. After 120003, class 4 changes nothing and class 2 at power 12
  // stores 120002.
  if (value == -1 || qualityClass < value % kPowerWeight) value = weighted;
  if (gLinkLevelRepaint) gLinkLevelRepaint();
  return true;
}
