/*
 * Turns the raw texts of survey grid rows and the values of the loaded design into the cells,
 * lines and footers the report prints. The row functions read a grid row by fixed column numbers
 * and return cells in the order of the table's headers, ready for AddTableRows. A colour mark such
 * as "$y" at the start of a cell is part of its text, so stored texts go through Literal first.
 * The survey functions work from their arguments, whereas DeviceCell and DeviceRow read the global
 * design arrays and need the design loaded before them.
 */
#include "reports/ConfigReportCells.h"

#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapTexts.h"
#include "platform/TextFile.h"
#include "reports/ReportModel.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDeviceStatus.h"

namespace ConfigReport {

namespace {

// A whole number of a grid cell; *ok false for anything else.
int cellNumber(const QStringList& row, int col, bool* ok) {
  // A column the row lacks reads as empty text, which is not a number either.
  return row.value(col).trimmed().toInt(ok);
}

// toInt gives 0 on failure, so the flag is what keeps an unreadable cell apart from a real 0.
int cellNumberOr(const QStringList& row, int col, int fallback) {
  bool ok = false;
  const int value = cellNumber(row, col, &ok);
  return ok ? value : fallback;
}

// The colour code of a quality class in the survey tables.
QString classColour(int qualityClass) {
  // Class 0 and unknown classes get no mark here, unlike in LinkQualityCell, where they turn red.
  switch (qualityClass) {
    case 1: return QStringLiteral("$r");
    case 2: return QStringLiteral("$y");
    case 3: return QStringLiteral("$g");
    default: return QString();
  }
}

// Tests the design's device count as well as the capacity of the arrays, so an index that passes
// can be used on the gDev arrays.
bool validDevice(int index) { return index >= 0 && index < gDeviceCount && index < kMaxDevices; }

}  // namespace

QString Literal(const QString& text) {
  // A space in front keeps stored text from starting with a mark: a location "$red door" becomes "
  // $red door" and is not cut or coloured. Marks further inside the text are not looked for.
  if (text.startsWith(u'?') || Report::colourCode(text.left(2), nullptr)) return u' ' + text;
  return text;
}

QString FooterText(const QDate& today, const QString& reportFooter, const char* fallback) {
  // Midnight merely completes the QDateTime, as the pattern prints no time. The pattern is itself
  // translated, so a language can set its own date order.
  const QString date =
      FormatDateTimeText(QDateTime(today, QTime(0, 0)), Translate(QStringLiteral("yyyy/mm/dd")));
  return date + u' ' +
         (reportFooter.isEmpty() ? Translate(QLatin1String(fallback)) : reportFooter);
}

QString PictureFooter(const QString& areaName, int n, const QString& notes) {
  QString shortened = CharListText(notes, 80);
  // Keeps the footer from ending in a bare colon when there are no notes.
  if (shortened.isEmpty()) shortened = QStringLiteral("/");
  return areaName + QStringLiteral(" - ") + Translate(QStringLiteral("CONFIGURATION IMAGE")) +
         QStringLiteral(" #") + QString::number(n) + QStringLiteral(" : ") + shortened;
}

QString ChannelText(int channel) {
  // Only the channels of the frequency table have a frequency.
  if (channel < 0 || channel >= kRadioChannels) return QStringLiteral("???");
  return QString::fromLatin1(Pad2(channel)) + QStringLiteral(" [") +
         ShortestDecimalText(kChannelMHz[channel]) + QStringLiteral(" MHz]");
}

QString ChannelText(const QString& channel) {
  bool ok = false;
  const int value = channel.trimmed().toInt(&ok);
  return ok ? ChannelText(value) : QStringLiteral("???");
}

QString SyncWordLine(const QString& s1, const QString& s2, const QString& s3) {
  // One missing part is enough to count the word as unassigned; "1A", "2B" and "3C" give
  // "$1A:$2B:$3C".
  if (s1.isEmpty() || s2.isEmpty() || s3.isEmpty())
    return Translate(QStringLiteral("The sync word is not assigned."));
  return u'$' + s1 + QStringLiteral(":$") + s2 + QStringLiteral(":$") + s3;
}

QString EnergyScanCell(int rssi, int quality) {
  // The quality value serves twice, for the class on the first line and for the mean level on the
  // last; the maximum comes from rssi.
  const int c = QualityClassOrZero(quality);
  return classColour(c) + QualityShortName(c).left(4) + kCrLf +
         Translate(QStringLiteral("Max:")) + u' ' + QString::fromUtf8(RssiText(rssi)) +
         kCrLf + Translate(QStringLiteral("Mean:")) + u' ' +
         QString::fromUtf8(RssiText(QualityValueX4(quality)));
}

QStringList EnergyScanRow(int n, const QStringList& scan) {
  QStringList row{QString::number(n), Literal(scan.value(2)), Literal(scan.value(3))};
  for (int ch = 0; ch < kRadioChannels; ++ch) {
    // A cell that holds no number reads as a channel that was not scanned.
    const int rssi = cellNumberOr(scan, 5 + 2 * ch, -1);
    // Each channel takes two neighbouring columns: channel 0 has 5 and 6, channel 3 has 11 and 12.
    const int quality = cellNumberOr(scan, 6 + 2 * ch, 255);
    row << EnergyScanCell(rssi, quality);
  }
  return row;
}

bool ScanPositioned(const QStringList& scan) {
  // The cells are compared as text, so only an exact "-1" in either one means not placed.
  return scan.value(41) != QLatin1String("-1") && scan.value(42) != QLatin1String("-1");
}

QString SimulatedAttenuationCell(const QString& attenuation, int maxAttenuationDb) {
  bool ok = false;
  const int a = attenuation.trimmed().toInt(&ok);
  // -1 stands for no simulated attenuation and prints the same "/" as an unreadable cell.
  if (!ok || a == -1) return QStringLiteral("/");
  // The stored number is in hundredths of the limit's unit: 1250 becomes 12.5, which is critical
  // for a limit of 12 and plain for 13. Reaching the limit exactly is already critical.
  const double v = a / 100.0;
  const QString level = QString::fromUtf8(LevelText(v));
  if (v >= maxAttenuationDb)
    return QStringLiteral("$y") + level + kCrLf + Translate(QStringLiteral("CRITICAL"));
  return level;
}

QString LinkQualityCell(int qualityClass) {
  // Anything but 2 and 3 is red, including the -1 that LinkSurveyRow passes for an unreadable
  // quality.
  const QString colour = qualityClass == 2   ? QStringLiteral("$y")
                         : qualityClass == 3 ? QStringLiteral("$g")
                                             : QStringLiteral("$r");
  return colour + QualityName(qualityClass);
}

QStringList LinkSurveyRow(int n, const QStringList& record, int maxAttenuationDb) {
  const int rssi = cellNumberOr(record, 3, -1);
  const int quality = cellNumberOr(record, 4, -1);
  // Nine cells in the order of the link table's headers. The attenuation and quality cells skip
  // Literal because their colour marks must take effect.
  return {QString::number(n),
          Literal(record.value(1)),
          Literal(record.value(2)),
          Literal(record.value(5)),
          Literal(record.value(12)),
          SimulatedAttenuationCell(record.value(13), maxAttenuationDb),
          Literal(QString::fromUtf8(RssiDbmText(rssi, -1))),
          LinkQualityCell(quality),
          Literal(record.value(7))};
}

bool LinkPositioned(const QStringList& record) {
  // Columns 8 to 11 hold the two end points; a single -1 among them leaves the link undrawn.
  for (int col = 8; col <= 11; ++col)
    if (record.value(col) == QLatin1String("-1")) return false;
  return true;
}

int LinkOverlayClass(const QStringList& record, int maxAttenuationDb) {
  const int quality = cellNumberOr(record, 4, 0);
  bool ok = false;
  const int attenuation = cellNumber(record, 13, &ok);
  // Class 4 marks a link of quality 0 whose attenuation reached the limit, for example 2000 with a
  // limit of 20. An unreadable quality counts as 0 here, not as -1 as in the table.
  if (quality == 0 && ok && attenuation / 100.0 >= maxAttenuationDb) return 4;
  return quality;
}

QString FamilyLetter(int type) {
  // The family letter is never translated; a language table without an
  // entry for it gives the marked text back, mark included.
  QString family = DeviceKindLetter(type);
  if (family.startsWith(QLatin1String("_$_"))) family.remove(0, 3);
  return family;
}

QString DeviceAddressText(int type, int address) {
  const QString family = FamilyLetter(type);
  // An I/O module is shown with two consecutive addresses: address 5 prints as "5/6".
  if (IsIoModuleType(type))
    return Translate(QStringLiteral("I/O")) + u' ' + QString::number(address) + u'/' +
           QString::number(address + 1) + u' ' + family;
  return QString::number(address) + u' ' + family;
}

QString OrientationText(int type, int value) {
  // These types print "/" whatever orientation value is stored.
  switch (type) {
    case kTypeMcp:
    case kTypeDkm:
    case kTypeIndicator:
    case kTypeIoUnsupervised:
    case kTypeIoSupervised:
    case kTypeSounder:
    case kTypeSounderStrobe:
      return QStringLiteral("/");
    default:
      break;
  }
  auto word = [](const char* w) { return Translate(QLatin1String(w)); };
  auto pair = [&](const char* a, const char* b) { return word(a) + u'/' + word(b); };
  // The values go clockwise from the top in eighths of a turn. Corner names join two separately
  // translated words, so a language table needs just the four sides.
  switch (value) {
    case 0: return word("top");
    case 1: return pair("top", "right");
    case 2: return word("right");
    case 3: return pair("bottom", "right");
    case 4: return word("bottom");
    case 5: return pair("bottom", "left");
    case 6: return word("left");
    case 7: return pair("top", "left");
    default: return Literal(QStringLiteral("???"));
  }
}

QString DeviceCell(int index) {
  // The index counts from 0, while the printed label counts from 1.
  if (!validDevice(index)) return Literal(QStringLiteral("???"));
  return u'#' + AddressLabel(index + 1) + kCrLf +
         Translate(QStringLiteral("Device address:")) + u' ' +
         QString::number(gDevAddress[index]) + kCrLf +
         DeviceTypeShortName(gDevType[index]);
}

QStringList DeviceRow(int d, bool locked) {
  // An invalid index gives a row without cells, not a placeholder text.
  if (!validDevice(d)) return {};
  const int type = gDevType[d];
  // The locked form starts with "[", so the device's info cannot act as a mark there; alone in the
  // cell it could, hence Literal.
  const QString info = locked ? u'[' + Translate(QStringLiteral("Slot")) + QStringLiteral(": ") +
                                     QString::number(gDevSlot[d]) + QStringLiteral("] ") +
                                     gDevInfo[d]
                               : Literal(gDevInfo[d]);
  return {AddressLabel(d + 1),
          DeviceTypeName(type),
          DeviceAddressText(type, gDevAddress[d]),
          getPowerLevel(gDevPower[d], nullptr),
          Literal(gDevLocation[d]),
          info,
          OrientationText(type, gDevOrientation[d])};
}

}  // namespace ConfigReport
