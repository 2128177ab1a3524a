#pragma once
#include <QDialog>
#include <QPrinter>

class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class ReportPageView;
class TfrmReportHelper;

// The print preview of one report: the report's own sheets drawn on the
// screen, each on a paper of its orientation, with the actions a reader
// needs: page through the sheets (first, previous, a page number, next,
// last), zoom (out, in, a percentage, fit width, fit page), print through
// the print dialog, and save as a PDF file under the proposed name in the
// proposed folder. The report is prepared afresh for the screen, the
// printer and the file, so all three get the same sheets.
class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPreview(TfrmReportHelper& report, QWidget* parent = nullptr);
  ~ReportPreview() override;

  ReportPageView* view() const { return m_view; }
  TfrmReportHelper& report() const { return m_report; }
  QPrinter& printer() { return m_printer; }

  QAction* actFirstPage = nullptr;
  QAction* actPreviousPage = nullptr;
  QAction* actNextPage = nullptr;
  QAction* actLastPage = nullptr;
  QAction* actZoomOut = nullptr;
  QAction* actZoomIn = nullptr;
  QAction* actFitWidth = nullptr;
  QAction* actFitPage = nullptr;
  QAction* actPrint = nullptr;
  QAction* actSavePdf = nullptr;
  QSpinBox* spnPage = nullptr;
  QComboBox* cmbZoom = nullptr;

  // Runs the dialog modally (through RunModal).
  void run();
  // Asks for the file (the proposed name and folder) and writes the PDF;
  // a file that cannot be written is reported.
  void SavePdfClick();
  // Asks through the print dialog (RunModal) and prints every sheet.
  void PrintClick();
  // Prints the report on a printer set up by the caller.
  void Print(QPrinter& printer);
  // A page in sight or the printer could not show the report whole.
  bool failed() const;

 private:
  QAction* makeAction(const char* name, const char* text, const QKeySequence& key);
  void showPage(int page);
  void showZoom(qreal zoom);

  TfrmReportHelper& m_report;
  QPrinter m_printer{QPrinter::HighResolution};
  ReportPageView* m_view = nullptr;
  QLabel* m_pages = nullptr;
  bool m_printFailed = false;
};
