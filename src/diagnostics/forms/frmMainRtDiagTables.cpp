// The continuous diagnostic's two live tables: each built as a report table
// and rendered as rich text (in memory) into its tab, where the user's
// scroll position and row stay from pass to pass; the side tabs drawn
// upward in the page's two blues; and no visible selection in the tables.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "reports/RtDiagTables.h"
#include "dongle/Qmx2COM.h"
#include "reports/frmReportHelperU.h"

namespace {

constexpr int kShowWaitMs = 100;

const QColor kActiveTab(167, 205, 240);
const QColor kOtherTab(196, 221, 255);

// Where the user is in a live table: the scroll bars and the caret's cell
// (the row clicked). Kept across a pass's new table, so that columns
// scrolled into view stay readable while the run goes on.
class TablePlace {
 public:
  explicit TablePlace(QTextEdit* edit)
      : m_fresh(edit->document()->isEmpty()),
        m_x(edit->horizontalScrollBar()->value()),
        m_y(edit->verticalScrollBar()->value()),
        m_caret(edit->textCursor().position()) {
    const QTextCursor caret = edit->textCursor();
    if (QTextTable* table = caret.currentTable()) {
      const QTextTableCell cell = table->cellAt(caret);
      m_row = cell.row();
      m_col = cell.column();
    }
  }

  // Back in the new table; a first table shows its top-left corner.
  void restore(QTextEdit* edit) const {
    QTextCursor caret(edit->document());
    if (!m_fresh) {
      caret.setPosition(qBound(0, m_caret, edit->document()->characterCount() - 1));
      QTextTable* table = firstTable(edit->document());
      if (table && m_row >= 0 && m_row < table->rows() && m_col < table->columns())
        caret = table->cellAt(m_row, m_col).firstCursorPosition();
    }
    edit->setTextCursor(caret);
    // The scroll ranges follow the new table's layout.
    edit->document()->documentLayout()->documentSize();
    edit->horizontalScrollBar()->setValue(m_fresh ? 0 : m_x);
    edit->verticalScrollBar()->setValue(m_fresh ? 0 : m_y);
  }

 private:
  static QTextTable* firstTable(QTextDocument* document) {
    for (QTextFrame* frame : document->rootFrame()->childFrames())
      if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
  }

  bool m_fresh;
  int m_x;
  int m_y;
  int m_caret;
  int m_row = -1;
  int m_col = -1;
};

// Renders a freshly built table into the edit and lets the window breathe.
template <typename Build>
void showTable(QTextEdit* edit, Build build) {
  const TablePlace place(edit);
  TfrmReportHelper rep;
  build(rep);
  rep.RenderToRichEdit(edit);
  place.restore(edit);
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
