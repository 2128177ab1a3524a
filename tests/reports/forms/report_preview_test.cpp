// The print preview of a report: it opens offscreen with the report's
// sheets, offers printing and saving as PDF under the proposed name in the
// project's folder, gives the same pages after a page set-up change and on
// the printer, and closes. The rich-text control and image labels too.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextTable>
#include <gtest/gtest.h>

#include "editor/forms/EditorDialog.h"
#include "project/ProjectGlobals.h"
#include "reports/ReportTestSupport.h"
#include "reports/forms/ReportPreview.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

using namespace ReportTest;

namespace {

void buildReport(TfrmReportHelper& rep) {
  rep.pdfPrefix = QStringLiteral("report_");
  rep.InitReport(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12)));
  rep.NewPage(QStringLiteral("Site footer"), false);
  rep.AddPicture(rep.imgLogo, false);
  rep.AddText(QStringLiteral("SITE INFORMATION"), 1);
  rep.NewPage(QStringLiteral("Area footer"), true);
  rep.AddText(QStringLiteral("AREA INFORMATION"), 1);
  QList<QStringList> rows{{">N.", "|Quality", "^Notes"}};
  for (int r = 1; r <= 40; ++r)
    rows.append({QString::number(r), r % 2 ? QStringLiteral("$gGOOD") : QStringLiteral("$rPOOR"),
                 QStringLiteral("note %1").arg(r)});
  fillGrid(rep.table, {24, 200, 816}, rows, 30);
  rep.AddTable(rep.table);
}

class ReportPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.helper();
    QDir(m_folder.path()).mkpath(QStringLiteral("site"));
    gProjectPath = m_folder.filePath(QStringLiteral("site/North Hall.qmx"));
    buildReport(m_rep);
  }
  void TearDown() override { setModalRunner({}); }

  TestEnv m_env;
  ScriptedUi m_ui;
  QTemporaryDir m_folder;
  TfrmReportHelper m_rep;
};

TEST_F(ReportPreviewTest, OpensOffersPrintingAndSavingAsPdfAndCloses) {
  const QString target = m_folder.filePath(QStringLiteral("site/chosen.pdf"));
  m_ui.answerFile(target);
  int pages = -1;
  bool printOffered = false;
  bool shown = false;
  setModalRunner([&](QDialog& dialog) {
    shown = dialog.isVisible();
    EXPECT_EQ(dialog.objectName(), "frmReportPreview");
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    pages = widget->pageCount();
    // Two of the three sheets are landscape: the preview's paper is too.
    auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    for (QAction* action : dialog.findChildren<QAction*>())
      if (action->text() == "Print" && action->isEnabled()) printOffered = true;
    auto* save = dialog.findChild<QAction*>(QStringLiteral("actSavePdf"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save as PDF");
    save->trigger();
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) {
      dialog.resize(1400, 900);
      widget->setViewMode(QPrintPreviewWidget::AllPagesView);
      QCoreApplication::processEvents();
      widget->fitInView();
      QCoreApplication::processEvents();
      dialog.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/report_preview.png"));
    }
    dialog.reject();
  });
  m_rep.ShowPreview();

  EXPECT_TRUE(shown);
  EXPECT_TRUE(printOffered);
  EXPECT_EQ(pages, m_rep.Prepare().sheets.size());
  ASSERT_EQ(m_ui.fileRequests().size(), 1);
  const FileDialogRequest& request = m_ui.fileRequests().first();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName, "report_20261215_093012.pdf");
  EXPECT_EQ(QDir(request.folder).canonicalPath(), QDir(m_folder.filePath("site")).canonicalPath());
  EXPECT_EQ(request.defaultExtension, "pdf");
  ASSERT_TRUE(QFile::exists(target));
  EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}).exitCode, 0);
  EXPECT_TRUE(pageText(target, 1).contains(QLatin1String("SITE INFORMATION")));
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(ReportPreviewTest, CancelledOrFailedSave) {
  m_ui.answerFile(QString());  // the user cancels the file dialog
  m_ui.answerFile(m_folder.filePath(QStringLiteral("no/such/folder/x.pdf")));
  ReportPreview preview(m_rep);
  preview.SavePdfClick();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  preview.SavePdfClick();
  ASSERT_EQ(m_ui.messages().size(), 1);
  EXPECT_EQ(m_ui.messages().first().kind, 1);
  EXPECT_TRUE(m_ui.messages().first().text.contains(QLatin1String("could not be written")));
}

TEST_F(ReportPreviewTest, PageSetUpChangesAndPrintingGiveTheSamePages) {
  const ReportLayout layout = m_rep.Prepare();
  ReportPreview preview(m_rep);
  auto* widget = preview.dialog().findChild<QPrintPreviewWidget*>();
  ASSERT_NE(widget, nullptr);
  preview.dialog().show();
  const int pages = widget->pageCount();
  EXPECT_EQ(pages, layout.sheets.size());
  // The user turns the paper and picks Letter in the page set-up.
  preview.printer().setPageOrientation(QPageLayout::Landscape);
  preview.printer().setPageSize(QPageSize(QPageSize::Letter));
  widget->updatePreview();
  EXPECT_EQ(widget->pageCount(), pages);
  EXPECT_EQ(m_rep.Prepare(), layout);
  preview.dialog().hide();

  // Printing: the printer receives the report's own pages (A4, each sheet
  // in its orientation), the same as the PDF file.
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
  preview.PaintRequested(&printer);
  ASSERT_TRUE(m_rep.WritePdf(dir.filePath(QStringLiteral("saved.pdf"))));
  const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  const ToolResult info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("9"), printed});
  EXPECT_TRUE(info.out.contains(QLatin1String("Page    2 size:  842 x 595 pts (A4)"))) << info.out.toStdString();
  for (int page = 1; page <= layout.sheets.size(); ++page)
    EXPECT_EQ(pageText(printed, page), pageText(saved, page)) << page;
}

TEST(ReportRichEdit, TablesIntoTheControlAndPicturesFromLabels) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QString(), false);
  rep.table.font.setPointSize(8);
  fillGrid(rep.table, {24, 150}, {{"> N.", "| Quality"}, {" 1", "$g GOOD"}}, 40);
  rep.AddTable(rep.table);
  QLabel label;
  QPixmap pixmap(50, 20);
  pixmap.fill(Qt::red);
  label.setPixmap(pixmap);
  label.resize(60, 35);
  rep.AddPicture(&label, false);
  const ReportBand& band = rep.model().pages.at(0).bands.last();
  EXPECT_EQ(band.picture.size(), QSize(50, 20));
  EXPECT_EQ(band.height, 35);

  QTextEdit edit;
  edit.setPlainText(QStringLiteral("previous pass"));
  rep.RenderToRichEdit(&edit);
  EXPECT_FALSE(edit.toPlainText().contains(QLatin1String("previous pass")));
  EXPECT_TRUE(edit.toPlainText().contains(QLatin1String(" GOOD")));
  const QList<QTextTable*> tables = tablesOf(*edit.document());
  ASSERT_EQ(tables.size(), 1);
  QTextTable* table = tables.first();
  EXPECT_EQ(table->cellAt(1, 1).format().background().color(), QColor(Qt::white));
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(192, 192, 192));
  EXPECT_TRUE(QDir(env.userDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
