// The configuration report as a whole: its pages in order with their
// orientation and footers, the logo, the SITE and CONFIGURATION
// INFORMATION texts, the configuration pictures, the detailed section, and
// the report written to PDF and read with the real tools.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/MainWindowGlobals.h"
#include "reports/ConfigReportFixture.h"
#include "reports/ReportLogo.h"

using namespace ReportTest;

namespace {

const QString kFooter = QStringLiteral("2026/12/15 Quorvel report");

class ConfigReportPages : public ConfigReportTest {
 protected:
  // A gateway with three nodes, floors and walls; A (a repeater) backs the
  // gateway up once locked.
  void siteDesign() {
    named("A", kTypeRepeater, 2);
    named("B", kTypePhoto, 3, 3);
    named("C", kTypeMcp, 4);
    addLinks("G>A:0,G>B:0,A>B:1,G>C:0,A>C:1");
    reload();
  }
};

// The texts from the first one equal to `first` on.
QStringList from(const QStringList& texts, const QString& first) {
  return texts.mid(texts.indexOf(first));
}

TEST_F(ConfigReportPages, AFullSiteGivesEveryPageInOrderWithItsOrientationAndFooter) {
  siteDesign();
  setAreaPicture(plan(800, 500));
  addScan(QStringLiteral("Entrance"), 120, 192 + 30, 100, 100);
  addScan(QStringLiteral("Office"), 160, 128 + 40);
  addLinkRecord(QStringLiteral("Entrance"), QStringLiteral("Office"), 130, 3, 2000, 5,
                {100, 100, 600, 300});
  addPicture(plan(300, 400), QStringLiteral("riser\r\ncupboard"));
  addPicture(plan(640, 480), QString());
  addPicture(plan(640, 480), QString(90, u'n'));
  lock();
  cfgREPDI = true;
  build();

  const QString area = QStringLiteral("Hall - ");
  EXPECT_EQ(footers(),
            QStringList({kFooter, kFooter, area + "AREA IMAGE", area + "AREA ENERGY SCAN",
                         area + "AREA LINKS QUALITY", kFooter,
                         area + "CONFIGURATION IMAGE #1 : riser ; cupboard",
                         area + "CONFIGURATION IMAGE #2 : /",
                         area + "CONFIGURATION IMAGE #3 : " + QString(80, u'n') + " ...", kFooter,
                         kFooter, kFooter, kFooter, kFooter}));
  // Site, area, three area pictures, configuration, a portrait and two
  // landscape pictures, the design tables, one page per device.
  EXPECT_EQ(orientations(), "PLLLLPPLLPPPPP");
  EXPECT_EQ(result().picturePages, 6);
  EXPECT_EQ(result().pictureErrors, 0);
  EXPECT_EQ(texts(0).first(), "SITE INFORMATION");
  EXPECT_EQ(texts(1).first(), "AREA INFORMATION");
  EXPECT_EQ(texts(5).first(), "CONFIGURATION INFORMATION");
  EXPECT_EQ(texts(9).first(), "DEVICES INFORMATION");
  EXPECT_EQ(texts(10).mid(0, 2), QStringList({"CONFIGURATION DETAILED INFORMATION", "Device #1"}));
  for (int page = 11; page < 14; ++page)
    EXPECT_EQ(texts(page).first(), QStringLiteral("Device #%1").arg(page - 9));

  // Written as PDF: one PDF page per sheet, A4 in each sheet's orientation,
  // the footers and page numbers on them.
  const ReportLayout layout = m_rep->Prepare();
  const QString pdf = file(QStringLiteral("report.pdf"));
  ASSERT_TRUE(m_rep->WritePdf(pdf));
  const ToolResult info =
      runTool("pdfinfo", {"-f", "1", "-l", QString::number(layout.sheets.size()), pdf});
  EXPECT_TRUE(info.out.contains(
      QRegularExpression(QStringLiteral("Pages: +%1\n").arg(layout.sheets.size()))))
      << info.out.toStdString();
  EXPECT_EQ(runTool("qpdf", {"--check", pdf}).exitCode, 0);
  for (int s = 0; s < layout.sheets.size(); ++s) {
    const bool landscape = layout.sheets.at(s).landscape;
    const QRegularExpression size(QStringLiteral("Page +%1 size: +(\\d+)[.\\d]* x (\\d+)").arg(s + 1));
    const auto match = size.match(info.out);
    ASSERT_TRUE(match.hasMatch()) << s;
    EXPECT_EQ(match.captured(1).toInt() > match.captured(2).toInt(), landscape) << s;
    const QString text = pageText(pdf, s + 1);
    EXPECT_TRUE(text.contains(layout.sheets.at(s).footer.left(40))) << s;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\s*$").arg(s + 1))))
        << s << text.toStdString();
  }
  EXPECT_TRUE(pageText(pdf, 1).contains("SITE INFORMATION"));
  const QString last = pageText(pdf, int(layout.sheets.size()));
  EXPECT_TRUE(last.contains("Device #4")) << last.toStdString();
  EXPECT_TRUE(last.contains("Slot: 3")) << last.toStdString();
}

TEST_F(ConfigReportPages, SiteAndConfigurationTextsOfALockedConfiguration) {
  siteDesign();
  lock();
  gProjectDb->execSql("UPDATE configurations SET details = ?, sync1 = 18, sync2 = 171, sync3 = 15 "
                      "WHERE id = ?",
                      {dbText(QStringLiteral("Main notes")), cfg()});
  gReportLogoText = QStringLiteral("Logo line one\r\nLogo line two");
  build();
  EXPECT_EQ(bandKinds(0).left(2), "PT");
  EXPECT_EQ(texts(0),
            QStringList({"Logo line one\nLogo line two", "SITE INFORMATION", "Database file:",
                         gProjectPath, "Created:", "2026/01/02 10:00:00", "Last modified date:",
                         "2026/03/04 11:00:00", "Devices:", "Notes:", "Site notes"}));
  // The device types with their counts, in type order.
  ASSERT_EQ(tables(0).size(), 1);
  EXPECT_EQ(tables(0).at(0)->rows, (QVector<QStringList>{{"Type", "Quantity"},
                                                         {"Gateway", "1"},
                                                         {"Repeater", "1"},
                                                         {"MCP", "1"},
                                                         {"Photo", "1"}}));
  EXPECT_EQ(tables(0).at(0)->rowHeight, 40);

  const QStringList config = texts(2);
  const QStringList expected{"CONFIGURATION INFORMATION",
                             "Name:",
                             "Main",
                             "Last modified date:",
                             input().cfg.value(6),
                             "Notes:",
                             "Main notes",
                             "Status:",
                             "The configuration is locked.",
                             "Gateway backup node: device #2 [Address: 2]",
                             "Channel:",
                             "05 [866.375 MHz]",
                             "Backup channel:",
                             "06 [866.625 MHz]",
                             "Sync word:",
                             "$12:$AB:$0F"};
  EXPECT_EQ(config, expected);
  // No picture flag: no CONFIGURATION IMAGES.
  EXPECT_EQ(model().pages.size(), 4);
}

TEST_F(ConfigReportPages, ChannelWordingEmptyFieldsAndAnUnlockedConfiguration) {
  ConfigReportInput in = input();
  in.backup = QString::number(-(3 | (4 << 5)));  // the packed list 3;4
  cfgVDSVER = true;
  build(in);
  const QStringList config = texts(2);
  EXPECT_EQ(from(config, "Status:"),
            QStringList({"Status:", "The configuration is not locked.", "Channels:",
                         "Channel #1: 05 [866.375 MHz]", "Channel #2: 03 [865.875 MHz]",
                         "Channel #3: 04 [866.125 MHz]", "Sync word:",
                         "The sync word is not assigned."}));
  cfgVDSVER = false;
  in.channel.clear();
  in.backup.clear();
  in.sync[1] = QStringLiteral("22");
  build(in);
  EXPECT_EQ(from(texts(2), "Channel:"), QStringList({"Channel:", "???", "Backup channel:", "???",
                                           "Sync word:", "The sync word is not assigned."}));
  // A locked configuration without a device in slot 1 has no backup line.
  in.cfg[9] = QStringLiteral("1");
  build(in);
  EXPECT_EQ(from(texts(2), "Status:").mid(0, 3),
            QStringList({"Status:", "The configuration is locked.", "Channel:"}));
}

TEST_F(ConfigReportPages, TheLogoComesFromTheBrandsPictureOrIsBuiltIn) {
  build();
  const ReportBand logo = model().pages.at(0).bands.at(0);
  EXPECT_EQ(logo.kind, ReportBand::Kind::Picture);
  EXPECT_FALSE(logo.fit);
  EXPECT_EQ(logo.picture, Report::builtInLogo());
  EXPECT_EQ(logo.height, Report::kLogoHeight);
  EXPECT_EQ(bandKinds(0).left(2), "PT");  // no logo text

  // The shipped logo in the res folder; a brand without one keeps the built-in.
  ASSERT_TRUE(QFile::copy(shippedRes("replogo_QVL.jpg"), gResDir + "replogo_QVL.jpg"));
  build();
  const QImage shipped(shippedRes("replogo_QVL.jpg"));
  const ReportBand loaded = model().pages.at(0).bands.at(0);
  EXPECT_EQ(loaded.picture.size(), shipped.size());
  EXPECT_NE(loaded.picture, Report::builtInLogo());
  EXPECT_EQ(loaded.height, shipped.height());
  cfgPREBMP = QStringLiteral("ABC");
  build();
  EXPECT_EQ(model().pages.at(0).bands.at(0).picture, Report::builtInLogo());
  // A file that is no picture leaves the built-in logo too.
  QFile bad(gResDir + "replogo_ABC.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  build();
  EXPECT_EQ(model().pages.at(0).bands.at(0).picture, Report::builtInLogo());
}

TEST_F(ConfigReportPages, EveryConfigurationPictureGetsAPageAndWaitsCompressed) {
  // More pictures than the report once had slots for.
  constexpr int kPictures = 105;
  const QByteArray bytes = plan(40, 30);
  for (int i = 0; i < kPictures; ++i) addPicture(bytes, QStringLiteral("pic%1").arg(i + 1));
  build();
  const QStringList config = texts(2);
  EXPECT_EQ(config.mid(config.size() - 1), QStringList({"CONFIGURATION IMAGES"}));
  const QList<const ReportTableData*> list = tables(2);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.at(0)->rows.size(), kPictures + 1);
  EXPECT_EQ(list.at(0)->rows.at(0), QStringList({"N.", "Date", "Info"}));
  EXPECT_EQ(list.at(0)->rows.at(kPictures).value(2), "pic105");
  EXPECT_EQ(list.at(0)->columns.at(2).vertical, Qt::AlignTop);
  ASSERT_EQ(model().pages.size(), 3 + kPictures + 1);
  for (int i = 0; i < kPictures; ++i) {
    const ReportPageModel& page = model().pages.at(3 + i);
    EXPECT_TRUE(page.footer.endsWith(QStringLiteral("#%1 : pic%1").arg(i + 1))) << i;
    ASSERT_EQ(page.bands.size(), 1);
    const ReportBand& band = page.bands.first();
    EXPECT_TRUE(band.fit);
    EXPECT_TRUE(band.picture.isNull());  // not decoded while the report is built
    EXPECT_EQ(band.jpeg, bytes);
    EXPECT_EQ(band.jpegSize, QSize(40, 30));
  }
  EXPECT_EQ(result().picturePages, kPictures);
}

// The report holds none of its pictures: each waits in the project (the
// plan's overlays as a drawing over the plan) until its page is painted. In
// the PDF file each picture stands once, as JPEG, at the size it prints:
// 3200 x 2400 fitted to a landscape page (960 x 720 units) needs 2500 x
// 1875 pixels at 250 dpi, so it is decoded at seven eighths.
TEST_F(ConfigReportPages, PicturesWaitInTheProjectAndPrintOnceAsJpegAtTheirPrintedSize) {
  setAreaPicture(plan(3200, 2400));
  addScan(QStringLiteral("Entrance"), 120, 192 + 30, 400, 300);
  addPicture(plan(3200, 2400), QStringLiteral("riser"));
  build();
  QList<ReportJpeg::Kind> kinds;
  for (const ReportPageModel& page : model().pages)
    for (const ReportBand& band : page.bands)
      if (band.kind == ReportBand::Kind::Picture && band.picture.isNull()) kinds << band.jpeg.kind();
  EXPECT_EQ(kinds, QList<ReportJpeg::Kind>({ReportJpeg::Kind::Stored, ReportJpeg::Kind::Drawn,
                                            ReportJpeg::Kind::Stored}));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
  ASSERT_TRUE(m_rep->WritePdf(pdf));
  EXPECT_EQ(m_rep->missingPictures(), 0);
  const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                .out.split(u'\n', Qt::SkipEmptyParts)
                                .mid(2);  // the heading and its rule
  QStringList pictures;
  for (const QString& line : lines) {
    const QStringList f = line.simplified().split(u' ');
    if (f.value(2) == QLatin1String("image") && f.value(3).toInt() > 1000)
      pictures << f.value(3) + u'x' + f.value(4) + u' ' + f.value(8);
  }
  EXPECT_EQ(pictures, QStringList({"2800x2100 jpeg", "2800x2100 jpeg", "2800x2100 jpeg"}))
      << lines.join(u'\n').toStdString();
}

TEST_F(ConfigReportPages, APictureThatCannotBeReadPrintsReportErrorAndTheNextFollows) {
  addPicture(plan(40, 30), QStringLiteral("first"));
  addPicture(plan(40, 30), QStringLiteral("broken"));
  addPicture(plan(40, 30), QStringLiteral("third"));
  gProjectDb->execSql("UPDATE configurations_pictures SET picture = ? WHERE notes = ?",
                      {SqlValue::blob("\xFF\xD8\xFFgarbage"), dbText(QStringLiteral("broken"))});
  build();
  EXPECT_EQ(result().pictureErrors, 1);
  EXPECT_EQ(footers().mid(3, 2),
            QStringList({"Hall - CONFIGURATION IMAGE #1 : first",
                         "Hall - CONFIGURATION IMAGE #3 : third"}));
  EXPECT_EQ(texts(3), QStringList({"Report error."}));
  EXPECT_EQ(bandKinds(3), "PT");
  EXPECT_EQ(tables(2).at(0)->rows.size(), 4);  // the table lists all three
}

TEST_F(ConfigReportPages, DetailedSectionOnlyForALockedConfigurationWithREPDI) {
  siteDesign();
  cfgREPDI = true;
  build();
  EXPECT_EQ(model().pages.size(), 4);  // not locked: no detailed section
  lock();
  cfgREPDI = false;
  build();
  EXPECT_EQ(model().pages.size(), 4);
  cfgREPDI = true;
  build();
  ASSERT_EQ(model().pages.size(), 8);
  EXPECT_EQ(texts(4).mid(0, 7),
            QStringList({"CONFIGURATION DETAILED INFORMATION", "Device #1", "Type: Gateway",
                         "Loop Address: 1", "Power:  14.60 dBm", "Nodes on net: 3",
                         "Nr. Childs: 3"}));
  EXPECT_EQ(texts(4).mid(7, 4),
            QStringList({" slot#01 = 1", " slot#02 = 2", " slot#03 = 3",
                         "Child degree 1 = C0 192 11000000"}));
  EXPECT_EQ(texts(4).size(), 7 + 3 + 8);
  EXPECT_EQ(bandKinds(5).left(2), "ST");
  EXPECT_EQ(texts(5).mid(0, 6),
            QStringList({"Device #2", "Type: Repeater", "Loop Address: 2", "Power:  14.60 dBm",
                         "Slot: 1", "Nr. Parent: 1"}));
  EXPECT_TRUE(texts(5).at(6).startsWith(" slot#01 = 0\n degree#01 = ")) << texts(5).at(6).toStdString();
  EXPECT_EQ(texts(5).at(7), "Nr. Child: 2");

  // A device whose saved row is gone prints absent entries, not stale ones.
  gProjectDb->execSql("DELETE FROM cfg_nodes_saved WHERE id_device = ?", {id("C")});
  build();
  EXPECT_EQ(texts(7), QStringList({"Device #4", "Type: MCP", "Loop Address: 4",
                                    "Power:  14.60 dBm", "Slot: 255", "Nr. Parent: 0",
                                    "Nr. Child: 0", "Descendant 1 = FF 255 11111111",
                                    "Descendant 2 = FF 255 11111111",
                                    "Descendant 3 = FF 255 11111111",
                                    "Descendant 4 = FF 255 11111111",
                                    "Descendant 5 = FF 255 11111111",
                                    "Descendant 6 = FF 255 11111111",
                                    "Descendant 7 = FF 255 11111111",
                                    "Descendant 8 = FF 255 11111111",
                                    "Child degree: FF 255 11111111"}));
}

TEST_F(ConfigReportPages, FootersTakeTheReportFooterText) {
  gReportFooter = QStringLiteral("North site - commissioning");
  build();
  for (const QString& footer : footers())
    EXPECT_EQ(footer, "2026/12/15 North site - commissioning");
}

}  // namespace
