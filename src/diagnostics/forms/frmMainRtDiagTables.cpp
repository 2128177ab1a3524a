// The continuous diagnostic's two live tables: each built as a report table
// and rendered as rich text (in memory) into its tab; the side tabs drawn
// upward in the page's two blues; and no visible selection in the tables.
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "diagnostics/RtDiagTables.h"
#include "dongle/Qmx2COM.h"
#include "reports/frmReportHelperU.h"

namespace {

constexpr int kShowWaitMs = 100;

const QColor kActiveTab(167, 205, 240);
const QColor kOtherTab(196, 221, 255);

// Renders a freshly built table into the edit and lets the window breathe.
template <typename Build>
void showTable(QTextEdit* edit, Build build) {
  TfrmReportHelper rep;
  build(rep);
  rep.RenderToRichEdit(edit);
  // The table's top-left corner in view, as after a fresh load.
  edit->moveCursor(QTextCursor::Start);
  edit->horizontalScrollBar()->setValue(0);
  edit->verticalScrollBar()->setValue(0);
  edit->viewport()->repaint();
  Qmx2COM::Wait(kShowWaitMs);
  rep.ResetCounters();
}

}  // namespace

void TfrmMain::FillRtDiagTables(const int registers[][19]) {
  SlotRegisters slots;
  for (int s = 0; s < kMaxDevices; ++s)
    for (int r = 0; r < 19; ++r) slots[s][r] = registers[s][r];
  showTable(panrtdiag2, [](TfrmReportHelper& rep) { BuildRtLinksTable(rep); });
  showTable(panrtdiag, [&slots](TfrmReportHelper& rep) { BuildRtDevicesTable(rep, slots); });
}

void TfrmMain::pgrtdiagDrawTab(QPainter& painter, int index, const QRect& rect, bool active) {
  const QColor back = active ? kActiveTab : kOtherTab;
  painter.fillRect(rect, back);
  if (active) {
    painter.setPen(Qt::black);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  const QFont font = pgrtdiag->ownerTabBar()->font();
  const int height = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize() * 96 / 72;
  DrawRotatedText(painter, pgrtdiag->tabText(index), rect.left() + 9, rect.bottom() - 4, 90,
                  -height, 0, false, false, false, back, Qt::black, QStringLiteral("Arial"));
}

void TfrmMain::panrtdiagSelectionChange(QObject* sender) {
  auto* edit = qobject_cast<QTextEdit*>(sender);
  if (!edit || !edit->textCursor().hasSelection()) return;
  QTextCursor cursor = edit->textCursor();
  cursor.clearSelection();
  edit->setTextCursor(cursor);
}
