// The cells that the live tables and the diagnostic report share, as case
// tables, and the live LINKS and DEVICES rows and tabs built from them on a
// small design.
#include <QTextDocument>

#include "app/Settings.h"
#include "support/DesignTestSupport.h"
#include "reports/DiagStatusCells.h"
#include "reports/RtDiagTables.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapGlobals.h"
#include "support/ReportTestSupport.h"
#include "reports/frmReportHelperU.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

using DiagCells::Cell;

// Feeds case tables to the DiagCells builders, then builds live LINKS and DEVICES rows and tables
// on a small design. A builder returns a colour code such as "$g" and a text; live() joins the two
// with a space and report() without one. The row builders read the global result arrays, which the
// RtRows fixture fills with good values; its tests then change single entries and build the row
// again. Values therefore have to be set before the call that makes the row.
TEST(DiagCells, BatteryPercentagesAtAndBeyondTheBounds) {
  const struct {
    // The percentage is the value's place between the bounds, held to 0..100: 243 gives (243 -
    // 230) * 100 / (255 - 230) = 52. A value at or under lo gives 0 before hi is looked at, so 255
    // with both bounds at 255 is 0 and 256 is 100, with no division by an empty range.
    int value, lo, hi, percent;
  } cases[] = {{255, 230, 255, 100}, {240, 230, 255, 40},  {243, 230, 255, 52},
               {230, 230, 255, 0},   {200, 230, 255, 0},   {-1, 230, 255, 0},
               {300, 230, 255, 100}, {231, 230, 255, 4},
               // Bounds that leave no range (BATT0 in the INI makes both 255).
               {255, 255, 255, 0},   {256, 255, 255, 100}, {100, 255, 200, 0},
               {254, 230, 230, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(DiagCells::BatteryPercent(c.value, c.lo, c.hi), c.percent)
        << c.value << " " << c.lo << " " << c.hi;
}

TEST(DiagCells, BatteryCells) {
  // Register n stands at index n - 1, so the four battery values are indexes 8 to 11. With the
  // bounds 230 and 255 they read 100%, 40%, 0% and 0%; 200 lies under the lower bound and is held
  // at 0.
  const int good[19] = {0, 0, 0, 0, 0, 0, 0, 0, 255, 240, 230, 200};
  const int full[19] = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255};
  const struct {
    int type, state;
    const int* regs;
    const char* code;
    const char* text;
    // stateBad follows the state alone. Low registers with state 0 turn the cell orange but leave
    // it false, so a caller can tell the two reasons for "$o" apart.
    bool stateBad;
  } cases[] = {
      // Low register values make the cell orange even when the state is OK.
      {kTypePhoto, 0, good, "$o", "OK\r\n\r\n100% 40% 00% 00%", false},
      {kTypePhoto, 0, full, "$g", "OK\r\n\r\n100% 100% 100% 100%", false},
      {kTypePhoto, 4, full, "$o", "BATTERY LOW\r\n\r\n100% 100% 100% 100%", true},
      {kTypePhoto, -1, full, "$o", "UNKNOWN\r\n\r\n100% 100% 100% 100%", true},
      // An R. Indicator: registers 10 and 12 only.
      {kTypeIndicator, 0, good, "$o", "OK\r\n\r\n40% 00%", false},
      {kTypeIndicator, 0, full, "$g", "OK\r\n\r\n100% 100%", false},
      // No slot: nothing read, every value -1.
      {kTypeRepeater, 0, nullptr, "$o", "OK\r\n\r\n00% 00% 00% 00%", false},
  };
  for (const auto& c : cases) {
    // With a null register pointer the -1 values fall under the lower bound 230 and print as 00%,
    // which also makes the cell orange although the state is OK.
    const DiagCells::BatteryCell cell = DiagCells::BatteryStatusCell(c.type, c.state, c.regs, 230, 255);
    EXPECT_EQ(cell.cell.code, c.code) << c.text;
    EXPECT_EQ(cell.cell.text, c.text);
    EXPECT_EQ(cell.stateBad, c.stateBad) << c.text;
  }
}

TEST(DiagCells, DeviceStateCells) {
  // The table keeps a bare pointer into this array, so it has to be a named local that outlives
  // the loop; a temporary would be gone before the comparison.
  const QByteArray poorName = QualityName(1).toLatin1();
  const struct {
    // The type is looked at before the state: an R. Indicator with reed state 3 gives "/" and not
    // ACTIVE, while a repeater with -1 is still UNKNOWN. ACTIVE is blue for the reed and orange
    // for the anti-tamper, so the text alone does not settle the colour.
    Cell cell;
    const char* code;
    const char* text;
  } cases[] = {
      {DiagCells::ReedCell(kTypePhoto, 0), "$g", "OK"},
      {DiagCells::ReedCell(kTypePhoto, 3), "$b", "ACTIVE"},
      {DiagCells::ReedCell(kTypePhoto, 7), "$o", "UNKNOWN"},
      {DiagCells::ReedCell(kTypeIndicator, 3), "$g", "/"},
      {DiagCells::ReedCell(kTypeIoUnsupervised, 0), "$g", "/"},
      {DiagCells::ReedCell(kTypeSounderStrobe, -1), "$g", "/"},
      {DiagCells::ReedCell(kTypeRepeater, -1), "$o", "UNKNOWN"},
      {DiagCells::AntiTamperCell(kTypePhoto, 0), "$g", "OK"},
      {DiagCells::AntiTamperCell(kTypePhoto, 1), "$o", "ACTIVE"},
      {DiagCells::AntiTamperCell(kTypePhoto, 5), "$o", "UNKNOWN"},
      {DiagCells::AntiTamperCell(kTypeIndicator, 1), "$g", "/"},
      {DiagCells::AntiTamperCell(kTypeIoSupervised, 1), "$o", "ACTIVE"},
      {DiagCells::ConfigurationCell(0), "$g", "OK"},
      {DiagCells::ConfigurationCell(1), "$o", "ERRORS"},
      {DiagCells::ConfigurationCell(-1), "$o", "UNKNOWN"},
      {DiagCells::StatusRegisterCell(-1, kTypePhoto, 0), "$o", "UNKNOWN"},
      {DiagCells::LinkTypeCell(0), "$b", "PRIMARY"},
      {DiagCells::LinkTypeCell(1), "$f", "SECONDARY"},
      {DiagCells::QualityCell(3), "$g", "GOOD"},
      {DiagCells::QualityCell(2), "$y", "MARGINAL"},
      {DiagCells::QualityCell(1), "$r", poorName.constData()},
      {DiagCells::AttenuationCell(-1, -1.0), "$o", "UNKNOWN"},
      {DiagCells::DetachedCell(), "$o", "DETACHED"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.cell.code, c.code) << c.text;
    EXPECT_EQ(c.cell.text, c.text);
  }
  EXPECT_EQ(DiagCells::QualityCell(3).live(), "$g GOOD");
  EXPECT_EQ(DiagCells::QualityCell(3).report(), "$gGOOD");
  // A known attenuation has no colour code, so live() leaves just the joining space in front of
  // the text.
  EXPECT_EQ(DiagCells::AttenuationCell(100, -1.0).live(),
            u' ' + QString::fromUtf8(RssiDbmText(100, -1.0)));
}

TEST(DiagCells, StatusColoursAndValues) {
  // A colour outside the known ones falls back to "$o", as white does here, and so cannot be told
  // from real orange.
  const struct {
    int r, g, b;
    const char* code;
  } colours[] = {{255, 0, 0, "$r"},   {255, 255, 0, "$y"}, {0, 255, 0, "$g"},
                 {255, 128, 0, "$o"}, {0, 0, 255, "$b"},   {255, 255, 255, "$o"}};
  for (const auto& c : colours)
    EXPECT_EQ(DiagCells::StatusColourCode(c.r, c.g, c.b), c.code) << c.r << c.g << c.b;
  // DeviceStatusText hands the colour back through this argument. Text and colour are both taken
  // from it, so the test ties the cell to that function and not to a wording of its own.
  QColor colour;
  const QString text = DeviceStatusText(60, kTypePhoto, 0, colour);
  const Cell cell = DiagCells::StatusRegisterCell(60, kTypePhoto, 0);
  EXPECT_EQ(cell.text, QStringLiteral("60\r\n") + text);
  EXPECT_EQ(cell.code, DiagCells::StatusColourCode(colour.red(), colour.green(), colour.blue()));
}

TEST(DiagCells, ThePowerIndexRidesInTheQualityValue) {
  double dbm12 = 0;
  getPowerLevel(12, &dbm12);
  // 120003 splits into 120003 / 10000 = 12, the power index, and the remainder 3, the level. A
  // plain 3 has index 0, which stands for no known power and gives -1.0.
  const DiagCells::LinkQuality withPower = DiagCells::DecodeLinkQuality(12 * 10000 + 3);
  EXPECT_EQ(withPower.level, 3);
  EXPECT_DOUBLE_EQ(withPower.powerDbm, dbm12);
  const DiagCells::LinkQuality plain = DiagCells::DecodeLinkQuality(3);
  EXPECT_EQ(plain.level, 3);
  EXPECT_DOUBLE_EQ(plain.powerDbm, -1.0);
  // A negative value has to pass through as it is, so that an unknown quality stays unknown.
  EXPECT_EQ(DiagCells::DecodeLinkQuality(-1).level, -1);
}

// The live rows on a design: G, the repeater A (slot 1), a photo D (slot 2)
// under A with G as its backup, an R. Indicator R (slot 3) under A and an
// I/O module M at address 12 (slot 4) under G.
class RtRows : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    named("A", kTypeRepeater, 2);
    named("D", kTypePhoto, 10);
    named("R", kTypeIndicator, 20);
    named("M", kTypeIoUnsupervised, 12);
    // Written as parent>child:type, where 0 is a primary link and 1 a secondary one. The reload
    // after it brings the stored design into the global arrays, so the loops below must follow it
    // to see the right counts.
    addLinks("G>A:0,A>D:0,G>D:1,A>R:0,G>M:0");
    reload();
    for (int d = 0; d < gDeviceCount; ++d) gDevSlot[d] = d;
    // Runs over the whole array and not just the design's devices, so that no result left by
    // another test can reach a row.
    for (int d = 0; d < kMaxDevices; ++d) {
      gDiagReed[d] = gDiagBattery[d] = gDiagStatusBit7[d] = gDiagCfgMismatch[d] = 0;
      gDiagTamper[d] = 0;
      gDiagStatusWord[d] = 60;
      gDiagReplyByte4[d] = 0;
      std::fill(std::begin(regs[d]), std::end(regs[d]), 255);
    }
    for (int l = 0; l < gLinkCount; ++l) {
      gDiagLinkRssi[l] = 120;
      gDiagLinkQuality[l] = 3;
    }
  }

  // Indexed by slot, not by device. The rows reach it through gDevSlot, which SetUp makes the
  // identity, so both numbers agree until a test changes one.
  SlotRegisters regs;
};

TEST_F(RtRows, DevicesRowsCarryTheirCells) {
  const QStringList m = RtDevicesRow(index("M"), regs);
  EXPECT_EQ(m.value(0), QStringLiteral(" #") + AddressLabel(index("M") + 1));
  // An I/O module takes two addresses, its own and the next one, hence 12/13. The last letter
  // comes from the type and not from the name: the photo called D shows S further down.
  EXPECT_EQ(m.value(2), " I/O 12/13 M");
  EXPECT_EQ(m.value(3), "$g /");
  EXPECT_EQ(m.value(4), "$g OK\r\n\r\n100% 100% 100% 100%");
  const QStringList r = RtDevicesRow(index("R"), regs);
  EXPECT_EQ(r.value(2), " 20 R");
  EXPECT_EQ(r.value(3), "$g /");
  EXPECT_EQ(r.value(4), "$g OK\r\n\r\n100% 100%");
  EXPECT_EQ(r.value(5), "$g /");
  EXPECT_EQ(RtDevicesRow(index("D"), regs).value(2), " 10 S");
  // A detached device: its last four cells; its links: quality and attenuation.
  gDiagTamper[index("D")] = 3;
  const QStringList d = RtDevicesRow(index("D"), regs);
  // The detached mark overrides the good states and full registers from SetUp in columns 3 to 6.
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(d.value(c), "$o DETACHED") << c;
  const QStringList link = RtLinksRow(0, linkIndex("G", "D"));
  // The link to the detached device keeps its type, which comes from the design; its two measured
  // cells are replaced.
  EXPECT_EQ(link.value(3), "$f SECONDARY");
  EXPECT_EQ(link.value(4), "$o DETACHED");
  EXPECT_EQ(link.value(5), "$o DETACHED");
  // A device without a slot reads no registers.
  gDevSlot[index("A")] = -1;
  // The OK still comes from the state array, which goes by device index. Slot -1 must not be used
  // as an index into regs, so the percentages fall to 00%.
  EXPECT_EQ(RtDevicesRow(index("A"), regs).value(4), "$o OK\r\n\r\n00% 00% 00% 00%");
}

TEST_F(RtRows, LinksRowsByDisplayOrderWithQualityAndAttenuation) {
  const int l = linkIndex("A", "R");
  gDiagLinkQuality[l] = 12 * 10000 + 3;
  double dbm12 = 0;
  getPowerLevel(12, &dbm12);
  // The first argument is the zero-based display position, printed as 4 + 1 = 5; the second is the
  // link's index in the arrays. They are independent, so the row can be shown in another order.
  QStringList row = RtLinksRow(4, l);
  EXPECT_EQ(row.value(0), " 5");
  EXPECT_TRUE(row.value(1).startsWith(QStringLiteral(" #") + AddressLabel(index("A") + 1)));
  EXPECT_TRUE(row.value(2).contains("Device address: 20"));
  EXPECT_EQ(row.value(3), "$b PRIMARY");
  EXPECT_EQ(row.value(4), "$g GOOD");
  EXPECT_EQ(row.value(5), u' ' + QString::fromUtf8(RssiDbmText(120, dbm12)));
  gDiagLinkQuality[l] = 3;
  // Same RSSI without a power index: the text is now made with -1.0 instead of the power of index
  // 12.
  EXPECT_EQ(RtLinksRow(4, l).value(5), u' ' + QString::fromUtf8(RssiDbmText(120, -1.0)));
  // An RSSI of -2 makes the attenuation UNKNOWN, while the quality cell goes on showing its own
  // value.
  gDiagLinkRssi[l] = -2;
  gDiagLinkQuality[l] = 1;
  row = RtLinksRow(4, l);
  EXPECT_EQ(row.value(4), QStringLiteral("$r ") + QualityName(1));
  EXPECT_EQ(row.value(5), "$o UNKNOWN");
}

TEST_F(RtRows, TheTwoTablesRenderAsRichText) {
  TfrmReportHelper links;
  BuildRtLinksTable(links);
  QTextDocument doc;
  links.RenderToRichEdit(&doc);
  QList<QTextTable*> tables = ReportTest::tablesOf(doc);
  ASSERT_EQ(tables.size(), 1);
  // One header row and one row for each of the five links.
  EXPECT_EQ(tables.at(0)->rows(), gLinkCount + 1);
  EXPECT_EQ(tables.at(0)->columns(), 6);
  EXPECT_TRUE(doc.toPlainText().contains("SECONDARY"));
  EXPECT_TRUE(doc.toPlainText().contains("Device parent:"));

  TfrmReportHelper devices;
  BuildRtDevicesTable(devices, regs);
  // The same document is used again; finding one table afterwards shows that rendering replaces
  // the old contents instead of adding to them.
  devices.RenderToRichEdit(&doc);
  tables = ReportTest::tablesOf(doc);
  ASSERT_EQ(tables.size(), 1);
  // Five devices less the gateway give four rows, and the header makes it five again.
  EXPECT_EQ(tables.at(0)->rows(), gDeviceCount);  // the gateway has no row
  EXPECT_EQ(tables.at(0)->columns(), 7);
  EXPECT_TRUE(doc.toPlainText().contains("I/O 12/13 M"));

  // A design of the gateway alone: header rows only.
  gDeviceCount = 1;
  gLinkCount = 0;
  TfrmReportHelper alone;
  BuildRtDevicesTable(alone, regs);
  alone.RenderToRichEdit(&doc);
  ASSERT_EQ(ReportTest::tablesOf(doc).size(), 1);
  EXPECT_EQ(ReportTest::tablesOf(doc).at(0)->rows(), 1);
}

}  // namespace
