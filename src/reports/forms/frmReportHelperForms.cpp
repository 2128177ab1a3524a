// The builder's operations that need widgets: the preview, the rich-text
// control and pictures taken from an image label.
#include <QApplication>
#include <QLabel>
#include <QTextEdit>

#include "reports/forms/ReportPreview.h"
#include "reports/frmReportHelperU.h"

bool TfrmReportHelper::ShowPreview() {
  ReportPreview preview(*this, QApplication::activeWindow());
  preview.run();
  return !preview.failed();
}

void TfrmReportHelper::RenderToRichEdit(QTextEdit* edit) {
  if (edit) RenderToRichEdit(edit->document());
}

void TfrmReportHelper::AddPicture(const QLabel* image, bool fit) {
  ReportImage control;
  if (image) {
    control.picture = image->pixmap().toImage();
    control.width = image->width();
    control.height = image->height();
  }
  AddPicture(control, fit);
}
