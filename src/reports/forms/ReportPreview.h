#pragma once
#include <QObject>
#include <QPrinter>

#include <memory>

class QAction;
class QPrintPreviewDialog;
class QWidget;
class TfrmReportHelper;

// The print preview of one report: Qt's preview dialog over a printer, with
// the report prepared afresh every time the preview or the printer asks for
// its pages, and an action that saves the report as a PDF file under the
// proposed name in the proposed folder. The preview's own buttons zoom,
// page through the sheets, set up the page and print.
class ReportPreview : public QObject {
  Q_OBJECT
 public:
  explicit ReportPreview(TfrmReportHelper& report, QWidget* parent = nullptr);
  ~ReportPreview() override;

  QPrintPreviewDialog& dialog() { return *m_dialog; }
  QPrinter& printer() { return m_printer; }
  // "Save as PDF" (objectName actSavePdf) and Qt's own print action.
  QAction* actSavePdf = nullptr;
  QAction* printAction() const;

  // Runs the dialog modally (through RunModal).
  void run();
  // Asks for the file (the proposed name and folder) and writes the PDF;
  // a file that cannot be written is reported.
  void SavePdfClick();
  // The preview's or the printer's request for the pages.
  void PaintRequested(QPrinter* printer);
  // A request for the pages failed or left a picture out.
  bool failed() const { return m_failed; }

 private:
  TfrmReportHelper& m_report;
  QPrinter m_printer{QPrinter::HighResolution};
  std::unique_ptr<QPrintPreviewDialog> m_dialog;
  bool m_failed = false;
};
