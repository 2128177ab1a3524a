// The node information report: bank B of one device read over the radio
// and written out as plain text (network identity, channels, power, its
// place in the mesh with the quality of each link), and the presence check
// that only asks whether a device answers at an address.
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleText.h"
#include "dongle/RadioFrames.h"
#include "dongle/RadioRequest.h"
#include "dongle/RadioTables.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperNodeInfo.h"
#include "platform/TextFile.h"

namespace {

// Added to an address to ask for the presence check: 1005 checks address 5.
constexpr int kPresenceFlag = 1000;
// Reply lengths of the three bank parts: 48, 48 and 32 registers, each behind the 6 bytes that
// ReadNodeInfo() skips.
constexpr int kPartLengths[3] = {54, 54, 38};

class Report {
 public:
  void line(const QString& label, const QString& value) {
    m_text += PadLabelValue(label, value) + kCrLf;
  }
  void line(const QString& label, const QByteArray& value) {
    line(label, QString::fromLatin1(value));
  }
  QString& text() { return m_text; }

 private:
  QString m_text;
};

QString entryLabel(const char* word, int number) {
  return u' ' + QLatin1String(word) + u'#' + QString::fromLatin1(Pad2(number));
}

QByteArray two(int value) { return Pad2(value); }

QString syncText(const int* b) {
  return QStringLiteral("$%1:$%2:$%3")
      .arg(QString::fromLatin1(Hex2(b[2])), QString::fromLatin1(Hex2(b[3])),
           QString::fromLatin1(Hex2(b[4])));
}

QString powerText(int index) { return getPowerLevel(index, nullptr) + QStringLiteral(" dBm"); }

// A link quality byte: its level, and its class by name (255 = no value).
QString linkText(int q) {
  return QString::fromLatin1(RssiText(QualityValueX4(q))) +
         QStringLiteral(" dBm ") + Translate(QStringLiteral("quality")) + QStringLiteral(" = ") +
         QualityName(QualityClassOrZero(q));
}

QByteArray registerText(int value) { return RegisterByteText(value); }

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Reads the registers as radioRegisters() lays them out: sync word in 2-4, the channels of the
// first two phases in 5 and 6, power in 24. The slot is for nodes only, because register 26 of a
// gateway holds a child degree.
void identity(Report& r, const int* b, bool node) {
  r.line(QStringLiteral("Sync word"), syncText(b));
  if (node) r.line(QStringLiteral("Slot"), two(b[26]));
  r.line(QStringLiteral("Channel"), two(b[5]));
  r.line(QStringLiteral("Bk. Channel"), two(b[6]));
  r.line(QStringLiteral("Output Power"), powerText(b[24]));
}

void gatewayLines(Report& r, const int* b) {
  identity(r, b, false);
  r.line(QStringLiteral("Nodes on net"), two(b[25]));
  // Counts the places with a slot of 1 to 49; unused ones hold 0xFF and drop out.
  int children = 0;
  for (int reg = 34; reg <= 65; ++reg)
    if (inRange(b[reg], 1, 49)) ++children;
  r.line(QStringLiteral("Nr. Childs"), two(children));
  // Takes the entries from the front, so it relies on the used places having no gaps. Child 1 has
  // its slot in register 34 and its link quality in 66.
  for (int j = 1; j <= children; ++j) {
    r.line(entryLabel("slot", j), two(b[33 + j]));
    r.line(entryLabel("rssi", j), linkText(b[65 + j]));
  }
  for (int i = 1; i <= 8; ++i)
    r.line(QStringLiteral("Child degree %1").arg(i), registerText(b[25 + i]));
}

void nodeLines(Report& r, const int* b) {
  identity(r, b, true);
  // Slot 0 is valid for a parent, whereas children start at 1.
  const int parents = (inRange(b[27], 0, 49) ? 1 : 0) + (inRange(b[29], 0, 49) ? 1 : 0);
  r.line(QStringLiteral("Nr. Parent"), two(parents));
  // Parent 1 uses registers 27 (slot), 28 (degree) and 64 (quality); parent 2 uses 29, 30 and 66.
  for (int p = 1; p <= parents; ++p) {
    r.line(entryLabel("slot", p), two(b[25 + 2 * p]));
    r.line(entryLabel("rssi", p), linkText(b[62 + 2 * p]));
    r.line(entryLabel("degree", p), registerText(b[26 + 2 * p]));
  }
  int children = 0;
  for (int reg = 31; reg <= 34; ++reg)
    if (inRange(b[reg], 1, 49)) ++children;
  r.line(QStringLiteral("Nr. Childs:"), two(children));
  // A node keeps one degree byte for all its children (the last line), none
  // per child, so the child entries show slot and link only.
  for (int c = 1; c <= children; ++c) {
    // Child 1 has its slot in register 31 and its quality in 60.
    r.line(entryLabel("slot", c), two(b[30 + c]));
    r.line(entryLabel("rssi", c), linkText(b[59 + c]));
  }
  for (int d = 1; d <= 8; ++d)
    r.line(QStringLiteral("Descendant %1").arg(d), registerText(b[35 + d]));
  r.line(QStringLiteral("Child degree"), registerText(b[35]));
}

}  // namespace

QString NodeInfoReport(int type, const int bankB[128], int rssi) {
  Report report;
  // Type 0 is the gateway; every other type is read with the node layout, so a wrong type
  // mislabels the registers.
  if (type == 0)
    gatewayLines(report, bankB);
  else
    nodeLines(report, bankB);
  return report.text() + kCrLf + QStringLiteral("Dongle - device RSSI: ") +
         QString::fromLatin1(RssiText(rssi)) + QStringLiteral(" dBm");
}

bool ReadNodeInfo(int type, int s1, int s2, int s3, int channel, int address,
                              const QString& caption, ProgressView* view, QString& errorText,
                              QString& report, int& rssi) {
  // Both outputs are reset first, so after a failure or a presence check the report is empty and
  // rssi is -1.
  report.clear();
  rssi = -1;
  const bool presence = address >= kPresenceFlag;
  if (presence) address -= kPresenceFlag;
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  const QList<QByteArray> parts =
      BuildBankReadRequests('B', a.radio, a.kind, a.channel, a.channel, a.syncText);
  RadioRequest request;
  request.wake();
  request.pause(cfgDBCRM);
  const int first = request.add(parts.at(0));
  // One answered part is enough to prove presence, which spares two radio exchanges.
  if (!presence) {
    request.add(parts.at(1));
    request.add(parts.at(2));
  }
  const bool ran = request.run(caption, view, errorText);
  QList<int> data;
  if (presence) {
    // Set before the reply is tested, so it also stands after a successful check; callers go by
    // the return value.
    errorText = Translate(QStringLiteral("Wrong data received"));
    return ran && request.reply(first, kPartLengths[0], 6, data);
  }
  if (!ran) {
    ShowOperationFailed(errorText);
    return false;
  }
  errorText = Translate(QStringLiteral("Wrong data received"));
  int bankB[kBankRegisters];
  int sum = 0;
  for (int part = 0; part < 3; ++part) {
    int level = 0;
    // Relies on the three requests having consecutive indexes from first on. The exact length
    // check also guarantees 48, 48 and 32 values, so bankB is completely filled without being
    // initialised.
    if (!request.reply(first + part, kPartLengths[part], 6, data, &level)) return false;
    for (int j = 0; j < data.size(); ++j) bankB[48 * part + j] = data.at(j);
    sum += level;
  }
  errorText.clear();
  // The mean level of the three replies, rounded down: 181, 182 and 184 give 547 / 3 = 182.
  rssi = sum / 3;
  report = NodeInfoReport(type, bankB, rssi);
  return true;
}
