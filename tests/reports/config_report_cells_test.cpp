// The cells of the configuration report's tables and its lines, as case
// tables: energy-scan channels, link-quality rows, device rows, channels,
// sync word and footers.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/TranslationTable.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "reports/ConfigReportCells.h"
#include "reports/ReportModel.h"
#include "support/TestEnv.h"

using namespace ConfigReport;

namespace {

// How the cells print in one column of a report table, row by row: the
// text, and "fixed" after it when the builder switched to the fixed-width font.
QStringList printed(const QStringList& cells) {
  // A second column stands beside the row number because the cells under test sit in column 1, and
  // the header takes row 0.
  ReportTableData table;
  table.columns.resize(2);
  table.rows.append({QStringLiteral("N."), QStringLiteral("Cell")});
  // All cells go into one column of one table, so a font change that a cell passes on to the rows
  // below it would show up in the results of the later cells.
  for (const QString& cell : cells) table.rows.append({QStringLiteral("1"), cell});
  QStringList out;
  const auto looks = ResolveTableCells(table);
  // Row 0 is the header, so the results start at row 1 and match the given cells one to one.
  for (int r = 1; r < looks.size(); ++r)
    out << looks.at(r).at(1).text.trimmed() + (looks.at(r).at(1).fixedFont ? " fixed" : "");
  return out;
}

// The design tests here fill the design's global arrays directly instead of going through a
// project, so a test changes a device by overwriting its array entries after design().
class ConfigReportCells : public ::testing::Test {
 protected:
  void SetUp() override { env.helper(); }
  // A design of one gateway and the given devices (type, address, orientation).
  static void design(const QList<QList<int>>& devices) {
    // The gateway takes index 0, so entry i of the list becomes device i + 1 and prints as number
    // i + 2: the first listed device is index 1 and shows "2".
    gDeviceCount = int(devices.size()) + 1;
    gDevType[0] = kTypeGateway;
    gDevAddress[0] = 1;
    gDevPower[0] = 32;
    gDevOrientation[0] = 0;
    for (int i = 0; i < devices.size(); ++i) {
      gDevType[i + 1] = devices.at(i).at(0);
      gDevAddress[i + 1] = devices.at(i).at(1);
      // A device given without a third number gets orientation 0, since value() returns 0 past the
      // end; type and address use at() and must be present.
      gDevOrientation[i + 1] = devices.at(i).value(2);
      gDevPower[i + 1] = 32;
      // The slot equals the device's index, which is why device 2 later prints "[Slot: 2]". The
      // location and information texts are not touched here, so a test that needs them sets them
      // itself.
      gDevSlot[i + 1] = i + 1;
    }
  }
  TestEnv env;
};

// The quality number carries two values: its class in steps of 64 and the mean level in the
// remainder, where one unit is -2 dBm. 128 + 40 is thus MARG with a mean of -80.0. The maximum is
// half the rssi, negated: 151 gives -75.5. An rssi of -1 overrides the quality, so even 255, which
// would be in the GOOD range, prints as unknown.
TEST_F(ConfigReportCells, EnergyScanChannelsShowClassMaxAndMeanInTheClassColour) {
  struct Case {
    int rssi, quality;
    const char* cell;
  } cases[] = {
      // Not scanned: the unknown class, no colour, no levels.
      {-1, 63, "UNKN\r\nMax: ???\r\nMean: ???"},
      {-1, 255, "UNKN\r\nMax: ???\r\nMean: ???"},
      {200, 64 + 50, "$rPOOR\r\nMax: -100.0\r\nMean: -100.0"},
      {151, 128 + 40, "$yMARG\r\nMax: -75.5\r\nMean: -80.0"},
      {100, 192 + 30, "$gGOOD\r\nMax: -50.0\r\nMean: -60.0"},
      // A level beyond the scale prints "???" but keeps the class.
      {252, 192 + 30, "$gGOOD\r\nMax: ???\r\nMean: -60.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EnergyScanCell(c.rssi, c.quality), QLatin1String(c.cell)) << c.rssi << " " << c.quality;

  // Five leading fields come first, then an rssi and quality pair for each of the 18 channels at
  // indexes 5 to 40, then the position at 41 and 42. Channel 17 therefore starts at index 39 with
  // rssi 117, which prints as -58.5.
  QStringList scan{"7", "1", "Hall A", "2026/05/06 07:08:09", "0"};
  for (int ch = 0; ch < 18; ++ch) scan << QString::number(100 + ch) << QString::number(192 + 30);
  scan << "12" << "-1" << "1";
  const QStringList row = EnergyScanRow(3, scan);
  ASSERT_EQ(row.size(), 21);
  // The row number comes from the argument, 3, and not from the record, whose first field is 7.
  EXPECT_EQ(row.mid(0, 3), QStringList({"3", "Hall A", "2026/05/06 07:08:09"}));
  EXPECT_EQ(row.at(3 + 17), "$gGOOD\r\nMax: -58.5\r\nMean: -60.0");
  EXPECT_FALSE(ScanPositioned(scan));
  // Index 42 is the second coordinate. With it at -1 the scan counted as not positioned although
  // the first coordinate was 12; both are needed.
  scan[42] = "30";
  EXPECT_TRUE(ScanPositioned(scan));
  // A cell that holds no number reads as a channel not scanned.
  scan[5] = "x";
  scan[6] = "";
  EXPECT_EQ(EnergyScanRow(1, scan).at(3), "UNKN\r\nMax: ???\r\nMean: ???");
}

TEST_F(ConfigReportCells, LinkRowsShowSimulatedAndMeasuredAttenuationAndQuality) {
  struct Case {
    const char* attenuation;
    const char* cell;
  } simulated[] = {{"-1", "/"},          {"x", "/"},       {"", "/"},
                   {"6399", "63.5"},     {"1200", "12.0"}, {"6400", "$y64.0\r\nCRITICAL"},
                   {"9025", "$y90.0\r\nCRITICAL"}};
  for (const Case& c : simulated)
    EXPECT_EQ(SimulatedAttenuationCell(QLatin1String(c.attenuation), 64), QLatin1String(c.cell))
        << c.attenuation;
  // The limit is the second argument and not a constant, so 50.0 turns critical when the limit is
  // 50.
  EXPECT_EQ(SimulatedAttenuationCell("5000", 50), "$y50.0\r\nCRITICAL");

  const char* quality[] = {"$rUNKNOWN", "$rPOOR", "$yMARGINAL", "$gGOOD", "$rCRITICAL", "$r???"};
  // The class is the index into the expected texts. Class 5 lies past the last known one and must
  // give question marks instead of reading beyond the names.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(LinkQualityCell(c), QLatin1String(quality[c])) << c;

  // 0 area, 1 from, 2 to, 3 rssi, 4 quality, 5 date, 6 id, 7 notes, 8-11
  // ends, 12 channel, 13 attenuation.
  QStringList record{"1",  "Door", "Stairs", "120", "3",  "2026/05/06", "4",
                     "on the wall", "10", "20", "-1", "40", "7", "6400", "2"};
  // The measured attenuation is half the rssi less 10.5, so 120 gives 60 - 10.5 = 49.5. The
  // record's fields are reordered on the way: the date moves ahead of the channel, and the area
  // and id are left out.
  EXPECT_EQ(LinkSurveyRow(2, record, 64),
            QStringList({"2", "Door", "Stairs", "2026/05/06", "7", "$y64.0\r\nCRITICAL",
                         "49.5", "$gGOOD", "on the wall"}));
  // One missing end coordinate, here index 10, is enough to keep the link off the picture, even
  // though the other three are set.
  EXPECT_FALSE(LinkPositioned(record));
  // A known class stays as it is on the overlay: GOOD remains 3 although the simulated 64.0 has
  // reached the limit.
  EXPECT_EQ(LinkOverlayClass(record, 64), 3);
  record[10] = "30";
  EXPECT_TRUE(LinkPositioned(record));
  // An unknown class counts as critical on the overlay from MAXATTES on.
  record[4] = "0";
  EXPECT_EQ(LinkOverlayClass(record, 64), 4);
  EXPECT_EQ(LinkOverlayClass(record, 65), 0);
  // Without a simulated value the class stays unknown, even against a limit of 0.
  record[13] = "-1";
  EXPECT_EQ(LinkOverlayClass(record, 0), 0);
}

TEST_F(ConfigReportCells, DeviceRowsShowFamilyAddressPowerSlotAndOrientation) {
  design({{kTypeIoSupervised, 12},
          {kTypePhoto, 5, 3},
          {kTypeIndicator, 3, 0x0703},
          {kTypeMcp, 7, 2},
          {kTypeSounder, 8},
          {kTypePtir, 9, 8},
          {kTypeThermalS, 10, -1},
          {kTypeRepeater, 11, 7}});
  gDevLocation[2] = QStringLiteral("Corridor");
  gDevInfo[2] = QStringLiteral("near the lift");
  // This replaces the 32 set by design(), so the photo row shows the lowest step as -20.95 while
  // the gateway still shows 14.60.
  gDevPower[2] = 0;
  struct Case {
    int d;
    const char* address;
    const char* orientation;
  } cases[] = {{0, "1 M", "top"},          {1, "I/O 12/13 M", "/"}, {2, "5 S", "bottom/right"},
               {3, "3 R", "/"},            {4, "7 M", "/"},         {5, "8 M", "/"},
               {6, "9 S", "???"},          {7, "10 S", "???"},      {8, "11 M", "top/left"}};
  QStringList orientations;
  for (const Case& c : cases) {
    const QStringList row = DeviceRow(c.d, false);
    ASSERT_EQ(row.size(), 7) << c.d;
    EXPECT_EQ(row.at(0), QString::number(c.d + 1));
    EXPECT_EQ(row.at(2), QLatin1String(c.address)) << c.d;
    orientations << row.at(6);
  }
  // "???" prints whole and leaves the column's font alone.
  QStringList expected;
  for (const Case& c : cases) expected << QLatin1String(c.orientation);
  EXPECT_EQ(printed(orientations), expected);
  const QStringList photo = DeviceRow(2, false);
  EXPECT_EQ(photo.at(1), "Photo");
  EXPECT_EQ(photo.at(3), "-20.95");
  EXPECT_EQ(photo.at(4), "Corridor");
  EXPECT_EQ(photo.at(5), "near the lift");
  EXPECT_EQ(DeviceRow(2, true).at(5), "[Slot: 2] near the lift");
  EXPECT_EQ(DeviceRow(0, false).at(3), "14.60");
  // The design has nine devices, indexes 0 to 8, so 9 is the first index past the end and yields
  // an empty row.
  EXPECT_TRUE(DeviceRow(9, false).isEmpty());

  EXPECT_EQ(DeviceCell(2), "#3\r\nDevice address: 5\r\nPhoto");
  EXPECT_EQ(printed({DeviceCell(-1), DeviceCell(9)}), QStringList({"???", "???"}));
}

// Names and notes of the project print as they stand, even where they begin
// like a mark of the report tables; the report's own colours still colour.
TEST_F(ConfigReportCells, ProjectTextsThatLookLikeMarksPrintAsTheyStand) {
  EXPECT_EQ(printed({Literal("?Stairs"), Literal("$rRoof"), Literal("$ 5"), Literal("Hall"),
                     "$gGOOD"}),
            QStringList({"?Stairs", "$rRoof", "$ 5", "Hall", "GOOD"}));
  // Text that cannot be taken for a mark comes back unchanged; a dollar sign followed by a blank
  // is not a colour mark.
  EXPECT_EQ(Literal("Hall"), "Hall");
  EXPECT_EQ(Literal("$ 5"), "$ 5");

  QStringList record{"1", "?Door", "$gStairs", "-1", "3", "2026/05/06", "4", "?check", "10", "20",
                     "-1", "40", "7", "6400", "2"};
  const QStringList row = LinkSurveyRow(1, record, 64);
  QStringList shown;
  // The rssi of -1 makes the measured attenuation in column 6 unknown, so the report's own
  // question marks are checked beside the project's texts.
  for (int c : {1, 2, 6, 8}) shown << printed({row.at(c)});
  EXPECT_EQ(shown, QStringList({"?Door", "$gStairs", "???", "?check"}));

  design({{kTypePhoto, 5, 3}});
  gDevLocation[1] = QStringLiteral("?Lobby");
  gDevInfo[1] = QStringLiteral("$rnear the lift");
  const QStringList device = DeviceRow(1, false);
  EXPECT_EQ(printed({device.at(4), device.at(5)}), QStringList({"?Lobby", "$rnear the lift"}));
  // Behind the slot prefix the dollar sign no longer begins the cell, so the raw text can be
  // compared without resolving it.
  EXPECT_EQ(DeviceRow(1, true).at(5), "[Slot: 1] $rnear the lift");
}

// Each 00 line gives a source word and the 03 line after it the word for language 3. Words without
// an entry, such as Photo and "Mean:", keep their source text. "oben/rechts" shows that the two
// halves of an orientation are translated separately.
TEST_F(ConfigReportCells, TranslatedWordsReplaceTheirSourcesAndMarksStay) {
  TranslationTable table;
  table.loadLines({"00*Slot|", "03*Platz|", "00*top|", "03*oben|", "00*right|", "03*rechts|",
                   "00*I/O|", "03*E/A|", "00*CRITICAL|", "03*KRITISCH|", "00*Device address:|",
                   "03*Adresse:|", "00*Max:|", "03*Max.:|"});
  env.helper().setTranslationTable(table);
  cfgLANG = 3;
  design({{kTypeIoUnsupervised, 20}, {kTypePhoto, 5, 1}});
  EXPECT_EQ(DeviceRow(1, false).at(2), "E/A 20/21 M");
  EXPECT_EQ(DeviceRow(2, true).at(5), "[Platz: 2] ");
  EXPECT_EQ(DeviceRow(2, false).at(6), "oben/rechts");
  EXPECT_EQ(DeviceCell(2), "#3\r\nAdresse: 5\r\nPhoto");
  EXPECT_EQ(SimulatedAttenuationCell("7000", 64), "$y70.0\r\nKRITISCH");
  EXPECT_EQ(EnergyScanCell(-1, 63), "UNKN\r\nMax.: ???\r\nMean: ???");
}

// A channel is accepted as text or as a number and padded to two digits; 0 to 17 are valid.
TEST_F(ConfigReportCells, ChannelsSyncWordAndFooters) {
  EXPECT_EQ(ChannelText(QStringLiteral("5")), "05 [866.375 MHz]");
  EXPECT_EQ(ChannelText(17), "17 [869.85 MHz]");
  EXPECT_EQ(ChannelText(12), "12 [868.15 MHz]");
  EXPECT_EQ(ChannelText(QString()), "???");
  EXPECT_EQ(ChannelText(QStringLiteral("abc")), "???");
  // A channel outside the frequency table never reads past it.
  EXPECT_EQ(ChannelText(18), "???");
  EXPECT_EQ(ChannelText(-1), "???");

  EXPECT_EQ(SyncWordLine("12", "AB", "0F"), "$12:$AB:$0F");
  // One empty part is enough for the whole word to count as not assigned.
  EXPECT_EQ(SyncWordLine("12", "", "0F"), "The sync word is not assigned.");

  EXPECT_EQ(FooterText(QDate(2026, 12, 15), QString()), "2026/12/15 Quorvel report");
  EXPECT_EQ(FooterText(QDate(2026, 12, 15), QStringLiteral("Site North")),
            "2026/12/15 Site North");

  EXPECT_EQ(PictureFooter("Hall", 2, QString()), "Hall - CONFIGURATION IMAGE #2 : /");
  // A line break with the blanks around it becomes " ; ", which keeps the footer on one line.
  EXPECT_EQ(PictureFooter("Hall", 1, "riser\r\n  cupboard"),
            "Hall - CONFIGURATION IMAGE #1 : riser ; cupboard");
  // The notes are cut after 80 characters: of these 82 the last two are dropped and " ..." marks
  // the cut.
  const QString eighty(80, u'x');
  EXPECT_EQ(PictureFooter("Hall", 3, eighty + "yz"),
            "Hall - CONFIGURATION IMAGE #3 : " + eighty + " ...");
}

}  // namespace
