// Device numbers as the user sees them: the address label of each number
// (position + 1 in the design), and the masters word of an R. Indicator (the
// numbers of up to two devices it repeats) as a list of labels "5;12".
#include "app/AppGlobals.h"
#include "design/DesignGlobals.h"
#include "design/frmHelperAddresses.h"

namespace {

constexpr int kFirstMasterNumber = 2;  // the gateway (number 1) is never a master
constexpr int kMasterCount = 2;

}  // namespace

void MastersText(int word, QString& masters, QString labels[2], int numbers[2]) {
  masters.clear();
  for (int k = 0; k < kMasterCount; ++k) {
    labels[k].clear();
    numbers[k] = -1;
  }
  if (word <= 0) return;
  for (int k = 0; k < kMasterCount; ++k) {
    const int number = (word >> (8 * k)) & 0xFF;
    // A second master without a first is not shown.
    if (number == 0) return;
    numbers[k] = number;
    if (number > kMaxDevices) continue;
    labels[k] = gAddressLabel[number];
    if (!masters.isEmpty()) masters += u';';
    masters += labels[k];
  }
}

int DeviceNumberOfLabel(const QString& label) {
  for (int n = kFirstMasterNumber; n <= kMaxDevices; ++n)
    if (gAddressLabel[n] == label) return n;
  return -1;
}

bool ParseLabelList(const QString& text, int& word) {
  word = 0;
  if (text.isEmpty()) return true;
  if (!text.contains(u';')) {
    const int number = DeviceNumberOfLabel(text);
    if (number < 0) return false;
    word = number;
    return true;
  }
  if (text.contains(QStringLiteral(";;"))) return false;
  // Labels are compared exactly, blanks included; a third item is ignored.
  const QStringList items = text.split(u';');
  int result = 0;
  for (int k = 0; k < kMasterCount && k < items.size(); ++k) {
    if (k == 1 && items.size() == 2 && items.at(1).isEmpty()) break;  // the closing ";"
    // An empty item names no device, even where a label of the table is empty.
    if (items.at(k).isEmpty()) return false;
    const int number = DeviceNumberOfLabel(items.at(k));
    if (number < 0) return false;
    result |= number << (8 * k);
  }
  word = result;
  return true;
}
