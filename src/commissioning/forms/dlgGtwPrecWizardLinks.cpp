// The wizard's link tests: the grid of the design's links, one link measured
// by a double click, all unmeasured links in a row with START, STOP, Clear
// and the blinking quality icon that follows the row being measured.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/RadioTables.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"

namespace {

constexpr int kGridKind = 9;
constexpr int kQualityColumn = 3;
constexpr int kSurveyPanelColour = 15781287;  // the grids' selection colour
constexpr int kUnknownIcon = 6;
// The pause between two links is 50 slices of 100 ms, 5 seconds in all. It is sliced so that STOP
// can be checked in between.
constexpr int kPauseSteps = 50;
constexpr int kPauseStepMs = 100;
constexpr int kShownMs = 300;
constexpr int kHiddenMs = 20;

}  // namespace

void TdlgGtwPrecWizard::buildLinkControls(QWidget* panel) {
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  sglinks = new StringGrid(panel);
  sglinks->setObjectName(QStringLiteral("sglinks"));
  sglinks->setTag(kGridKind);
  sglinks->setMinimumHeight(200);
  // Cells are painted by the main window's shared routine when there is one. Painting the selected
  // row's first column also moves the quality icon, so the icon keeps up with the row when the
  // grid is redrawn.
  sglinks->setDrawCell([this](StringGrid* grid, int col, int row, const QRect& rect, bool selected,
                              QPainter& painter) {
    if (frmMain) frmMain->sgAreasDrawCell(grid, col, row, rect, selected, painter);
    if (selected && col == 0) placeSurveyIcon();
  });
  layout->addWidget(sglinks);
  pnlimgsurvey = new QWidget(panel);
  pnlimgsurvey->setObjectName(QStringLiteral("pnlimgsurvey"));
  pnlimgsurvey->setFixedSize(28, 28);
  // Needed for the palette's window colour below to be painted at all.
  pnlimgsurvey->setAutoFillBackground(true);
  QPalette colour = pnlimgsurvey->palette();
  colour.setColor(QPalette::Window, ColorFromInt(kSurveyPanelColour));
  pnlimgsurvey->setPalette(colour);
  imgsurvey = new QLabel(pnlimgsurvey);
  imgsurvey->setObjectName(QStringLiteral("imgsurvey"));
  imgsurvey->setGeometry(2, 2, 24, 24);
  // The icon panel is left out of the layout because placeSurveyIcon positions it over the grid.
  pnlimgsurvey->setVisible(false);
  panel->setVisible(false);
}

void TdlgGtwPrecWizard::buildLinkButtons(QHBoxLayout* row) {
  const auto button = [this, row](QPushButton*& member, const char* name, const QString& caption,
                                  const QString& hint) {
    member = new QPushButton(caption, this);
    member->setObjectName(QLatin1String(name));
    member->setToolTip(hint);
    member->setAutoDefault(false);
    member->setMinimumSize(90, 34);
    member->setVisible(false);
    row->addWidget(member);
  };
  button(btnScanStart, "btnScanStart", QStringLiteral(" START "), QStringLiteral("Start survey"));
  // STOP also ends "Un-commission all nodes".
  button(btnScanStop, "btnScanStop", QStringLiteral(" STOP "), QStringLiteral("Stop survey"));
  button(btnClear, "btnClear", QStringLiteral("CLEAR"), QStringLiteral("Clear survey results"));
}

// Reloads the links and blanks their results. Three links give four rows, header included; an
// empty table still gives two.
void TdlgGtwPrecWizard::fillLinkGrid() {
  m_links = PrecLinkTable();
  TfrmMain::InitGrid(sglinks, 4);
  TfrmMain::SetGridColumn(sglinks, 0, Translate(QStringLiteral("N.")), 24);
  TfrmMain::SetGridColumn(sglinks, 1, Translate(QStringLiteral("FROM")), 180);
  TfrmMain::SetGridColumn(sglinks, 2, Translate(QStringLiteral("TO")), 180);
  TfrmMain::SetGridColumn(sglinks, 3, Translate(QStringLiteral("Q")), 40);
  fitQualityColumn();
  // Without links the grid keeps its one empty row under the header.
  sglinks->setRowCount(qMax(2, static_cast<int>(m_links.size()) + 1));
  for (const PrecLink& l : m_links) {
    sglinks->setCell(0, l.row, QString::number(l.row));
    sglinks->setCell(1, l.row, PrecLinkEndText(l.fatherIndex, l.fatherAddress, l.fatherType));
    sglinks->setCell(2, l.row, PrecLinkEndText(l.childIndex, l.childAddress, l.childType));
    sglinks->setCell(kQualityColumn, l.row, QString());
  }
}

void TdlgGtwPrecWizard::fitQualityColumn() {
  // Quality takes what the other columns leave: a viewport 600 wide gives 600 - 24 - 180 - 180 - 6
  // = 210. At 400 only 10 would remain, so the minimum of 40 applies.
  const int rest = sglinks->viewport()->width() - 24 - 180 - 180 - 6;
  sglinks->setColWidth(kQualityColumn, qMax(40, rest));
}

bool TdlgGtwPrecWizard::sglinksSelectCell(int row) const {
  // Column 0 holds a number only in rows filled from a link. This refuses the header and the blank
  // row of a grid without links.
  return row >= 1 && !sglinks->cell(0, row).isEmpty();
}

// Measures the link belonging to a grid row and writes its quality there. The link is found by its
// stored row number, not by its position in m_links.
void TdlgGtwPrecWizard::measureRow(int row, bool automatic) {
  if (!sglinksSelectCell(row) || !measureLink) return;
  const PrecLink* link = nullptr;
  for (const PrecLink& l : m_links)
    if (l.row == row) link = &l;
  if (!link) return;
  bool measured = false;
  QString resultText;
  int rssi = -1;
  int quality = -1;
  // A negative address runs the measurement unattended.
  const int child = automatic ? -link->childAddress : link->childAddress;
  // When the call returns false the cell keeps its old content, so a blank row stays due for the
  // next START.
  if (!measureLink(link->fatherIndex, link->childIndex, link->fatherAddress, link->fatherType,
                   child, link->childType, CfgChannel, kDefaultSync1, kDefaultSync2, kDefaultSync3,
                   0, measured, resultText, rssi, quality, imgsurvey))
    return;
  // A link that gave no usable quality is shown as 0, which START treats as still unmeasured.
  const int shown = measured && quality >= 0 ? quality : 0;
  sglinks->setCell(kQualityColumn, row, QString::number(shown));
  sglinks->viewport()->repaint();
}

void TdlgGtwPrecWizard::sglinksDblClick() { measureRow(sglinks->row(), false); }

QPixmap TdlgGtwPrecWizard::unknownIcon() const {
  return frmMain ? frmMain->ilGrids.pixmap(kUnknownIcon) : QPixmap();
}

void TdlgGtwPrecWizard::btnScanStartClick() {
  btnScanStart->setVisible(false);
  btnScanStop->setVisible(true);
  // The enabled state of STOP doubles as the run flag: the loops below continue only while it is
  // set, and btnScanStopClick clears it. It must be set before the first row is tested.
  btnScanStop->setEnabled(true);
  imgsurvey->setPixmap(unknownIcon());
  pnlimgsurvey->setVisible(true);
  pnlimgsurvey->raise();
  EnableControls(false);
  tmrflick->start();
  // Restores the buttons, the controls and the icon on every way out, whether the rows ran out or
  // STOP broke the loop.
  const auto end = qScopeGuard([this] {
    tmrflick->stop();
    EnableControls(true);
    btnScanStop->setVisible(false);
    btnScanStart->setVisible(true);
    pnlimgsurvey->setVisible(false);
  });
  for (int row = 1; row < sglinks->rowCount() && btnScanStop->isEnabled(); ++row) {
    const QString q = sglinks->cell(kQualityColumn, row);
    if (!q.isEmpty() && q != QLatin1String("0")) continue;  // measured before
    sglinks->setRow(row);
    sglinks->viewport()->repaint();
    // Lets a waiting press of STOP be handled before the next measurement begins, hence the second
    // check straight after.
    QCoreApplication::processEvents();
    if (!btnScanStop->isEnabled()) break;  // STOP pressed meanwhile
    measureRow(row, true);
    for (int i = 0; i < kPauseSteps && btnScanStop->isEnabled(); ++i) Clock::waitMs(kPauseStepMs);
  }
}

void TdlgGtwPrecWizard::btnScanStopClick() {
  // Ends the series in btnScanStartClick, which watches this state. The two globals below carry
  // the stop request beyond this class.
  btnScanStop->setEnabled(false);
  gDiagRunState = kDiagRunStopped;
  gUserAbort = true;
}

// A blank quality counts as unmeasured, so the next START goes through all links again.
void TdlgGtwPrecWizard::btnClearClick() {
  for (int row = 1; row < sglinks->rowCount(); ++row)
    if (!sglinks->cell(0, row).isEmpty()) sglinks->setCell(kQualityColumn, row, QString());
  sglinks->viewport()->repaint();
  QCoreApplication::processEvents();
}

// The interval itself records the blink phase: 300 ms means the icon is showing, and any other
// value means it is due to appear. It therefore shows for 300 ms and disappears for 20.
void TdlgGtwPrecWizard::tmrflickTimer() {
  if (tmrflick->interval() != kShownMs) {
    tmrflick->setInterval(kShownMs);
    imgsurvey->setVisible(true);
  } else {
    tmrflick->setInterval(kHiddenMs);
    imgsurvey->setVisible(false);
  }
}

void TdlgGtwPrecWizard::placeSurveyIcon() {
  const QRect cell = sglinks->cellRect(kQualityColumn, sglinks->row());
  // Without a cell rectangle there is nothing to align with, so the icon stays where it was.
  if (cell.isEmpty()) return;
  // Cell positions are relative to the viewport, but the icon is a sibling of the grid. With the
  // viewport's origin at x 1 in the common parent and the cell's left edge at 384, the icon goes
  // to x 385.
  const QPoint origin = sglinks->viewport()->mapTo(sglinks->parentWidget(), QPoint(0, 0));
  pnlimgsurvey->move(origin.x() + cell.left(), sglinks->y() + cell.top() + 5);
}
