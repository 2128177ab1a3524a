// The diagnostic report from fixture records on a real project file: its
// pages and sections, the channel and backup lines, the logo, the picture
// page, the status and detailed tables, the register tables, the
// reliability mark by each of its rules, and the report written to PDF.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QFontMetricsF>

#include <functional>
#include <memory>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "support/DesignTestSupport.h"
#include "diagnostics/DiagRecords.h"
#include "editor/map/MapGlobals.h"
#include "platform/Jpeg.h"
#include "reports/DiagReport.h"
#include "reports/ReportLogo.h"
#include "support/ReportTestSupport.h"
#include "support/PackedChannels.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDeviceStatus.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/frmHelperDiagRecords.h"

using namespace ReportTest;

namespace {

// Quality bytes: class in bits 7-6, raw level / 4 in bits 5-0.
constexpr int quality(int qualityClass, int raw) { return (qualityClass << 6) | (raw / 4); }

// G with the repeater A (slot 1), a photo D (slot 2) under A with G as its
// backup, an R. Indicator R (slot 3) under A with its masters, and an I/O
// module M at address 12 (slot 4) under G. The stored record: every device
// answered, good links and batteries.
class DiagReportTest : public DesignTest {
 public:
  using DesignTest::helper;

 protected:
  // The order matters: devices before the links that name them, reload() before the slot loop
  // reads gDeviceCount, and the diagnostic record before storeRegisters(), which files its rows
  // under m_record.
  void SetUp() override {
    DesignTest::SetUp();
    named("A", kTypeRepeater, 2);
    named("D", kTypePhoto, 10);
    // The masters are packed one per byte: 2 | (3 << 8) = 770. StatusTables reads the value back
    // as the labels of 2 and 3.
    named("R", kTypeIndicator, 20, 2 | (3 << 8));
    named("M", kTypeIoUnsupervised, 12);
    addLinks("G>A:0,A>D:0,G>D:1,A>R:0,G>M:0");
    reload();
    // Slot and device index are the same number here (G 0, A 1, D 2, R 3, M 4), so SQL in the
    // tests can address D as slot 2. Tests that add devices have to repeat this loop.
    for (int d = 0; d < gDeviceCount; ++d) gDevSlot[d] = d;
    m_record = AddDiagnostic(cfg(), QStringLiteral("Notes of the run"),
                                      QStringLiteral("Diagnostic started...\r\nDiagnostic ended."));
    // A fatal failure in SetUp keeps the test body from running, so no test works on a record that
    // was not created.
    ASSERT_GT(m_record, 0);
    storeRegisters();
    goodResults();
    gOtype7Set = true;
  }

  // Every slot's registers as a good network reports them.
  void storeRegisters() {
    // The tests call this again to undo changed registers, so the record's old rows go first;
    // otherwise a slot would have two rows.
    gProjectDb->execSql("DELETE FROM diagnostic_device_reg WHERE id_diag = ?", {m_record});
    int block[46];
    std::fill(std::begin(block), std::end(block), -1);
    // quality(3, 100) is (3 << 6) | 25 = 217. Four entries match the four node slots of the base
    // design; the other 42 stay at -1.
    for (int k = 0; k < 4; ++k) block[k] = quality(3, 100);
    AddDiagnosticDeviceReg(m_record, 0, gatewayBlockAsRegisters(block));
    for (int slot = 1; slot < gDeviceCount; ++slot) {
      DeviceRegisterSet set;
      set.clear();
      // The index is the register number less one: 8 to 11 are registers 9 to 12, and 13 to 18 are
      // registers 14 to 19, the first of which the tests change as r14. Registers not set here
      // keep what clear() gave them, and the register tables print such ones as UNK.
      for (int r = 0; r < 19; ++r) set.registers1to19[r] = 0;
      for (int b = 8; b <= 11; ++b) set.registers1to19[b] = 255;
      for (int q = 13; q <= 18; ++q) set.registers1to19[q] = quality(3, 100);
      set.registers30to35[0] = slot;
      AddDiagnosticDeviceReg(m_record, slot, set);
    }
  }

  // Puts the global result arrays back to a state that gives no reliability mark. Devices are
  // reset up to kMaxDevices, so nothing stays behind from an earlier change; links are reset up to
  // gLinkCount, so call this again after adding links.
  void goodResults() {
    for (int d = 0; d < kMaxDevices; ++d) {
      gDiagReed[d] = gDiagBattery[d] = gDiagStatusBit7[d] = gDiagCfgMismatch[d] = 0;
      gDiagTamper[d] = 0;
      gDiagStatusWord[d] = 60;
      gDiagReplyByte4[d] = 0;
    }
    for (int l = 0; l < gLinkCount; ++l) {
      gDiagLinkRssi[l] = 120;
      gDiagLinkQuality[l] = 3;
    }
  }

  // Fixed texts, so the expected report does not depend on the clock or on the project's own
  // dates. recordId ties the input to the registers in the database; the link and device results
  // come from the globals instead. Picture and register pages stay off unless a test sets
  // recordHasPicture or withRegisters.
  DiagReportInput input(bool forUser = true) {
    DiagReportInput in;
    in.areaName = QStringLiteral("Hall");
    in.cfgName = QStringLiteral("Main");
    in.cfgModified = QStringLiteral("2026/03/04 11:00:00");
    in.recordId = m_record;
    in.recordDate = QStringLiteral("2026/12/01 09:30:00");
    in.recordNotes = QStringLiteral("Notes of the run");
    in.recordLog = QStringLiteral("Diagnostic started...\r\nDiagnostic ended.");
    in.projectFile = gProjectPath;
    in.projectModified = QStringLiteral("2026/12/02 08:00:00");
    in.cfgNotes = QStringLiteral("First design");
    in.channel = QStringLiteral("5");
    in.backup = QStringLiteral("6");
    in.sync[0] = QStringLiteral("2C");
    in.sync[1] = QStringLiteral("13");
    in.sync[2] = QStringLiteral("C8");
    in.forUser = forUser;
    in.today = QDate(2026, 12, 15);
    return in;
  }
  DiagReportResult build() { return build(input()); }
  // Each build replaces the helper, so references and table pointers taken from the earlier model
  // dangle afterwards. Fetch them again after a second build.
  DiagReportResult build(const DiagReportInput& in) {
    m_rep = std::make_unique<TfrmReportHelper>();
    m_rep->SetPdfPrefix(QStringLiteral("diag_report_"));
    return BuildDiagnosticReport(*m_rep, in, nullptr);
  }
  const ReportModel& model() const { return m_rep->model(); }
  QStringList texts(int page) const { return ReportTest::pageTexts(model(), page); }
  QList<const ReportTableData*> tables(int page) const {
    return ReportTest::pageTables(model(), page);
  }
  // One letter per model page in order, so "PL" checks the page count and the orientations in one
  // comparison.
  QString orientations() const {
    QString out;
    for (const ReportPageModel& page : model().pages) out += page.landscape ? u'L' : u'P';
    return out;
  }
  // The table after the title `title` on a page.
  const ReportTableData* tableAfter(int page, const QString& title) const {
    // The title is matched by its beginning, so "LINKS INFORMATION" also finds the title that goes
    // on with a device type. The first table after it is returned even when other titles stand
    // between; without one the result is null.
    bool seen = false;
    for (const ReportBand& band : model().pages.at(page).bands) {
      if (band.kind == ReportBand::Kind::Text && band.text.startsWith(title)) seen = true;
      if (seen && band.kind == ReportBand::Kind::Table) return &model().tables.at(band.table);
    }
    return nullptr;
  }

 public:
  using DesignTest::index;
  using DesignTest::linkIndex;
  // Stores the picture in the record's row only. The report shows it when the input also has
  // recordHasPicture, which the caller sets.
  void setPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(40, 160, 60));
    gProjectDb->execSql("UPDATE diagnostic SET picture = ? WHERE id = ?",
                        {SqlValue::blob(Jpeg::encode(image, 90)), m_record});
  }

  // Public because the reliability cases reach it through a DiagReportTest&; C++ refuses protected
  // access through a base reference from the class TEST_F derives. It is -1 until SetUp has stored
  // the record.
  int m_record = -1;
  // Owns the report of the last build and is null before the first one, so model() and the helpers
  // based on it need a build() first.
  std::unique_ptr<TfrmReportHelper> m_rep;
};

// Pixels of a page picture close to a text colour.
int pixelsLike(const QImage& page, const QColor& colour) {
  // The differences of the three channels are added up, which lets slightly blended stroke edges
  // count: (20,140,20) is 20 + 12 + 20 = 52 from the green (0,128,0). White is 510 from red, and
  // the orange (255,128,0) is 128 from it, so neither passes for red.
  int n = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
              qAbs(c.blue() - colour.blue()) <
          60)
        ++n;
    }
  return n;
}

// value() gives an empty default outside the list, so a missing table, row or column reads as an
// empty cell instead of crashing. A check for an empty cell therefore does not prove that the cell
// exists.
QString cell(const ReportTableData* t, int row, int col) {
  return t ? t->rows.value(row).value(col) : QString();
}

TEST_F(DiagReportTest, SectionsPagesAndFooters) {
  const DiagReportResult result = build();
  EXPECT_FALSE(result.marked);
  EXPECT_EQ(orientations(), "PL");
  for (const ReportPageModel& page : model().pages)
    EXPECT_EQ(page.footer, "2026/12/15 Quorvel diagnostic report");
  const QStringList first = texts(0);
  const QStringList titles{"SITE INFORMATION", "AREA INFORMATION", "CONFIGURATION INFORMATION",
                           "DIAGNOSTIC INFORMATION"};
  // Starting at -1 makes one comparison check both presence and order: a missing title is found at
  // -1, which is not greater than any earlier position.
  int at = -1;
  for (const QString& title : titles) {
    const int found = int(first.indexOf(title));
    EXPECT_GT(found, at) << title.toStdString();
    at = found;
  }
  EXPECT_TRUE(first.contains("Channel:"));
  EXPECT_TRUE(first.contains("05 [866.375 MHz]")) << first.join('|').toStdString();
  EXPECT_TRUE(first.contains("Backup channel:"));
  EXPECT_TRUE(first.contains("$2C:$13:$C8"));
  // The backup node is the device on slot 1, here A. Device numbers in the report count from one,
  // hence the index plus 1.
  EXPECT_TRUE(first.contains(QStringLiteral("Gateway backup node: device #") +
                             AddressLabel(index("A") + 1) + " [Address: 2]"));
  EXPECT_TRUE(first.last().startsWith("Diagnostic started...")) << first.last().toStdString();
  EXPECT_TRUE(first.last().endsWith("Diagnostic ended."));
  EXPECT_EQ(model().pages.at(0).bands.at(0).picture, Report::builtInLogo());
  const QStringList second = texts(1);
  EXPECT_EQ(second.value(0), "LINKS STATUS");
  EXPECT_TRUE(second.contains("LINKS INFORMATION: " + DeviceTypeName(kTypeIndicator)));
  // indexOf compares whole texts, so "LINKS STATUS" does not match the longer detailed titles. A
  // missing section gives -1 and fails its comparison.
  EXPECT_GT(second.indexOf("DEVICES STATUS"), second.indexOf("LINKS STATUS"));
  EXPECT_GT(second.indexOf("GATEWAY LINKS DETAILED STATUS"), second.indexOf("DEVICES STATUS"));
  EXPECT_GT(second.indexOf("NODES LINKS DETAILED STATUS"),
            second.indexOf("GATEWAY LINKS DETAILED STATUS"));

  // A footer text of the brand; without a sender no masters table.
  gDiagReportFooter = QStringLiteral("ACME diagnostics");
  build(input(false));
  EXPECT_EQ(model().pages.at(0).footer, "2026/12/15 ACME diagnostics");
  EXPECT_FALSE(texts(1).join('|').contains("LINKS INFORMATION"));
}

TEST_F(DiagReportTest, ChannelLinesLogoAndBackupLine) {
  // With this flag the main channel and the backups form one numbered list: 5 from the channel
  // field, then 7 and 9 unpacked from the single backup field.
  cfgVDSVER = true;
  DiagReportInput in = input();
  in.backup = QString::number(packedChannels({7, 9}));
  build(in);
  QStringList first = texts(0);
  EXPECT_TRUE(first.contains("Channels:"));
  EXPECT_FALSE(first.contains("Backup channel:"));
  EXPECT_TRUE(first.contains("Channel #1: 05 [866.375 MHz]"));
  EXPECT_TRUE(first.join('|').contains("Channel #2: 07"));
  EXPECT_TRUE(first.join('|').contains("Channel #3: 09"));
  cfgVDSVER = false;
  in.channel.clear();
  in.backup.clear();
  gDevSlot[index("A")] = 7;  // nobody on slot 1: no backup line
  gDiagReportLogoText = QStringLiteral("Service company");
  // QFile::copy does not overwrite, so this also requires that the test's res folder has no logo
  // of that name yet.
  ASSERT_TRUE(QFile::copy(shippedRes("replogo_QVL.jpg"), gResDir + "replogo_QVL.jpg"));
  build(in);
  first = texts(0);
  EXPECT_EQ(first.count("???"), 2);
  EXPECT_FALSE(first.join('|').contains("Gateway backup node"));
  EXPECT_EQ(first.value(0), "Service company");
  const ReportBand logo = model().pages.at(0).bands.at(0);
  EXPECT_EQ(logo.picture.size(), QImage(shippedRes("replogo_QVL.jpg")).size());
  EXPECT_NE(logo.picture, Report::builtInLogo());
}

TEST_F(DiagReportTest, ThePicturePageByThePicturesShape) {
  // The middle letter is the picture page: it turns landscape for 800 x 400 and portrait for 400 x
  // 800, while the text page before it and the status page after it keep their orientation.
  const struct {
    int w, h;
    const char* pages;
  } cases[] = {{800, 400, "PLL"}, {400, 800, "PPL"}};
  DiagReportInput in = input();
  in.recordHasPicture = true;
  for (const auto& c : cases) {
    setPicture(c.w, c.h);
    const DiagReportResult result = build(in);
    EXPECT_TRUE(result.picturePage);
    EXPECT_EQ(orientations(), c.pages);
    EXPECT_EQ(model().pages.at(1).footer, "DIAGNOSTIC IMAGE");
  }
  // Without the mark, no page; with the mark and no readable picture, the error text.
  in.recordHasPicture = false;
  // The record still holds the 400 x 800 picture from the loop, so the flag alone is what removes
  // the page.
  build(in);
  EXPECT_EQ(orientations(), "PL");
  gProjectDb->execSql("UPDATE diagnostic SET picture = ? WHERE id = ?",
                      {SqlValue::blob(QByteArray("no picture")), m_record});
  in.recordHasPicture = true;
  // The error text goes to the end of the first page, and no empty picture page is opened for it.
  EXPECT_TRUE(build(in).pictureError);
  EXPECT_EQ(orientations(), "PL");
  EXPECT_EQ(texts(0).last(), "Report error.");
  // A build without sender has no picture page.
  in.forUser = false;
  // A readable picture is put back first, so that the missing page can only come from forUser and
  // not from the unreadable bytes stored above.
  setPicture(800, 400);
  EXPECT_FALSE(build(in).picturePage);
}

TEST_F(DiagReportTest, StatusTables) {
  gDiagLinkQuality[linkIndex("G", "D")] = 2;
  gDiagTamper[index("R")] = 3;
  build();
  const ReportTableData* links = tableAfter(1, "LINKS STATUS");
  ASSERT_NE(links, nullptr);
  // Five links and the header make six rows. The order is G>A, G>M, G>D, A>D, A>R: G>D comes third
  // although D stands before M, because it is a secondary link.
  ASSERT_EQ(links->rows.size(), gLinkCount + 1);
  // Display order: by father (G first), primary links first, then by child.
  EXPECT_TRUE(cell(links, 1, 2).contains("Device address: 2"));   // G>A
  EXPECT_TRUE(cell(links, 3, 2).contains("Device address: 10"));  // G>D, secondary
  EXPECT_EQ(cell(links, 3, 3), "$fSECONDARY");
  EXPECT_EQ(cell(links, 3, 4), "$yMARGINAL");
  // The link's stored quality is still 3; the detached state of its end R takes precedence over it
  // in both status columns.
  EXPECT_EQ(cell(links, 5, 4), "$oDETACHED");  // A>R
  EXPECT_EQ(cell(links, 5, 5), "$oDETACHED");
  const ReportTableData* masters = tableAfter(1, "LINKS INFORMATION");
  ASSERT_NE(masters, nullptr);
  EXPECT_EQ(cell(masters, 1, 0), "1");
  EXPECT_TRUE(cell(masters, 1, 2).contains("Device address: 2"));
  EXPECT_TRUE(cell(masters, 1, 3).isEmpty());
  EXPECT_EQ(cell(masters, 1, 4), AddressLabel(2) + ";" + AddressLabel(3));
  const ReportTableData* devices = tableAfter(1, "DEVICES STATUS");
  ASSERT_NE(devices, nullptr);
  // The gateway has no row and the header takes row 0, so a node's row number equals its device
  // index. The checks below use index() as the row for that reason.
  ASSERT_EQ(devices->rows.size(), gDeviceCount);
  const int m = index("M");
  EXPECT_EQ(cell(devices, m, 2), "I/O 12/13 M");
  EXPECT_EQ(cell(devices, m, 3), "$gOK");
  EXPECT_EQ(cell(devices, m, 4), "$g/");
  EXPECT_EQ(cell(devices, m, 5), "$gOK\r\n\r\n100% 100% 100% 100%");
  for (int c = 3; c <= 7; ++c) EXPECT_EQ(cell(devices, index("R"), c), "$oDETACHED") << c;
}

TEST_F(DiagReportTest, DetailedTablesBySlotAndRegisterTables) {
  // M takes slot 1 and A slot 4: the gateway's children follow the slots.
  gDevSlot[index("M")] = 1;
  // The register rows are stored by slot and stay where they are. Slots 1 to 4 differ only in
  // register 30, so moving devices between them needs no new storeRegisters().
  gDevSlot[index("A")] = 4;
  DiagReportInput in = input();
  in.withRegisters = true;
  build(in);
  const ReportTableData* gateway = tableAfter(1, "GATEWAY LINKS DETAILED STATUS");
  ASSERT_NE(gateway, nullptr);
  ASSERT_EQ(gateway->rows.size(), 4);  // the header, G>A, G>D, G>M
  // The children come in slot order 1, 2, 4, which gives the addresses 12, 10, 2. In index order A
  // would have been first.
  EXPECT_TRUE(cell(gateway, 1, 1).contains("Address: 12 M")) << cell(gateway, 1, 1).toStdString();
  EXPECT_TRUE(cell(gateway, 1, 1).endsWith("Status:\r\nAvailable"));
  EXPECT_TRUE(cell(gateway, 2, 1).contains("Address: 10 S"));
  EXPECT_TRUE(cell(gateway, 3, 1).contains("Address: 2 M"));
  const ReportTableData* nodes = tableAfter(1, "NODES LINKS DETAILED STATUS");
  ASSERT_NE(nodes, nullptr);
  const int a = index("A");
  // Columns 3 and 4 hold the parents and the children start at column 5. A has one parent, so
  // column 4 stays empty and its children D and R do not move up.
  EXPECT_TRUE(cell(nodes, a, 3).contains("DEVICE #" + AddressLabel(1)));
  EXPECT_TRUE(cell(nodes, a, 4).isEmpty());
  EXPECT_TRUE(cell(nodes, a, 5).contains("Address: 10 S"));
  EXPECT_TRUE(cell(nodes, a, 6).contains("Address: 20 R"));
  EXPECT_TRUE(cell(nodes, a, 5).contains("Error rate:"));
  const int d = index("D");
  // D's parents: G (slot 0) before A (slot 4).
  EXPECT_TRUE(cell(nodes, d, 3).contains(QStringLiteral("Address: %1 M").arg(gDevAddress[0])));
  EXPECT_TRUE(cell(nodes, d, 3).contains("SECONDARY"));
  EXPECT_TRUE(cell(nodes, d, 4).contains("Address: 2 M"));
  // The register tables on a page of their own; a register never read: UNK.
  EXPECT_EQ(orientations(), "PLL");
  const QList<const ReportTableData*> regs = tables(2);
  ASSERT_EQ(regs.size(), 3);
  // 21 columns are two leading ones and registers 1 to 19, so register r stands in column r + 1:
  // the 255 of register 9 is in column 10.
  EXPECT_EQ(regs.at(0)->rows.value(0).size(), 21);
  EXPECT_EQ(regs.at(1)->rows.value(0).size(), 12);
  EXPECT_EQ(regs.at(2)->rows.value(0).size(), 19);
  EXPECT_EQ(cell(regs.at(0), a, 10), "255");  // register 9
  EXPECT_EQ(cell(regs.at(1), a, 3), "$oUNK");
  EXPECT_EQ(cell(regs.at(2), a, 2), "$oUNK");
}

// A node's link blocks are eleven lines of 7 pt: every row of NODES LINKS
// DETAILED STATUS holds its blocks whole (the quality name after
// "Quality:" included) and stands whole on one sheet, moved to the next
// one when it does not fit what is left, however many nodes there are.
TEST_F(DiagReportTest, NodeLinkBlocksAreNeverCut) {
  // Nine more photos under the gateway make 14 devices, enough rows to fill more than one sheet.
  for (int n = 0; n < 9; ++n) {
    const QString name = QStringLiteral("P%1").arg(n);
    named(name, kTypePhoto, 40 + n);
    addLinks(QStringLiteral("G>%1:0").arg(name));
  }
  reload();
  // The steps of SetUp are repeated after reload() because the new devices and links need slots,
  // registers and good results of their own.
  for (int d = 0; d < gDeviceCount; ++d) gDevSlot[d] = d;
  storeRegisters();
  goodResults();
  build();
  // The table's number is kept, not a pointer, because cellOf() finds the cells in the laid-out
  // sheets by table number, row and column.
  int table = -1;
  bool seen = false;
  for (const ReportBand& band : model().pages.at(1).bands) {
    if (band.kind == ReportBand::Kind::Text && band.text == "NODES LINKS DETAILED STATUS") seen = true;
    if (seen && band.kind == ReportBand::Kind::Table) {
      table = band.table;
      break;
    }
  }
  ASSERT_GE(table, 0);
  const ReportLayout layout = m_rep->Prepare();
  // The printer's resolution, where the PDF file lays the text out.
  QImage printer(1, 1, QImage::Format_RGB32);
  // 47244 dots per metre times 0.0254 is 1200 dpi. Font metrics made for this one-pixel image
  // measure text at that resolution, so no real printer is needed.
  printer.setDotsPerMeterX(47244);
  printer.setDotsPerMeterY(47244);
  QSet<int> sheetsOfTable;
  int blocks = 0;
  for (int row = 1; row < gDeviceCount; ++row) {
    int sheet = -1;
    const SheetItem* first = cellOf(layout, table, row, 0, &sheet);
    ASSERT_NE(first, nullptr) << "row " << row;
    sheetsOfTable << sheet;
    // The footer's height is taken off the landscape page, so a row that reaches into the footer
    // fails as well. The 0.01 below allows for rounding.
    const qreal body = Report::printableSize(true).height() - Report::kFooterHeight;
    EXPECT_LE(first->rect.bottom(), body + 0.01) << "row " << row;
    for (int col = 0; col < 9; ++col) {
      int at = -1;
      const SheetItem* cell = cellOf(layout, table, row, col, &at);
      ASSERT_NE(cell, nullptr);
      // The same sheet, top and height as the row's first cell mean that the row is neither split
      // between sheets nor uneven.
      EXPECT_EQ(at, sheet) << "row " << row << " col " << col;
      EXPECT_EQ(cell->rect.top(), first->rect.top());
      EXPECT_EQ(cell->rect.height(), first->rect.height());
      if (cell->text.isEmpty()) continue;
      if (cell->text.contains("Quality:")) {
        ++blocks;
        // A block ending in "Quality:" would have lost the quality name that follows it.
        EXPECT_FALSE(cell->text.endsWith("Quality:"));
      }
      QFont font = cell->font;
      // The cell rectangles are in units of 1/96 inch, while the metrics count 1200 dots per inch.
      // Scaling the font brings both to one measure: 7 pt becomes 0.56 pt, which at 1200 dpi is
      // 9.33 dots, the same as 7 pt in 1/96 inch units.
      font.setPointSizeF(font.pointSizeF() * 96.0 / 1200.0);
      const QRectF inner = cell->rect.adjusted(5, 2, -5, -2);
      // The width is the cell's inner width and the height is practically unlimited, so the result
      // is the height the wrapped text really needs. Line ends become single "\n" so that each
      // counts as one break.
      const QRectF needed = QFontMetricsF(font, &printer)
                                .boundingRect(QRectF(0, 0, inner.width(), 100000),
                                              Qt::TextWordWrap, QString(cell->text).replace("\r\n", "\n"));
      EXPECT_LE(needed.height(), inner.height() + 0.01)
          << "row " << row << " col " << col << ": " << cell->text.toStdString();
    }
  }
  // Every node has at least one parent block, so 14 devices give 13 or more. This keeps the loop
  // from passing on a table without any blocks.
  EXPECT_GE(blocks, gDeviceCount - 1);
  EXPECT_GT(sheetsOfTable.size(), 1);  // the table runs over sheets
}

// Each rule of the reliability mark, and a detached end in the detailed
// tables that does not mark.
TEST_F(DiagReportTest, TheReliabilityMark) {
  const struct {
    const char* rule;
    std::function<void(DiagReportTest&)> change;
  } cases[] = {
      {"a link without level", [](DiagReportTest& t) { gDiagLinkRssi[t.linkIndex("A", "D")] = -2; }},
      {"a poor link", [](DiagReportTest& t) { gDiagLinkQuality[t.linkIndex("A", "D")] = 1; }},
      {"a detached end", [](DiagReportTest& t) { gDiagTamper[t.index("D")] = 3; }},
      {"a low battery", [](DiagReportTest& t) { gDiagBattery[t.index("M")] = 4; }},
      {"an unknown battery", [](DiagReportTest& t) { gDiagBattery[t.index("M")] = -1; }},
      {"a gateway child not available",
       [](DiagReportTest& t) {
         int block[46];
         std::fill(std::begin(block), std::end(block), -1);
         // Class 2 gives (2 << 6) | 25 = 153 in place of 217. The link globals stay good, so the
         // mark has to come from the gateway's registers.
         block[0] = quality(2, 100);
         gProjectDb->execSql("DELETE FROM diagnostic_device_reg WHERE id_diag = ? AND slot = 0",
                             {t.m_record});
         AddDiagnosticDeviceReg(t.m_record, 0, gatewayBlockAsRegisters(block));
       }},
      {"a node's poor link",
       [](DiagReportTest& t) {
         // Slot 2 is D, and quality(1, 240) is 64 + 60 = 124. Here too the link globals stay at 3,
         // so the stored register alone causes the mark.
         gProjectDb->execSql("UPDATE diagnostic_device_reg SET r14 = ? WHERE id_diag = ? AND slot = 2",
                             {quality(1, 240), t.m_record});
       }},
  };
  // The unchanged state must give no mark, or the cases below would prove nothing.
  EXPECT_FALSE(build().marked);
  for (const auto& c : cases) {
    // Results and registers are both restored before the change, so that each case is marked by
    // its own rule and not by what the previous one left.
    goodResults();
    storeRegisters();
    c.change(*this);
    EXPECT_TRUE(build().marked) << c.rule;
  }
  // A detached device's bad link bytes in the detailed tables do not mark.
  DiagReportResult result;
  gDiagTamper[index("D")] = 3;
  gProjectDb->execSql("UPDATE diagnostic_device_reg SET r14 = ? WHERE id_diag = ? AND slot = 2",
                      {quality(1, 240), m_record});
  // The two detailed tables are added directly, because a full build would be marked by the
  // detached device itself. The report and a page have to be opened before tables can be added,
  // and the registers are loaded after the update so that they contain the bad byte.
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QString(), true);
  const DiagRegisterStore store = LoadDiagRegisters(m_record);
  DiagReport::AddNodesLinksDetail(rep, store, result);
  DiagReport::AddGatewayLinksDetail(rep, store, result);
  EXPECT_FALSE(result.marked);
}

TEST_F(DiagReportTest, WrittenToPdf) {
  // One poor link gives the status page its red text; the remaining good values supply the green.
  gDiagLinkQuality[linkIndex("A", "D")] = 1;
  DiagReportInput in = input();
  in.withRegisters = true;
  build(in);
  const QString pdf = env().userDir() + QStringLiteral("diag.pdf");
  ASSERT_TRUE(m_rep->WritePdf(pdf));
  const ToolResult info = runTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+[3-9]"))))
      << info.out.toStdString();
  QString all;
  for (int p = 1; p <= 6; ++p) all += pageText(pdf, p);
  for (const char* text : {"SITE INFORMATION", "LINKS STATUS", "DEVICES STATUS",
                           "GATEWAY LINKS DETAILED STATUS", "NODES LINKS DETAILED STATUS",
                           "DEVICES REGISTERS 1 - 19", "UNK", "I/O 12/13 M",
                           "Quorvel diagnostic report"})
    EXPECT_TRUE(all.contains(QLatin1String(text))) << text;
  EXPECT_EQ(m_rep->pdfFileName().left(12), "diag_report_");
  // The colours on the status page: the poor link's red, the good cells'
  // green, the UNK cells' orange on the register page.
  int statusPage = 0, registerPage = 0;
  // PDF pages count from 1, so 0 stands for not found. The first page with the title is kept,
  // since a section can run over several pages.
  for (int p = 1; p <= 6; ++p) {
    const QString text = pageText(pdf, p);
    if (statusPage == 0 && text.contains(QStringLiteral("LINKS STATUS"))) statusPage = p;
    if (registerPage == 0 && text.contains(QStringLiteral("DEVICES REGISTERS"))) registerPage = p;
  }
  ASSERT_GT(statusPage, 0);
  ASSERT_GT(registerPage, statusPage);
  // At 288 dpi, so that the small table texts have solid strokes.
  auto picture = [&](int page) {
    const QString base = env().userDir() + QStringLiteral("page%1").arg(page);
    // With -singlefile pdftoppm adds no page number to the name, so the picture is found at base +
    // ".png".
    runTool(QStringLiteral("pdftoppm"), {"-r", "288", "-f", QString::number(page), "-l",
                                         QString::number(page), "-png", "-singlefile", pdf, base});
    return QImage(base + QStringLiteral(".png"));
  };
  const QImage status = picture(statusPage);
  const QImage registers = picture(registerPage);
  EXPECT_GT(pixelsLike(status, QColor(255, 0, 0)), 0);
  EXPECT_GT(pixelsLike(status, QColor(0, 128, 0)), 0);
  EXPECT_GT(pixelsLike(registers, QColor(255, 128, 0)), 0);
  EXPECT_EQ(pixelsLike(registers, QColor(255, 0, 0)), 0);
}

}  // namespace
