#pragma once
#include <QDateTime>
#include <QString>

#include "reports/ReportControls.h"
#include "reports/ReportLayout.h"
#include "reports/ReportModel.h"

class QLabel;
class QPagedPaintDevice;
class QTextDocument;
class QTextEdit;

// The report builder: every report run creates one, adds pages and bands in
// call order, shows the result in the print preview or renders it as rich
// text, and frees it. Calling order: construct, set pdfPrefix (optional),
// InitReport, NewPage, band operations (AddText, AddMemoBand, AddSpacer,
// AddPicture, AddTable) and further NewPage calls, then ShowPreview or
// RenderToRichEdit, then ResetCounters, then destroy.
//
// The builder owns its report model and the scratch controls the reports
// fill (`txt`, `table`, `imgLogo`, `lblCourier`); it lays the model out
// afresh at every preparation, so preparing twice (preview, print, PDF, a
// page set-up change) gives the same pages. It reports nothing itself.
//
// ShowPreview, RenderToRichEdit(QTextEdit*) and AddPicture(const QLabel*)
// need widgets and are defined in the forms library (reports/forms); core
// code uses the other operations only.
class TfrmReportHelper {
 public:
  TfrmReportHelper();
  ~TfrmReportHelper();
  TfrmReportHelper(const TfrmReportHelper&) = delete;
  TfrmReportHelper& operator=(const TfrmReportHelper&) = delete;

  // First part of the proposed PDF name ("Diag_" when empty or not a plain
  // name part). Set it before InitReport.
  QString pdfPrefix;
  // pdfPrefix := the translation of `source`, or `source` itself when the
  // translation holds a path separator or "..".
  void SetPdfPrefix(const QString& source);

  // Scratch memo that AddText fills (Arial, 16 px, no wrap).
  ReportMemo txt;
  // Scratch grid that the reports fill and hand to AddTable (Arial, 11 px;
  // callers set the font size, the column widths in report units and the
  // Tag that gives the row height).
  ReportGrid table;
  // Logo of the reports, 649 x 170, holding the built-in logo.
  ReportImage imgLogo;
  // Its font ("Courier New", 10 px) is the fixed-width font of report tables.
  ReportLabel lblCourier;

  // Starts a new report: no pages yet, and the proposed PDF name (pdfPrefix,
  // the date stamp of `now`, ".pdf") and folder (that of the open project).
  void InitReport();
  void InitReport(const QDateTime& now);
  // A new report page, portrait or landscape. With a footer text: A4, 10 mm
  // margins, the footer and the page number at the foot of every sheet. An
  // empty footer text gives a page without footer and page number.
  void NewPage(const QString& footer, bool landscape);
  // One text band in a style: 1 section title (18 pt bold underlined blue),
  // 2 table title (14 pt bold blue), 3 label (12 pt bold), 100 + n Courier New
  // of n pt, any other (0) value (12 pt). An empty text leaves one blank line.
  void AddText(const QString& text, int style);
  // One text band with the memo's lines, font and colour, h x n + 8 high
  // (h the height of "Test" in its font, n its lines); an empty memo leaves
  // one blank line.
  void AddMemoBand(const ReportMemo& memo);
  // A gap of 15 units per line.
  void AddSpacer(int lines);
  // One picture band. Fitted: the picture spans the printable page keeping
  // its proportions, centred. Not fitted: natural size, centred
  // horizontally (left 0 when wider than the page), in a band as high as
  // the image control.
  void AddPicture(const ReportImage& image, bool fit);
  void AddPicture(const QLabel* image, bool fit);  // forms library
  // One table band from the grid: at most 255 rows and 32 columns (the
  // grid is cut to that), row height = the grid's Tag (30 when 0), the
  // column widths in report units, header marks taken from row 0 (removed
  // from the grid's cells), colour codes and "?" acting in data cells.
  void AddTable(ReportGrid& grid);
  // Prepares the report and shows the modal print preview, from which the
  // user prints it or saves it as PDF; returns when the preview closes:
  // false when the preview could not prepare or paint the report whole (an
  // error while painting, a picture that could not be decoded).
  bool ShowPreview();  // forms library
  // Prepares the report and loads it as rich text into the control.
  void RenderToRichEdit(QTextEdit* edit);  // forms library
  void RenderToRichEdit(QTextDocument* document);
  // Drops the prepared sheets; the model stays as built.
  void ResetCounters();

  // --- output of the engine itself ---
  // Lays the report out afresh; valid until the next preparation.
  const ReportLayout& Prepare();
  // Prepares the report and paints it on a paged device (printer, PDF writer).
  bool PrintTo(QPagedPaintDevice& device);
  // Pictures the last PrintTo could not decode and left out.
  int missingPictures() const { return m_missingPictures; }
  // Prepares the report and writes it as a PDF file; false (and no file
  // left) when the file could not be written.
  bool WritePdf(const QString& path);
  // The proposed PDF file name and folder (set by InitReport).
  QString pdfFileName() const { return m_pdfName; }
  QString pdfFolder() const { return m_pdfFolder; }

  const ReportModel& model() const { return m_model; }
  // The current page is landscape.
  bool landscape() const { return m_landscape; }

 private:
  ReportPageModel& currentPage();

  ReportModel m_model;
  ReportLayout m_layout;
  QString m_pdfName;
  QString m_pdfFolder;
  bool m_landscape = false;
  int m_missingPictures = 0;
};
