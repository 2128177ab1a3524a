// The diagnostic report's detailed tables: every link of the gateway and of
// every node as a block of text, measured by the quality byte that the
// record stored for it, and the raw register tables.
#include <algorithm>
#include <functional>
#include <vector>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "reports/DiagStatusCells.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapGlobals.h"
#include "reports/ConfigReport.h"
#include "reports/ConfigReportCells.h"
#include "reports/DiagReport.h"
#include "reports/frmReportHelperU.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"

namespace DiagReport {

namespace {

// Builds the tables that show each link as a block of text, first for the gateway and then for the
// other devices, and after them the raw register tables. For each device the links are collected
// from the design and ranked by the slot of the device at the other end; that rank picks both the
// stored quality byte and the cell the block goes into. gatewayBlock and nodeBlock turn the byte
// into colour, measurements and status, and mark the result when a link is not good enough. Blocks
// for detached devices carry no measurements and set no mark.
constexpr int kBlockRowHeight = 112;
constexpr int kRegisterRowHeight = 40;
constexpr int kGatewayQualities = 32;
// Two parent and four child columns follow three leading ones, which gives the nine columns of the
// node table. The register indexes and row positions in AddNodesLinksDetail rely on these numbers.
constexpr int kParentColumns = 2;
constexpr int kChildColumns = 4;

QString t(const char* text) { return Translate(QLatin1String(text)); }

bool validDevice(int d) { return d >= 0 && d < gDeviceCount && d < kMaxDevices; }
// False for an index outside the design, so such a link goes on to the measured branch.
bool detached(int d) { return validDevice(d) && gDiagTamper[d] == 3; }

// A stored quality byte; a value never stored reads as "no value".
int storedByte(int value) { return value < 0 ? 255 : value; }

// Yields the numeric power level through the pointer and ignores the text that is returned. An
// index outside the design gives -1.0.
double transmitDbm(int d) {
  double dbm = -1.0;
  if (validDevice(d)) getPowerLevel(gDevPower[d], &dbm);
  return dbm;
}

// The first three lines of a link's block: the device at the other end, its
// address with its family letter, and the link's type.
QString blockHead(int f, int linkType) {
  // The blank in front keeps the "?" from being read as a font mark. Address and link type are
  // left out for such a device.
  if (!validDevice(f)) return QStringLiteral(" ???");
  return t("DEVICE") + QStringLiteral(" #") + AddressLabel(f + 1) + kCrLf +
         t("Address:") + u' ' + QString::number(gDevAddress[f]) + u' ' +
         ConfigReport::FamilyLetter(gDevType[f]) + kCrLf + DiagCells::LinkTypeCell(linkType).text;
}

// Begins and ends with a line break, so callers can append it straight after the block head and go
// on with the next text.
QString measureLines(int rssi, double dbm) {
  return kCrLf + t("Attenuation:") + kCrLf + QString::fromUtf8(RssiDbmText(rssi, dbm)) +
         QStringLiteral(" dB") + kCrLf + t("RSSI:") + kCrLf +
         QString::fromUtf8(RssiText(rssi)) + QStringLiteral(" dBm") + kCrLf;
}

// The positions of links whose other ends are `ends`, ordered by those
// devices' slots (the first position holding the device's slot).
QList<int> positionsBySlot(const QList<int>& ends) {
  std::vector<int> slots;
  // Ends with the slots 9, 4, 7 sort to 4, 7, 9 and get the positions 2, 0, 1. An end outside the
  // design counts as slot -1 and so ranks ahead of the occupied slots.
  for (int end : ends) slots.push_back(validDevice(end) ? gDevSlot[end] : -1);
  std::vector<int> sorted = slots;
  std::sort(sorted.begin(), sorted.end());
  QList<int> positions;
  for (size_t i = 0; i < slots.size(); ++i)
    positions << int(std::find(sorted.begin(), sorted.end(), slots[i]) - sorted.begin());
  return positions;
}

QString gatewayBlock(int c, int q, DiagReportResult& result) {
  QString block = blockHead(c, kPrimaryLink);
  QString status;
  // The stored byte is not looked at for a detached child: no measurements are printed and the
  // report is not marked because of it.
  if (detached(c)) {
    block.prepend(QStringLiteral("$o"));
    status = t("DETACHED");
  } else {
    const int byte = storedByte(q);
    const int rssi = QualityValueX4(byte);
    const int measured = QualityClassOrZero(byte);
    QString code = QString::fromLatin1(RssiColourCode(rssi));
    // A cell colour has to start with "$"; whatever else RssiColourCode returns is replaced by
    // "$o", so it does not show up as text in the cell.
    if (!code.startsWith(u'$')) code = QStringLiteral("$o");
    block = code + block + measureLines(rssi, transmitDbm(c)) + LinkQualityName(rssi);
    const char* const states[] = {"Not available/Lost", "Search", "Missing", "Available"};
    // The class is clamped to 0..3 to index the four texts. Class 3 prints "Available"; with class
    // 2 the cell says "Missing" and the report is marked.
    status = t(states[qBound(0, measured, 3)]);
    if (measured < 3) result.marked = true;
  }
  return block + kCrLf + t("Status:") + kCrLf + status;
}

QString nodeBlock(int i, int f, int linkType, int q, DiagReportResult& result) {
  QString block = blockHead(f, linkType);
  // It is enough that one end is detached. The block then ends after this word and leaves the mark
  // alone.
  if (detached(i) || detached(f)) return QStringLiteral("$o") + block + kCrLf + t("DETACHED");
  const int byte = storedByte(q);
  const int rssi = QualityValueX4(byte);
  const int measured = QualityClassOrZero(byte);
  // Two classes are in play: `measured` comes from the byte alone and is shown as the error rate,
  // while `c` combines it with the level and decides quality, colour and mark. Any `c` other than
  // 2 or 3 marks the report.
  const int c = ClassifyRssi(rssi, measured);
  if (c != 2 && c != 3) result.marked = true;
  // The byte comes from device i's registers, so the attenuation is worked out with the transmit
  // power of f, the device at the other end.
  return DiagCells::QualityCell(c).code + block + measureLines(rssi, transmitDbm(f)) +
         t("Error rate:") + kCrLf + QualityName4(measured) + kCrLf + t("Quality:") +
         kCrLf + QualityName(c);
}

// -1 stands for a register that was not stored; other values are printed as plain numbers.
QString registerCell(int value) {
  return value == -1 ? QStringLiteral("$o") + t("UNK") : QString::number(value);
}

}  // namespace

void AddGatewayLinksDetail(TfrmReportHelper& rep, const DiagRegisterStore& store,
                           DiagReportResult& result) {
  rep.AddSpacer(1);
  rep.AddText(t("GATEWAY LINKS DETAILED STATUS"), 2);
  QList<int> links, children;
  for (int l = 0; l < gLinkCount && l < kMaxLinks; ++l) {
    // With no device loaded, gDevId[0] describes nothing, so the count is tested before it is
    // compared.
    if (gDeviceCount < 1 || gLinkFather[l] != gDevId[0]) continue;
    links << l;
    children << DeviceIndexById(gLinkChild[l]);
  }
  const QList<int> positions = positionsBySlot(children);
  QList<QStringList> rows;
  // The numbered rows are created first because the blocks are placed by rank and not in link
  // order: with child slots 9 and 4, the first link fills row 2 and the second row 1.
  for (int j = 0; j < links.size(); ++j) rows << QStringList{QString::number(j + 1), QString()};
  for (int j = 0; j < links.size(); ++j) {
    const int k = positions.at(j);
    // The gateway reports 32 children; one beyond them has no value.
    if (k >= kGatewayQualities) continue;
    // The same rank indexes the row and the gateway's values, as these are taken to be in the
    // order of the children's slots.
    rows[k][1] = gatewayBlock(children.at(j), store.gateway[k], result);
  }
  ConfigReport::AddTableRows(rep, kBlockRowHeight, {{t(">N."), 24}, {t("|Child"), 200}}, rows);
}

void AddNodesLinksDetail(TfrmReportHelper& rep, const DiagRegisterStore& store,
                         DiagReportResult& result) {
  rep.AddSpacer(1);
  rep.AddText(t("NODES LINKS DETAILED STATUS"), 2);
  QList<QStringList> rows;
  // Starts at 1 because index 0 is the gateway, whose links have the table above.
  for (int i = 1; i < gDeviceCount && i < kMaxDevices; ++i) {
    QString address = QString::number(gDevAddress[i]) + u' ' + ConfigReport::FamilyLetter(gDevType[i]);
    if (detached(i)) address = QStringLiteral("$o") + address + kCrLf + t("DETACHED");
    QStringList row{AddressLabel(i + 1), DeviceTypeName(gDevType[i]),
                    address};
    // Adds the six empty cells for parents and children, so they can be set by index and a link
    // that does not exist leaves a blank cell.
    for (int c = 3; c <= 8; ++c) row << QString();
    const DeviceRegisterSet* set = store.ofDevice(i);
    // The array starts at 0 and register numbers at 1, so index 13 is R.14. A device without a
    // stored set answers -1 for every register, which nodeBlock reads as "no value".
    auto reg = [set](int index) { return set ? set->registers1to19[index] : -1; };
    // Parents by the slots of their fathers, children by the slots of theirs.
    for (const bool parents : {true, false}) {
      QList<int> links, ends;
      for (int l = 0; l < gLinkCount && l < kMaxLinks; ++l) {
        // Device i is the child of its parent links and the father of its child links, so the end
        // that is compared swaps between the two passes.
        if ((parents ? gLinkChild[l] : gLinkFather[l]) != gDevId[i]) continue;
        links << l;
        ends << DeviceIndexById(parents ? gLinkFather[l] : gLinkChild[l]);
      }
      const QList<int> positions = positionsBySlot(ends);
      const int columns = parents ? kParentColumns : kChildColumns;
      for (int j = 0; j < links.size(); ++j) {
        const int k = positions.at(j);
        if (k >= columns) continue;  // more than the mesh allows: no column for it
        // Parents use the indexes 13 and 14, children 15 to 18. The second child has k = 1, so its
        // byte is at index 16 and its block goes into column 6.
        const int q = reg(parents ? 13 + k : 15 + k);
        row[(parents ? 3 : 5) + k] = nodeBlock(i, ends.at(j), gLinkType[links.at(j)], q, result);
      }
    }
    rows << row;
  }
  ConfigReport::AddTableRows(
      rep, kBlockRowHeight,
      {{t(">N."), 24},
       {t("|Type"), 100},
       {t(">Device address"), 100},
       {t("|Parent") + QStringLiteral(" 1"), 100},
       {t("|Parent") + QStringLiteral(" 2"), 100},
       {t("|Child") + QStringLiteral(" 1"), 100},
       {t("|Child") + QStringLiteral(" 2"), 100},
       {t("|Child") + QStringLiteral(" 3"), 100},
       {t("|Child") + QStringLiteral(" 4"), 100}},
      rows);
}

void AddRegisterTables(TfrmReportHelper& rep, const DiagRegisterStore& store) {
  struct Group {
    QString title;
    QStringList headers;
    // Receives the position of the header, counted from 0, and not the register number printed in
    // it.
    std::function<int(const DeviceRegisterSet&, int)> value;
  };
  QStringList r1, r30, r64;
  for (int r = 1; r <= 19; ++r) r1 << QStringLiteral(">R.") + QString::number(r);
  for (int r = 30; r <= 35; ++r) r30 << QStringLiteral(">R.") + QString::number(r);
  // The four parts of register 36 follow the six headers for 30 to 35, so positions 0 to 5 belong
  // to one array and 6 to 9 to the other: position 7 is R.36_2.
  for (int r = 1; r <= 4; ++r) r30 << QStringLiteral(">R.36_") + QString::number(r);
  for (int r = 1; r <= 17; ++r) r64 << t(">R.64_") + QString::number(r);
  const Group groups[] = {
      {t("DEVICES REGISTERS") + QStringLiteral(" 1 - 19"), r1,
       [](const DeviceRegisterSet& s, int c) { return s.registers1to19[c]; }},
      {t("DEVICES REGISTERS") + QStringLiteral(" 30 - 35, 36"), r30,
       [](const DeviceRegisterSet& s, int c) {
         return c < 6 ? s.registers30to35[c] : s.register36[c - 6];
       }},
      {t("DEVICES REGISTER") + QStringLiteral(" 64"), r64,
       [](const DeviceRegisterSet& s, int c) { return s.register64[c]; }}};
  // Takes the place of a missing set, so the value functions always get a valid reference and the
  // device still has its row.
  DeviceRegisterSet none;
  none.clear();
  bool first = true;
  for (const Group& g : groups) {
    if (!first) rep.AddSpacer(1);
    first = false;
    rep.AddText(g.title, 2);
    QList<ConfigReport::Column> columns{{t(">Device"), 48}, {t("|SLOT"), 58}};
    // Columns and cells are both counted from the headers, which keeps them equal in number. The
    // first group has 19 headers and so 21 columns, 48 + 58 + 19 * 32 = 714 wide.
    for (const QString& h : g.headers) columns.append({h, 32});
    QList<QStringList> rows;
    // The gateway at index 0 is left out, as its values are kept in a separate array and not in a
    // device set.
    for (int d = 1; d < gDeviceCount && d < kMaxDevices; ++d) {
      const DeviceRegisterSet* set = store.ofDevice(d);
      QStringList row{AddressLabel(d + 1), QString::number(gDevSlot[d])};
      for (int c = 0; c < g.headers.size(); ++c) row << registerCell(g.value(set ? *set : none, c));
      rows << row;
    }
    ConfigReport::AddTableRows(rep, kRegisterRowHeight, columns, rows);
  }
}

}  // namespace DiagReport
