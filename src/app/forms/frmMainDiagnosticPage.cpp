// The DIAGNOSTIC page: the diagnostic records of the configuration with their
// notes and log, and the diagnostic commands; and the continuous
// diagnostic's tables, which stand in the map panel's place while it runs.
// Its handlers belong to the diagnostics.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"

// Builds the diagnostic page and then, through buildRtDiagPanes, a second set of panes that sits
// in the map panel instead of on this page. The page stacks the command buttons over a vertical
// splitter with the record grid, the notes and the log. tsCfgDiagnostic and pnlCfgMap both come
// from buildConfigPage, which must have run, including the layout it gives the map panel. The Stop
// button and the continuous panes start hidden, so at first the page offers only the start
// commands.
void TfrmMain::buildDiagnosticPage() {
  using namespace FormBuilder;
  auto* page = new QVBoxLayout(tsCfgDiagnostic);
  page->setContentsMargins(6, 6, 6, 6);
  page->setSpacing(6);
  auto* top = new QHBoxLayout;
  QV_MAKE(btnDesignEnlarge1, QToolButton, tsCfgDiagnostic);
  btnDesignEnlarge1->setArrowType(Qt::RightArrow);
  btnDesignEnlarge1->setToolTip(QStringLiteral("Enlarge"));
  top->addWidget(btnDesignEnlarge1);
  top->addStretch(1);
  QV_MAKE(btnhelp6, QPushButton);
  styleHelpButton(btnhelp6, QStringLiteral("Diagnostic help"));
  setTag(btnhelp6, 6);
  top->addWidget(btnhelp6);
  page->addLayout(top);

  auto* commands = new QHBoxLayout;
  QV_MAKE(btnStartDiag, QPushButton, tsCfgDiagnostic);
  styleGlyphButton(btnStartDiag, QStringLiteral("Start diagnostic"),
                   QStringLiteral("Start diagnostic"), DeferredStandardIcon(QStyle::SP_MediaPlay));
  QV_MAKE(btnStopDiag, QPushButton, tsCfgDiagnostic);
  styleGlyphButton(btnStopDiag, QStringLiteral("Stop"), QStringLiteral("Stop"),
                   DeferredStandardIcon(QStyle::SP_MediaStop));
  btnStopDiag->setVisible(false);
  // Hiding and disabling are separate states, and both must be reversed when a diagnostic can be
  // stopped.
  btnStopDiag->setEnabled(false);
  QV_MAKE(btnrtdiag, QPushButton, tsCfgDiagnostic);
  styleGlyphButton(btnrtdiag, QStringLiteral("Continuous diagnostic"),
                   QStringLiteral("Start continuous diagnostic"),
                   DeferredStandardIcon(QStyle::SP_BrowserReload));
  commands->addWidget(btnStartDiag, 1);
  commands->addWidget(btnStopDiag);
  page->addLayout(commands);
  page->addWidget(btnrtdiag);
  QV_MAKE(chkDiagLog, QCheckBox, QStringLiteral("Retrieve log"), tsCfgDiagnostic);
  page->addWidget(chkDiagLog);

  // The splitter is held only in a local variable, so its object name is what other code can find
  // it by.
  auto* split = new QSplitter(Qt::Vertical, tsCfgDiagnostic);
  split->setObjectName(QStringLiteral("splDiag"));
  QV_MAKE(sgDiagnostic, StringGrid, split);
  // A plain widget holds the caption and the editor together, so the splitter treats them as one
  // pane and the caption moves with its text.
  auto* notesBox = new QWidget(split);
  auto* notes = new QVBoxLayout(notesBox);
  notes->setContentsMargins(0, 0, 0, 0);
  notes->addWidget(fieldLabel(QStringLiteral("Notes:"), notesBox));
  QV_MAKE(memDiagNotes, QPlainTextEdit, notesBox);
  memDiagNotes->setReadOnly(true);
  setDesignColour(memDiagNotes, Look::kInputMarker);
  notes->addWidget(memDiagNotes);
  auto* logBox = new QWidget(split);
  auto* log = new QVBoxLayout(logBox);
  log->setContentsMargins(0, 0, 0, 0);
  log->addWidget(fieldLabel(QStringLiteral("Log:"), logBox));
  QV_MAKE(memDiagLog, QPlainTextEdit, logBox);
  memDiagLog->setReadOnly(true);
  memDiagLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  setDesignColour(memDiagLog, Look::kInputMarker);
  log->addWidget(memDiagLog);
  split->addWidget(sgDiagnostic);
  split->addWidget(notesBox);
  split->addWidget(logBox);
  // The indexes follow the order of the addWidget calls above: grid, notes, log. The grid has the
  // largest factor and the notes the smallest, so extra height favours the records.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  split->setStretchFactor(2, 2);
  page->addWidget(split, 1);
  buildRtDiagPanes();
}

// The panes are filled with two sheets that are alike but for their names and the members they are
// stored in. Called at the end of buildDiagnosticPage, it leaves the result hidden and with the
// links sheet in front.
void TfrmMain::buildRtDiagPanes() {
  // In the map panel under the map's scroll box, hidden until a run hides
  // the map and shows it.
  QV_MAKE(sbrtdiag, QWidget, pnlCfgMap);
  sbrtdiag->setAutoFillBackground(true);
  QPalette white = sbrtdiag->palette();
  white.setColor(QPalette::Window, Qt::white);
  sbrtdiag->setPalette(white);
  auto* box = new QVBoxLayout(sbrtdiag);
  box->setContentsMargins(4, 4, 0, 0);
  QV_MAKE(pgrtdiag, PageControl, true, sbrtdiag);
  QFont sideFont(QStringLiteral("Arial"));
  sideFont.setPixelSize(15);
  pgrtdiag->ownerTabBar()->setFont(sideFont);
  // The numbers in the names run against the tab order: TabSheet2 is added first and is the LINKS
  // tab, TabSheet1 is DEVICES.
  QV_MAKE(TabSheet2, QWidget);
  QV_MAKE(TabSheet1, QWidget);
  pgrtdiag->addPage(TabSheet2, QStringLiteral(" LINKS "));
  pgrtdiag->addPage(TabSheet1, QStringLiteral(" DEVICES "));
  // One pass per sheet makes the same read-only editor. The sheet decides where it goes: TabSheet1
  // gives panrtdiag and TabSheet2 gives panrtdiag2, both as object name and as the member assigned
  // at the end of the pass.
  for (QWidget* sheet : {TabSheet1, TabSheet2}) {
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QTextEdit(sheet);
    edit->setObjectName(sheet == TabSheet1 ? QStringLiteral("panrtdiag")
                                           : QStringLiteral("panrtdiag2"));
    edit->setFrameShape(QFrame::NoFrame);
    // Scroll bars that are always present keep the visible text area at one size, however long or
    // wide the contents become.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setReadOnly(true);
    fill->addWidget(edit);
    (sheet == TabSheet1 ? panrtdiag : panrtdiag2) = edit;
  }
  pgrtdiag->setActivePage(TabSheet2);
  box->addWidget(pgrtdiag);
  // The pane has the same stretch as the map's scroll area. While hidden it takes no room; if both
  // were visible they would share the height, so one is to be hidden when the other is shown.
  sbrtdiag->setVisible(false);
  // The cast is needed because only a box layout offers addWidget with a stretch. With no layout,
  // or one of another kind, the pane would stay a child of the map panel but not be placed.
  if (auto* map = qobject_cast<QBoxLayout*>(pnlCfgMap->layout())) map->addWidget(sbrtdiag, 1);
}
