// The texts of the gateway's log events, shared by the log report and the
// diagnostic runs that show gateway events of their own replies.
#include <QColor>
#include <QStringList>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"
#include "diagnostics/frmHelperGatewayEvents.h"

namespace {

enum EventKind { kLinkLost = 0, kSetDateTime = 1, kStatusChanged = 2, kNodeNetChanged = 3 };

// Status byte of a node (event kind 2).
constexpr int kAntiTamper = 0x80;
constexpr int kBatteryLow = 0x40;
// Works the other way round from its neighbours: statusFlags reports REJOIN when this bit is
// clear.
constexpr int kAttached = 0x20;
constexpr int kReedSwitch = 0x10;
// Mesh status byte (event kind 3): above this the node is in the mesh.
constexpr int kMeshJoined = 6;

QString T(const char* text) { return Translate(QString::fromLatin1(text)); }
QString pad2(int v) { return QString::fromLatin1(Pad2(v)); }

// " (ANTI-TAMPER/BATTERY LOW/...)" of a status byte.
QString statusFlags(int s) {
  // Several flags can show at once, and NORMAL appears only when no other flag applies. For
  // example 0x20 gives " (NORMAL)", 0x60 gives " (BATTERY LOW)", and 0x00 gives " (REJOIN)"
  // because the attached bit is missing.
  QStringList flags;
  if (s & kAntiTamper) flags << T("ANTI-TAMPER");
  if (s & kBatteryLow) flags << T("BATTERY LOW");
  if (s & kReedSwitch) flags << T("REED SWITCH");
  if (!(s & kAttached)) flags << T("REJOIN");
  if (flags.isEmpty()) flags << T("NORMAL");
  return QStringLiteral(" (") + flags.join(u'/') + u')';
}

}  // namespace

QString SlotDeviceText(int slot, bool useDesign) {
  if (!useDesign) return QString();
  const int i = DeviceIndexBySlot(slot);
  if (i < 0) return QStringLiteral("???");
  return u'[' + T("Device:") + QStringLiteral(" #") + AddressLabel(i + 1) + u' ' +
         T("Address:") + u' ' + QString::number(gDevAddress[i]) + u']';
}

QString DecodeGatewayEvent(int kind, int value, int dataLength, bool useDesign,
                                       bool detail, const QByteArray& data) {
  Q_UNUSED(value);  // the gateway's own value; nothing of it is shown
  // The quint8 step keeps bytes above 127 positive; without it they could turn negative where char
  // is signed.
  auto d = [&data](int i) { return i < data.size() ? int(quint8(data.at(i))) : 0; };
  auto slotText = [&](int i) { return pad2(d(i)) + SlotDeviceText(d(i), useDesign); };
  const QString sep = QStringLiteral("; ");
  switch (kind) {
    case kLinkLost:
      if (!detail) return T("Link lost");
      return T("Link lost") + sep + T("Parent slot:") + u' ' + slotText(0) + sep +
             T("Child slot:") + u' ' + slotText(1);
    case kSetDateTime:
      return T("Set DateTime") + (detail ? QStringLiteral(";") : QString());
    case kStatusChanged: {
      if (!detail) return T("Status changed");
      QString text = T("Status changed") + sep + T("Slot:") + u' ' + slotText(0) + sep +
                     T("Status byte:") + u' ' + pad2(d(1)) + statusFlags(d(1));
      // Tests dataLength rather than data.size(), because recordLine pads short data to four bytes
      // and a register the record never held would otherwise be shown.
      if (useDesign && dataLength >= 3) {
        text += sep + T("Reg. #2 = ") + pad2(d(2));
        const int i = DeviceIndexBySlot(d(0));
        if (i >= 0) {
          QColor colour;
          // The -1 tells DeviceStatusText that the record has no fourth data byte. The colour is
          // only needed to make the call and is dropped.
          text += QStringLiteral(" (") +
                  DeviceStatusText(d(2), gDevType[i], dataLength > 3 ? d(3) : -1, colour) + u')';
        }
      }
      return text;
    }
    case kNodeNetChanged:
      if (!detail) return T("Node net changed");
      // The comparison is strict: a mesh status byte of 6 reads DETACHED, 7 reads OK.
      return T("Node net changed") + sep + T("Slot:") + u' ' + slotText(0) + sep +
             T("Mesh status byte:") + u' ' + pad2(d(1)) + QStringLiteral(" (") +
             (d(1) > kMeshJoined ? T("OK") : T("DETACHED")) + u')';
    default:
      return u'[' + pad2(kind) + QStringLiteral("] ???");
  }
}
