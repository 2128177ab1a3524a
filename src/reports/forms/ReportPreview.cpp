#include "reports/forms/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "reports/ReportLayout.h"
#include "reports/forms/ReportPageView.h"
#include "reports/frmReportHelperU.h"

namespace {

// The zoom list: percentages of the paper's real size.
constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

QIcon themedIcon(const char* theme, QStyle::StandardPixmap fallback) {
  const QIcon icon = QIcon::fromTheme(QLatin1String(theme));
  if (!icon.isNull() || fallback == QStyle::SP_CustomBase) return icon;
  return QApplication::style()->standardIcon(fallback);
}

}  // namespace

ReportPreview::ReportPreview(TfrmReportHelper& report, QWidget* parent)
    : QDialog(parent), m_report(report) {
  setObjectName(QStringLiteral("frmReportPreview"));
  setWindowTitle(Translate(QStringLiteral("Report preview")));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  m_printer.setPageLayout(Report::sheetPageLayout(false));
  m_printer.setDocName(QFileInfo(report.pdfFileName()).completeBaseName());

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbPreview"));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_view = new ReportPageView(this);

  actFirstPage = makeAction("actFirstPage", "First page", QKeySequence(Qt::CTRL | Qt::Key_Home));
  actFirstPage->setIcon(themedIcon("go-first", QStyle::SP_MediaSkipBackward));
  actPreviousPage = makeAction("actPreviousPage", "Previous page", QKeySequence(Qt::Key_PageUp));
  actPreviousPage->setIcon(themedIcon("go-previous", QStyle::SP_MediaSeekBackward));
  spnPage = new QSpinBox(this);
  spnPage->setObjectName(QStringLiteral("spnPage"));
  spnPage->setKeyboardTracking(false);
  m_pages = new QLabel(this);
  m_pages->setObjectName(QStringLiteral("lblPages"));
  actNextPage = makeAction("actNextPage", "Next page", QKeySequence(Qt::Key_PageDown));
  actNextPage->setIcon(themedIcon("go-next", QStyle::SP_MediaSeekForward));
  actLastPage = makeAction("actLastPage", "Last page", QKeySequence(Qt::CTRL | Qt::Key_End));
  actLastPage->setIcon(themedIcon("go-last", QStyle::SP_MediaSkipForward));
  actZoomOut = makeAction("actZoomOut", "Zoom out", QKeySequence::ZoomOut);
  actZoomOut->setIcon(themedIcon("zoom-out", QStyle::SP_CustomBase));
  cmbZoom = new QComboBox(this);
  cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
  cmbZoom->setEditable(true);
  cmbZoom->setInsertPolicy(QComboBox::NoInsert);
  for (const int percent : kZoomSteps) cmbZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
  actZoomIn = makeAction("actZoomIn", "Zoom in", QKeySequence::ZoomIn);
  actZoomIn->setIcon(themedIcon("zoom-in", QStyle::SP_CustomBase));
  actFitWidth = makeAction("actFitWidth", "Fit width", QKeySequence());
  actFitWidth->setIcon(themedIcon("zoom-fit-width", QStyle::SP_CustomBase));
  actFitPage = makeAction("actFitPage", "Fit page", QKeySequence());
  actFitPage->setIcon(themedIcon("zoom-fit-best", QStyle::SP_CustomBase));
  actPrint = makeAction("actPrint", "Print", QKeySequence::Print);
  actPrint->setIcon(themedIcon("document-print", QStyle::SP_CustomBase));
  actSavePdf = makeAction("actSavePdf", "Save as PDF", QKeySequence::Save);
  actSavePdf->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));

  bar->addAction(actFirstPage);
  bar->addAction(actPreviousPage);
  bar->addWidget(spnPage);
  bar->addWidget(m_pages);
  bar->addAction(actNextPage);
  bar->addAction(actLastPage);
  bar->addSeparator();
  bar->addAction(actZoomOut);
  bar->addWidget(cmbZoom);
  bar->addAction(actZoomIn);
  bar->addAction(actFitWidth);
  bar->addAction(actFitPage);
  bar->addSeparator();
  bar->addAction(actPrint);
  bar->addAction(actSavePdf);
  // The two ways out of the preview say what they do.
  for (QAction* action : {actPrint, actSavePdf})
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_view, 1);

  connect(actFirstPage, &QAction::triggered, this, [this] { m_view->setCurrentPage(1); });
  connect(actPreviousPage, &QAction::triggered, this,
          [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
  connect(actNextPage, &QAction::triggered, this,
          [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
  connect(actLastPage, &QAction::triggered, this,
          [this] { m_view->setCurrentPage(m_view->pageCount()); });
  connect(spnPage, QOverload<int>::of(&QSpinBox::valueChanged), this,
          [this](int page) { m_view->setCurrentPage(page); });
  connect(actZoomOut, &QAction::triggered, m_view, &ReportPageView::zoomOut);
  connect(actZoomIn, &QAction::triggered, m_view, &ReportPageView::zoomIn);
  connect(actFitWidth, &QAction::triggered, m_view, &ReportPageView::fitWidth);
  connect(actFitPage, &QAction::triggered, m_view, &ReportPageView::fitPage);
  connect(cmbZoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const double percent = cmbZoom->currentText().remove(u'%').trimmed().toDouble(&ok);
    if (ok && percent > 0) m_view->setZoom(percent / 100.0);
    else showZoom(m_view->zoom());
  });
  connect(cmbZoom, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { m_view->setZoom(cmbZoom->itemData(index).toInt() / 100.0); });
  connect(actPrint, &QAction::triggered, this, &ReportPreview::PrintClick);
  connect(actSavePdf, &QAction::triggered, this, &ReportPreview::SavePdfClick);
  connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreview::showPage);
  connect(m_view, &ReportPageView::zoomChanged, this, &ReportPreview::showZoom);

  resize(1100, 850);
  m_view->setSheets(m_report.Prepare());
  spnPage->setRange(m_view->pageCount() > 0 ? 1 : 0, m_view->pageCount());
  m_pages->setText(QStringLiteral(" / %1 ").arg(m_view->pageCount()));
  showPage(m_view->currentPage());
  showZoom(m_view->zoom());
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::makeAction(const char* name, const char* text, const QKeySequence& key) {
  auto* action = new QAction(Translate(QLatin1String(text)), this);
  action->setObjectName(QLatin1String(name));
  action->setToolTip(action->text());
  if (!key.isEmpty()) action->setShortcut(key);
  QWidget::addAction(action);
  return action;
}

void ReportPreview::showPage(int page) {
  const QSignalBlocker block(spnPage);
  spnPage->setValue(page);
  actFirstPage->setEnabled(page > 1);
  actPreviousPage->setEnabled(page > 1);
  actNextPage->setEnabled(page < m_view->pageCount());
  actLastPage->setEnabled(page < m_view->pageCount());
}

void ReportPreview::showZoom(qreal zoom) {
  const QSignalBlocker block(cmbZoom);
  cmbZoom->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void ReportPreview::run() { RunModal(*this); }

bool ReportPreview::failed() const { return m_printFailed || m_view->missingPictures() > 0; }

void ReportPreview::Print(QPrinter& printer) {
  // Nothing may leave a slot: a failure is kept and told when the preview
  // has closed.
  try {
    if (!m_report.PrintTo(printer) || m_report.missingPictures() > 0) m_printFailed = true;
  } catch (const std::exception&) {
    m_printFailed = true;
  }
}

void ReportPreview::PrintClick() {
  QPrintDialog dialog(&m_printer, this);
  dialog.setObjectName(QStringLiteral("dlgPrint"));
  // The report prints whole, each sheet in its orientation on A4.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (RunModal(dialog) != mrOk) return;
  Print(m_printer);
}

void ReportPreview::SavePdfClick() {
  if (!frmHelper) return;
  const QString name = m_report.pdfFileName();
  const QString folder = m_report.pdfFolder();
  const QString initial = folder.isEmpty() ? name : QDir(folder).filePath(name);
  const QString path = RunSaveDialog(QStringLiteral("PDF files (*.pdf)|*.pdf"),
                                                QStringLiteral("Save as PDF"),
                                                QStringLiteral("pdf"), name, initial);
  if (path.isEmpty()) return;
  if (!m_report.WritePdf(path))
    ShowWarning(Translate(QStringLiteral("The PDF file could not be written:")) +
                           QStringLiteral(" ") + path);
}
