#include "reports/forms/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QStyle>
#include <QToolBar>

#include <exception>

#include "app/frmHelperU.h"
#include "editor/forms/EditorDialog.h"
#include "reports/ReportLayout.h"
#include "reports/frmReportHelperU.h"

ReportPreview::ReportPreview(TfrmReportHelper& report, QWidget* parent) : m_report(report) {
  m_printer.setPageLayout(Report::sheetPageLayout(false));
  m_printer.setDocName(QFileInfo(report.pdfFileName()).completeBaseName());
  m_dialog = std::make_unique<QPrintPreviewDialog>(&m_printer, parent);
  m_dialog->setObjectName(QStringLiteral("frmReportPreview"));
  m_dialog->setWindowTitle(Translate(QStringLiteral("Report preview")));
  connect(m_dialog.get(), &QPrintPreviewDialog::paintRequested, this,
          &ReportPreview::PaintRequested);

  actSavePdf = new QAction(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                           Translate(QStringLiteral("Save as PDF")), m_dialog.get());
  actSavePdf->setObjectName(QStringLiteral("actSavePdf"));
  actSavePdf->setToolTip(actSavePdf->text());
  actSavePdf->setShortcut(QKeySequence::Save);
  connect(actSavePdf, &QAction::triggered, this, &ReportPreview::SavePdfClick);
  if (auto* bar = m_dialog->findChild<QToolBar*>()) {
    bar->addSeparator();
    bar->addAction(actSavePdf);
  } else {
    m_dialog->addAction(actSavePdf);
  }
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::printAction() const {
  // Qt's preview names none of its actions; the print action is the one
  // that shows the printer icon.
  const QList<QAction*> actions = m_dialog->findChildren<QAction*>();
  for (QAction* action : actions)
    if (action->objectName().isEmpty() && action->text().contains(QLatin1String("Print")) &&
        !action->text().contains(QLatin1String("Preview")))
      return action;
  return nullptr;
}

void ReportPreview::run() {
  m_dialog->resize(1100, 850);
  RunModal(*m_dialog);
}

void ReportPreview::PaintRequested(QPrinter* printer) {
  if (!printer) return;
  // Nothing may leave a slot of Qt's preview: a failure is kept and told
  // when the preview has closed.
  try {
    if (!m_report.PrintTo(*printer) || m_report.missingPictures() > 0) m_failed = true;
  } catch (const std::exception&) {
    m_failed = true;
  }
}

void ReportPreview::SavePdfClick() {
  if (!frmHelper) return;
  const QString name = m_report.pdfFileName();
  const QString folder = m_report.pdfFolder();
  const QString initial = folder.isEmpty() ? name : QDir(folder).filePath(name);
  const QString path = frmHelper->RunSaveDialog(QStringLiteral("PDF files (*.pdf)|*.pdf"),
                                                QStringLiteral("Save as PDF"),
                                                QStringLiteral("pdf"), name, initial);
  if (path.isEmpty()) return;
  if (!m_report.WritePdf(path))
    frmHelper->ShowWarning(Translate(QStringLiteral("The PDF file could not be written:")) +
                           QStringLiteral(" ") + path);
}
