/*
 * Turns channel numbers, sync words and power indexes into texts, and reads a sync-word text back
 * into its bytes. The lookups keep no state, and a channel or power index outside its table gives
 * an empty text. SyncWordText and ParseSyncWordText share one fixed layout, so a change to one
 * needs the same change in the other.
 */
#include "dongle/RadioTables.h"

#include <QLocale>

#include "dongle/DongleText.h"
#include "app/frmHelperFormat.h"

const double kChannelMHz[kRadioChannels] = {865.125, 865.375, 865.625, 865.875, 866.125, 866.375,
                                            866.625, 866.875, 867.125, 867.375, 867.625, 867.875,
                                            868.150, 868.450, 868.825, 869.075, 869.525, 869.850};

// Rounded to the nearest word: 868.150 x 16384 = 14223769.6 is stored as 14223770, 0xD9099A.
const int kNominalChannelWords[kRadioChannels] = {
    0xD84800, 0xD85800, 0xD86800, 0xD87800, 0xD88800, 0xD89800, 0xD8A800, 0xD8B800, 0xD8C800,
    0xD8D800, 0xD8E800, 0xD8F800, 0xD9099A, 0xD91CCD, 0xD934CD, 0xD944CD, 0xD9619A, 0xD97666};

namespace {

// The labels are fixed texts; their value is the label read as a number.
const char* const kPowerLabels[kPowerLevels] = {
    "-20.95", "-19.69", "-18.62", "-17.66", "-16.63", "-15.57", "-14.65", "-13.66", "-12.57",
    "-11.52", "-10.39", "-9.31",  "-8.27",  "-7.26",  "-6.21",  "-5.20",  "-0.74",  "1.66",
    "2.67",   "3.58",   "4.60",   "5.68",   "6.60",   "7.55",   "8.57",   "9.47",   "10.39",
    "11.23",  "12.01",  "12.74",  "13.42",  "13.93",  "14.60",  "15.48",  "16.31",  "17.02"};

}  // namespace

QString ChannelFrequencyText(int channel) {
  if (channel < 0 || channel >= kRadioChannels) return QString();
  // The shortest form drops trailing zeros, so 868.150 becomes "868.15".
  return QLocale::system().toString(kChannelMHz[channel], 'g', QLocale::FloatingPointShortest);
}

QByteArray SyncWordText(int sync1, int sync2, int sync3) {
  return '$' + Hex2(sync1) + ":$" + Hex2(sync2) + ":$" + Hex2(sync3);
}

bool ParseSyncWordText(const QByteArray& text, int* sync1, int* sync2, int* sync3) {
  int bytes[3] = {0, 0, 0};
  // Where the digits start in "$11:$22:$33"; the "$" and ":" between them are not checked.
  const int at[3] = {1, 5, 9};
  for (int i = 0; i < 3; ++i) {
    // One bad pair discards the others too, so the caller never gets a mix of parsed and default
    // bytes.
    if (!TryHexToInt(text.mid(at[i], 2), &bytes[i])) {
      *sync1 = kDefaultSync1;
      *sync2 = kDefaultSync2;
      *sync3 = kDefaultSync3;
      return false;
    }
  }
  *sync1 = bytes[0];
  *sync2 = bytes[1];
  *sync3 = bytes[2];
  return true;
}

QString getPowerLevel(int index, double* dbm) {
  if (index == -1) index = kDefaultPowerLevel;
  if (index < 0 || index >= kPowerLevels) return QString();
  const QString label = QString::fromLatin1(kPowerLabels[index]);
  if (dbm) *dbm = label.toDouble();
  return label;
}
