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
  for (QWidget* control :
       {static_cast<QWidget*>(btnStartDiag), static_cast<QWidget*>(btnrtdiag),
        static_cast<QWidget*>(btnhelp6),
        static_cast<QWidget*>(btnEditDiag), static_cast<QWidget*>(btnDiagReport),
        static_cast<QWidget*>(btnDelDiag), static_cast<QWidget*>(btnDelDiagAll),
        static_cast<QWidget*>(sgDiagnostic), static_cast<QWidget*>(btnSaveSite),
        static_cast<QWidget*>(btnAbout), static_cast<QWidget*>(btnShortGuidePdf),
        static_cast<QWidget*>(btnDongleInfo), static_cast<QWidget*>(btnCfgScreenshot),
        static_cast<QWidget*>(chkDiagLog), static_cast<QWidget*>(memDiagNotes)})
    if (control) control->setEnabled(enable);
  const bool stop = tagOf(btnStopDiag) == 999 ? enable : !enable;
  btnStopDiag->setEnabled(stop);
  btnStopDiag->setVisible(stop);
}
