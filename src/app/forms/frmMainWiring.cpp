// Connections of the main window's controls to their handlers, and the
// events the window watches for them (resizes, wheel, memo mouse presses).
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QWheelEvent>

#include "app/BuiltInPictures.h"
#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "platform/ProgramTimer.h"

// Needs every control to exist already and must run only once: the connections are lambdas, which
// Qt cannot recognise as duplicates, so a second call would make each handler run twice per
// signal. Where a handler takes the sender as an argument, the lambda passes it in, because Qt's
// signal does not carry it.
void TfrmMain::wireFrame() {
  // All three tab bars ask the same guard, so a change to pcMainChanging affects the tabs of all
  // three page controls.
  pcMain->ownerTabBar()->setGuard([this] { return pcMainChanging(); });
  pcCfg->ownerTabBar()->setGuard([this] { return pcMainChanging(); });
  pcSurvey->ownerTabBar()->setGuard([this] { return pcMainChanging(); });
  pcMain->ownerTabBar()->setDrawTab(
      [this](QPainter& p, int i, const QRect& r, bool a) { pcMainDrawTab(p, i, r, a); });
  pcCfg->ownerTabBar()->setDrawTab(
      [this](QPainter& p, int i, const QRect& r, bool a) { pcCfgDrawTab(p, i, r, a); });
  pcSurvey->ownerTabBar()->setDrawTab(
      [this](QPainter& p, int i, const QRect& r, bool a) { pcSurveyDrawTab(p, i, r, a); });
  connect(pcMain, &PageControl::userChanged, this, [this] { pcMainChange(pcMain); });
  connect(pcCfg, &PageControl::userChanged, this, [this] { pcCfgChange(pcCfg); });
  connect(pcSurvey, &PageControl::userChanged, this, [this] { pcSurveyChange(pcSurvey); });

  m_logo = new QLabel(pcMain);
  m_logo->setObjectName(QStringLiteral("imgLogo"));
  m_logo->setContentsMargins(0, 1, 4, 0);
  // The label takes picture 0 of ilBack, so the logo has to be the first picture added to that
  // list.
  ilBack.add(BuiltInPictures::brandLogo(), QColor(0, 255, 0));
  m_logo->setPixmap(ilBack.pixmap(0));
  pcMain->setCornerWidget(m_logo, Qt::TopRightCorner);

  connect(btnAbout, &QPushButton::clicked, this, [this] { btnAboutClick(); });
  // Each lambda captures b by value; a reference to the loop variable would dangle once the loop
  // has ended.
  for (QPushButton* b : {btnShortGuidePdf, btnhelp1, btnhelp2, btnhelp3, btnhelp4, btnhelp5,
                         btnhelp6, btnhelp7, btnhelp8})
    connect(b, &QPushButton::clicked, this, [this, b] { btnShortGuidePdfClick(b); });
  connect(btnDongleInfo, &QPushButton::clicked, this, [this] { btnDongleInfoClick(btnDongleInfo); });
  connect(tmrSplash, &ProgramTimer::timeout, this, [this] { tmrSplashTimer(); });
  connect(tmrFilePolling, &ProgramTimer::timeout, this, [this] { tmrFilePollingTimer(); });
  connect(tmrslide, &ProgramTimer::timeout, this, [this] { tmrslideTimer(); });
  // Both zoom buttons share btnzoom1Click, which compares the sender with btnzoom1: that button
  // steps by -1, the other by +1.
  connect(btnzoom1, &QToolButton::clicked, this, [this] { btnzoom1Click(btnzoom1); });
  connect(btnzoom2, &QToolButton::clicked, this, [this] { btnzoom1Click(btnzoom2); });
  // valueChanged also fires when code calls setValue. The position is stored every time, but the
  // change handler runs only during a drag or while the slider's tag is not 0. btnzoom1Click and
  // pbGesture call that handler themselves after setValue, so an unconditional call here would run
  // it twice for one step.
  connect(tbCfgZoom, &QSlider::valueChanged, this, [this](int value) {
    gZoomPosition = value;
    if (tbCfgZoom->isSliderDown() || tagOf(tbCfgZoom) != 0) tbCfgZoomChange(tbCfgZoom);
  });
  // Passes nullptr as the buttons and the pinch do, whereas a drag passes the slider, so the
  // handler can tell a finished zoom from one still moving.
  connect(tbCfgZoom, &QSlider::sliderReleased, this, [this] { tbCfgZoomChange(nullptr); });
  connect(btnadvtools, &QToolButton::clicked, this, [this] { btnadvtoolsClick(); });
  connect(btnAdvancedCfg, &QToolButton::clicked, this,
          [this] { btnAdvancedCfgClick(btnAdvancedCfg); });
  for (QToolButton* b : {btnDesignEnlarge1, btnDesignEnlarge2})
    connect(b, &QToolButton::clicked, this, [this, b] { btnDesignEnlarge1Click(b); });
  connect(btnCfgDeviceInc, &QToolButton::clicked, this,
          [this] { btnCfgDeviceIncClick(btnCfgDeviceInc); });
  connect(btnCfgDeviceDec, &QToolButton::clicked, this,
          [this] { btnCfgDeviceDecClick(btnCfgDeviceDec); });
  connect(btnGuidePrev, &QPushButton::clicked, this, [this] { btnGuidePrevClick(); });
  connect(btnGuideNext, &QPushButton::clicked, this, [this] { btnGuideNextClick(); });
  connect(btnCloseGuide, &QToolButton::clicked, this, [this] { btnCloseGuideClick(); });
  // clicked, unlike toggled, is not emitted by setChecked, so setting the box from code does not
  // start the handler.
  connect(cboShowGuide, &QCheckBox::clicked, this, [this] { cboShowGuideClick(); });
  bindAction(btnCfgMapOptions, [this](QObject*) { btnCfgMapOptionsClick(); });
  wireMapEditor();
  wireMapPinch();
  wireMeshTool();

  // On a desktop without a system tray no icon is created here, so TrayIcon1 cannot be assumed to
  // exist elsewhere.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    TrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Vendra QMX"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              if (reason == QSystemTrayIcon::DoubleClick) TrayIcon1DblClick();
            });
    TrayIcon1->show();
  }
  // Filtering on the application object lets eventFilter see wheel and resize events of every
  // widget in the GUI thread, without a filter on each one.
  qApp->installEventFilter(this);
}

// Gives the grids, memos, channel edits and pb one common set of handlers and passes the control
// along, so the handlers can tell who called. Like wireFrame, it must run only once.
void TfrmMain::wireGridsAndMemos() {
  struct GridTag {
    StringGrid* grid;
    int tag;
  };
  // The tag is the number by which shared grid code can tell the grids apart. The numbers are not
  // consecutive: 4 is left out.
  for (const GridTag& g : {GridTag{sgAreas, 0}, GridTag{sgCfgs, 1}, GridTag{sgDiagnostic, 2},
                           GridTag{sgScanLocations, 3}, GridTag{sgLocLinkQ, 5}}) {
    StringGrid* grid = g.grid;
    grid->setTag(g.tag);
    grid->setDrawCell([this](StringGrid* sg, int c, int r, const QRect& rect, bool sel,
                             QPainter& p) { sgAreasDrawCell(sg, c, r, rect, sel, p); });
    grid->setCellHint(&TfrmMain::sgAreasCellHint);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping; mapping through the grid itself would shift the menu by its frame and headers.
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
      sgAreasContextPopup(grid, grid->viewport()->mapToGlobal(pos));
    });
    // The button is dropped, so the handler runs for whichever button the grid reports. It gets
    // the position twice: on the screen and inside the viewport.
    connect(grid, &StringGrid::pressed, this,
            [this, grid](Qt::MouseButton, const QPoint& pos) {
              sgAreasMouseDown(grid, grid->viewport()->mapToGlobal(pos), pos);
            });
    // Despite its name, sgAreasClick is bound to the double click, here and in eventFilter.
    connect(grid, &StringGrid::doubleClicked, this, [this, grid] { sgAreasClick(grid); });
  }
  for (QPlainTextEdit* memo : {memSiteDetails, memAreaDetails, memAreaSurveyors, memCfgDetails,
                               memDiagNotes, memOtherDcLog}) {
    // Mouse events over a plain text edit are delivered to its viewport, not to the edit, so the
    // viewport is what has to be watched.
    memo->viewport()->installEventFilter(this);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](const QPoint& pos) {
      sgAreasContextPopup(memo, memo->viewport()->mapToGlobal(pos));
    });
  }
  for (QLineEdit* edit : {edtcfgch, edtCfgChannel, edtCfgBkChannel}) {
    edit->installEventFilter(this);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
      sgAreasContextPopup(edit, edit->mapToGlobal(pos));
    });
  }
  pb->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(pb, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { sgAreasContextPopup(pb, pb->mapToGlobal(pos)); });
}

// Runs for every event the application delivers to its objects, so the unhandled types must leave
// quickly. Only a wheel turn taken by FormMouseWheel is swallowed; everything else goes on to the
// base class and then to its target.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      if (watched == pnlCfgMap) pnlCfgMapResize();
      // The panel already has its new size when the resize event arrives, so rect() is up to date.
      if (watched == panGuide) pnlCoverGuide->setGeometry(panGuide->rect());
      break;
    case QEvent::Wheel: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // The watched object may be no widget at all, which makes the cast null. Comparing window()
      // keeps the wheel working normally in dialogs and other top-level windows.
      if (widget && widget->window() == this && widget->isVisible()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A purely horizontal turn has y() == 0 and is left to the control, as is a turn for which
        // FormMouseWheel returns false.
        if (wheel->angleDelta().y() != 0 && FormMouseWheel(wheel->angleDelta().y())) return true;
      }
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // Starts as the watched object and becomes the memo when its viewport was hit, so the
      // handlers receive the memo, and control != watched below means "a memo".
      QObject* control = watched;
      for (QPlainTextEdit* memo : {memSiteDetails, memAreaDetails, memAreaSurveyors, memCfgDetails,
                                   memDiagNotes, memOtherDcLog})
        if (watched == memo->viewport()) control = memo;
      const bool mine = control != watched || watched == edtcfgch || watched == edtCfgChannel ||
                        watched == edtCfgBkChannel;
      if (!mine) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      auto* widget = qobject_cast<QWidget*>(watched);
      // Qt sends a double click as press, release, double click, release: the first press reaches
      // sgAreasMouseDown and the second one sgAreasClick.
      if (event->type() == QEvent::MouseButtonPress)
        sgAreasMouseDown(control, widget->mapToGlobal(mouse->position().toPoint()),
                         mouse->position().toPoint());
      else
        sgAreasClick(control);
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::wheelEvent(QWheelEvent* event) { QMainWindow::wheelEvent(event); }
