// The DIAGNOSTIC page's wiring: its buttons and record actions, the grid's
// row selection, the listening timer, the status icons of the floor plan,
// and which controls a running diagnostic switches off.
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <exception>

#include "app/forms/Controls.h"
#include "app/forms/GridColumnsFit.h"
#include "app/forms/GuardedHandler.h"
#include "app/forms/frmMainU.h"
#include "diagnostics/DiagIcons.h"
#include "diagnostics/forms/DiagPageControls.h"
#include "platform/ProgramTimer.h"

namespace {

// Shift held while the Start button is pressed (by mouse or key).
class StartKeys final : public QObject {
 public:
  StartKeys(TfrmMain* window, QPushButton* button) : QObject(button), m_window(window) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
      m_window->btnStartDiagKeyDown(static_cast<QInputEvent*>(event)->modifiers());
    return QObject::eventFilter(watched, event);
  }

 private:
  TfrmMain* m_window;
};

}  // namespace

void TfrmMain::wireDiagnostics() {
  tmrCaptureDiagSniffing = new ProgramTimer(this);
  tmrCaptureDiagSniffing->setObjectName(QStringLiteral("tmrCaptureDiagSniffing"));
  connect(tmrCaptureDiagSniffing, &ProgramTimer::timeout, this,
          [this] { guarded([this] { tmrCaptureDiagSniffingTimer(); }); });
  using Handler = void (TfrmMain::*)(QObject*);
  const QPair<QPushButton*, Handler> actions[] = {{btnEditDiag, &TfrmMain::btnEditDiagClick},
                                                 {btnDelDiag, &TfrmMain::btnDelDiagClick},
                                                 {btnDelDiagAll, &TfrmMain::btnDelDiagAllClick},
                                                 {btnDiagReport, &TfrmMain::btnDiagReportClick}};
  for (const auto& a : actions)
    bindAction(a.first, [this, a](QObject* sender) {
      guarded([this, a, sender] { (this->*a.second)(sender); });
    });
  // Number and picture columns as wide as their headers and cells, the date
  // and time whole in the room they leave.
  new GridColumnsFit(
      sgDiagnostic,
      [](const StringGrid* grid, int col, int width) {
        return qMax(width, sgAreasCellWidth(grid, col));
      },
      0);
  connect(sgDiagnostic, &StringGrid::rowSelected, this, [this](int row) {
    guarded([this, row] { sgDiagnosticSelectCell(sgDiagnostic, row); });
  });
  connect(btnStartDiag, &QPushButton::clicked, this,
          [this] { guarded([this] { btnStartDiagClick(btnStartDiag); }); });
  connect(btnStopDiag, &QPushButton::clicked, this, [this] { btnStopDiagClick(btnStopDiag); });
  connect(btnrtdiag, &QPushButton::clicked, this,
          [this] { guarded([this] { btnrtdiagClick(btnrtdiag); }); });
  pgrtdiag->ownerTabBar()->setDrawTab(
      [this](QPainter& p, int index, const QRect& r, bool active) {
        pgrtdiagDrawTab(p, index, r, active);
      });
  for (QTextEdit* edit : {panrtdiag, panrtdiag2})
    connect(edit, &QTextEdit::selectionChanged, this,
            [this, edit] { panrtdiagSelectionChange(edit); });
  new StartKeys(this, btnStartDiag);
  DiagIcons::addConfigurationCheck(ilDiagCfgCheck);
  DiagIcons::addAlarm(ilDiagAlarm);
  DiagIcons::addBattery(ilDiagBattery);
  DiagIcons::addStatusBit(ilDiagTamper);
}

void TfrmMain::EnableDiagControls(bool enable) {
  // A run holds the page's help and its own inputs too: the log option, which
  // it reads as it goes, and the notes, whose menu edits the record it
  // writes. The report reads them before it starts, so it leaves them alone.
  QList<QWidget*> controls = DiagPageOperationControls(*this);
  controls << btnhelp6 << chkDiagLog << memDiagNotes;
  for (QWidget* control : controls)
    if (control) control->setEnabled(enable);
  const bool stop = tagOf(btnStopDiag) == 999 ? enable : !enable;
  btnStopDiag->setEnabled(stop);
  btnStopDiag->setVisible(stop);
}
