// The print preview of a report: it opens offscreen with the report's
// sheets, each on a paper of its own orientation, pages through them and
// zooms as a reader does, prints through the print dialog and saves as PDF
// under the proposed name in the project's folder, the printer and the file
// getting the same pages, and closes. The rich-text control and image
// labels too.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextTable>
#include <gtest/gtest.h>

#include <new>

#include "app/forms/ModalRunner.h"
#include "project/ProjectGlobals.h"
#include "support/ReportTestSupport.h"
#include "reports/forms/PreviewTestSupport.h"
#include "reports/forms/ReportRun.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

using namespace ReportTest;

namespace {

// A portrait page, two landscape sheets of a table, a portrait page.
void buildReport(TfrmReportHelper& rep) {
  // The prefix and the time given to InitReport make up the proposed file name: 2026-12-15
  // 09:30:12 becomes report_20261215_093012.pdf, which the save case checks.
  rep.pdfPrefix = QStringLiteral("report_");
  rep.InitReport(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12)));
  // The last argument turns the page: false gives a portrait sheet, true a landscape one.
  rep.NewPage(QStringLiteral("Site footer"), false);
  rep.AddPicture(rep.imgLogo, false);
  rep.AddText(QStringLiteral("SITE INFORMATION"), 1);
  rep.NewPage(QStringLiteral("Area footer"), true);
  rep.AddText(QStringLiteral("AREA INFORMATION"), 1);
  QList<QStringList> rows{{">N.", "|Quality", "^Notes"}};
  // Forty rows under the heading are too many for one landscape sheet, so three NewPage calls end
  // up as four sheets. The page numbers used in the cases below rest on that split.
  for (int r = 1; r <= 40; ++r)
    rows.append({QString::number(r), r % 2 ? QStringLiteral("$gGOOD") : QStringLiteral("$rPOOR"),
                 QStringLiteral("note %1").arg(r)});
  fillGrid(rep.table, {24, 200, 816}, rows, 30);
  rep.AddTable(rep.table);
  rep.NewPage(QStringLiteral("Design footer"), false);
  rep.AddText(QStringLiteral("DEVICES INFORMATION"), 1);
}

// Members are destroyed in reverse order, so the report goes before the folder it saves into and
// the environment goes last.
class ReportPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.helper();
    // The folder has to exist: the PDF is saved into it, and canonicalPath gives an empty string
    // for a missing folder, which would make the folder comparison meaningless. The project file
    // itself is only named, not created.
    QDir(m_folder.path()).mkpath(QStringLiteral("site"));
    gProjectPath = m_folder.filePath(QStringLiteral("site/North Hall.qmx"));
    buildReport(m_rep);
  }
  // The runner outlives a test unless it is reset, and some runners hold references to locals of
  // the test body, which would dangle in the next one.
  void TearDown() override { setModalRunner({}); }

  TestEnv m_env;
  ScriptedUi m_ui;
  QTemporaryDir m_folder;
  TfrmReportHelper m_rep;
};

TEST_F(ReportPreviewTest, OpensWithEachSheetUprightOffersPrintingAndSavingAsPdfAndCloses) {
  const ReportLayout layout = m_rep.Prepare();
  ASSERT_EQ(layout.sheets.size(), 4);
  const QString target = m_folder.filePath(QStringLiteral("site/chosen.pdf"));
  // Queued before the preview opens, because the save triggered inside the runner asks for the
  // file name straight away.
  m_ui.answerFile(target);
  int pages = -1;
  bool shown = false;
  // The runner takes the place of the modal loop, so these checks run while ShowPreview is still
  // waiting for the dialog. A failed ASSERT in here leaves only the lambda, not the test; the
  // starting values of pages and shown then make the checks after the call fail too.
  setModalRunner([&](QDialog& dialog) {
    shown = dialog.isVisible();
    EXPECT_EQ(dialog.objectName(), "frmReportPreview");
    EXPECT_EQ(dialog.windowTitle(), "Report preview");
    auto* preview = dynamic_cast<ReportPreview*>(&dialog);
    ASSERT_NE(preview, nullptr);
    pages = preview->view()->pageCount();
    // Portrait, landscape, landscape, portrait: each page as it prints.
    expectPagesUpright(*preview, layout);
    EXPECT_TRUE(preview->actPrint->isEnabled());
    EXPECT_EQ(preview->actPrint->text(), "Print");
    auto* save = dialog.findChild<QAction*>(QStringLiteral("actSavePdf"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save as PDF");
    save->trigger();
    // A picture for looking at by eye, taken only when the variable names a folder; nothing is
    // checked against it.
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) {
      dialog.resize(1400, 900);
      preview->view()->setCurrentPage(2);
      QCoreApplication::processEvents();
      dialog.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/report_preview.png"));
    }
    dialog.reject();
  });
  // Closing the dialog by reject still counts as success.
  EXPECT_TRUE(m_rep.ShowPreview());

  EXPECT_TRUE(shown);
  EXPECT_EQ(pages, layout.sheets.size());
  ASSERT_EQ(m_ui.fileRequests().size(), 1);
  const FileDialogRequest& request = m_ui.fileRequests().first();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName, "report_20261215_093012.pdf");
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(request.folder).canonicalPath(), QDir(m_folder.filePath("site")).canonicalPath());
  EXPECT_EQ(request.defaultExtension, "pdf");
  ASSERT_TRUE(QFile::exists(target));
  // qpdf reads the file's structure independently of the code that wrote it and exits with 0 only
  // if it finds neither errors nor warnings.
  EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}).exitCode, 0);
  EXPECT_TRUE(pageText(target, 1).contains(QLatin1String("SITE INFORMATION")));
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(ReportPreviewTest, PagingAndZoomingAsAReaderDoes) {
  ReportPreview preview(m_rep);
  preview.show();
  preview.resize(1000, 800);
  // The resize has to reach the viewport before the page positions and the fits are measured.
  QCoreApplication::processEvents();
  ReportPageView* view = preview.view();
  ASSERT_EQ(view->pageCount(), 4);
  EXPECT_EQ(view->currentPage(), 1);
  EXPECT_EQ(preview.spnPage->value(), 1);
  EXPECT_FALSE(preview.actPreviousPage->isEnabled());
  // Each control takes the reader to the page it names; the page box follows.
  const struct {
    QAction* action;
    int page;
  } steps[] = {{preview.actNextPage, 2}, {preview.actNextPage, 3}, {preview.actLastPage, 4},
               {preview.actPreviousPage, 3}, {preview.actFirstPage, 1}};
  // The steps build on each other, starting from page 1: next to 2, next to 3, last to 4, previous
  // to 3, first to 1. Changing their order changes the expected pages.
  for (const auto& step : steps) {
    step.action->trigger();
    EXPECT_EQ(view->currentPage(), step.page) << step.action->objectName().toStdString();
    EXPECT_EQ(preview.spnPage->value(), step.page);
  }
  EXPECT_FALSE(preview.actFirstPage->isEnabled());
  preview.spnPage->setValue(3);  // the page number typed in
  EXPECT_EQ(view->currentPage(), 3);
  EXPECT_LE(view->pageRect(3).top(), 20);  // at the top of the view
  preview.actLastPage->trigger();
  EXPECT_FALSE(preview.actNextPage->isEnabled());
  EXPECT_FALSE(preview.actLastPage->isEnabled());

  // Zoom: in and out by steps, a percentage, and the fits, which the page
  // keeps.
  preview.actFitWidth->trigger();
  const int width = view->viewport()->width();
  // Sheets differ in width at the same zoom, so the fit is measured on the widest of the four.
  qreal widest = 0;
  for (int page = 1; page <= 4; ++page) widest = qMax<qreal>(widest, view->pageRect(page).width());
  // The fit leaves 32 pixels of the viewport's width free; the tolerance of 2 covers rounding to
  // whole pixels.
  EXPECT_NEAR(widest, width - 32, 2);  // the landscape pages fill the width
  const qreal fit = view->zoom();
  preview.actZoomIn->trigger();
  EXPECT_GT(view->zoom(), fit);
  // One step out only undoes the step in, so a second is needed to get below the fitted zoom.
  preview.actZoomOut->trigger();
  preview.actZoomOut->trigger();
  EXPECT_LT(view->zoom(), fit);
  preview.cmbZoom->setEditText(QStringLiteral("200%"));
  // Setting the text from code does not emit editingFinished, so the signal that Enter or leaving
  // the box would send is raised by hand.
  Q_EMIT preview.cmbZoom->lineEdit()->editingFinished();
  EXPECT_DOUBLE_EQ(view->zoom(), 2.0);
  EXPECT_EQ(view->pageRect(1).width(), qRound(ReportPageView::paperSize(false).width() * 2));
  // Still the page reached by actLastPage: none of the zoom changes may move the reader.
  EXPECT_EQ(view->currentPage(), 4);
  preview.actFitPage->trigger();
  EXPECT_LE(view->pageRect(4).height(), view->viewport()->height());
  // The box shows the fitted zoom as a whole percentage, so a zoom of 0.634 would read 63%.
  EXPECT_EQ(preview.cmbZoom->currentText(), QStringLiteral("%1%").arg(qRound(view->zoom() * 100)));
  preview.hide();
  EXPECT_FALSE(preview.failed());
}

TEST_F(ReportPreviewTest, CancelledOrFailedSave) {
  m_ui.answerFile(QString());  // the user cancels the file dialog
  // Answers are used in order: the first save gets the empty name and stays silent, the second
  // gets a path whose folder does not exist and must give exactly one warning.
  m_ui.answerFile(m_folder.filePath(QStringLiteral("no/such/folder/x.pdf")));
  ReportPreview preview(m_rep);
  preview.SavePdfClick();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  preview.SavePdfClick();
  ASSERT_EQ(m_ui.messages().size(), 1);
  EXPECT_EQ(m_ui.messages().first().kind, 1);
  EXPECT_TRUE(m_ui.messages().first().text.contains(QLatin1String("could not be written")));
}

TEST_F(ReportPreviewTest, PrintingGivesTheSavedPagesEachInItsOrientation) {
  const ReportLayout layout = m_rep.Prepare();
  ReportPreview preview(m_rep);
  QTemporaryDir dir;
  const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
  // Printing into a PDF file needs no real printer and leaves pages whose size and text can be
  // read back.
  preview.printer().setOutputFormat(QPrinter::PdfFormat);
  preview.printer().setOutputFileName(printed);
  // The print dialog: cancelled first, then confirmed as it stands.
  int dialogs = 0;
  // The preview itself is never run modally here, so the print dialog is the only one to arrive.
  // The counter is raised first, which makes call 1 the cancelled one and call 2 the confirmed
  // one.
  setModalRunner([&](QDialog& dialog) {
    ++dialogs;
    ASSERT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
    dialog.done(dialogs == 1 ? QDialog::Rejected : QDialog::Accepted);
  });
  preview.actPrint->trigger();
  EXPECT_FALSE(QFile::exists(printed));
  preview.actPrint->trigger();
  EXPECT_EQ(dialogs, 2);
  ASSERT_TRUE(QFile::exists(printed));
  EXPECT_FALSE(preview.failed());

  ASSERT_TRUE(m_rep.WritePdf(dir.filePath(QStringLiteral("saved.pdf"))));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  // With a page range pdfinfo lists the size of each page instead of one size for the document; 9
  // simply lies beyond the fourth and last page.
  const ToolResult info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("9"), printed});
  // A4 is 210 x 297 mm, which at 72 points to the inch is about 595 x 842; a landscape page has
  // the two swapped.
  EXPECT_TRUE(info.out.contains(QLatin1String("Page    1 size:  595 x 842 pts (A4)"))) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QLatin1String("Page    2 size:  842 x 595 pts (A4)"))) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QLatin1String("Page    4 size:  595 x 842 pts (A4)"))) << info.out.toStdString();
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
  // The label is made larger than its 50 x 20 picture to tell the two apart: the band keeps the
  // picture at its own size but takes its height, 35, from the label.
  label.resize(60, 35);
  rep.AddPicture(&label, false);
  const ReportBand& band = rep.model().pages.at(0).bands.last();
  EXPECT_EQ(band.picture.size(), QSize(50, 20));
  EXPECT_EQ(band.height, 35);

  QTextEdit edit;
  // Text left in the control must be replaced by the rendering, not added to.
  edit.setPlainText(QStringLiteral("previous pass"));
  rep.RenderToRichEdit(&edit);
  EXPECT_FALSE(edit.toPlainText().contains(QLatin1String("previous pass")));
  EXPECT_TRUE(edit.toPlainText().contains(QLatin1String(" GOOD")));
  const QList<QTextTable*> tables = tablesOf(*edit.document());
  ASSERT_EQ(tables.size(), 1);
  QTextTable* table = tables.first();
  // Row 0 is the heading with its grey ground, so row 1 is the first data row.
  EXPECT_EQ(table->cellAt(1, 1).format().background().color(), QColor(Qt::white));
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(192, 192, 192));
  // Rendering into the control must leave no files behind in the user's folder.
  EXPECT_TRUE(QDir(env.userDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace

namespace {

// A preview that cannot show a report whole warns in the words of the report
// it was.
TEST_F(ReportPreviewTest, EachReportWarnsInItsOwnWordsWhenItsPreviewFails) {
  const struct {
    ReportKind kind;
    const char* incomplete;
  } cases[] = {
      {ReportKind::Configuration, "It is possible that some parts of the report are not completed."},
      {ReportKind::Diagnostic, "It is possible that some parts of report are not completed."},
  };
  // Throwing where the dialog would run imitates memory giving out during the preview.
  // ShowReportPreview has to catch it and turn it into a message; an exception getting out would
  // fail the test.
  setModalRunner([](QDialog&) { throw std::bad_alloc(); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.incomplete);
    // Without this the second case would also count the first one's message.
    m_ui.clear();
    ShowReportPreview(m_rep, c.kind);
    ASSERT_EQ(m_ui.messages().size(), 1);
    EXPECT_EQ(m_ui.messages().first().kind, 1);
    // The whole text is compared because the two warnings differ by a single word, "the report"
    // against "report".
    EXPECT_EQ(m_ui.texts().first(),
              QStringLiteral("The report requires more memory than is available.\r\n\r\n") +
                  QLatin1String(c.incomplete) +
                  QStringLiteral("\r\n\r\nTry reducing the number of images."));
  }
}

}  // namespace
