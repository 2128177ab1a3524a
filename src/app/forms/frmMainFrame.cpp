/*
 * Builds the main window in code and takes it apart again. The constructor first has buildFrame
 * create the tab pages, bottom bar, timers and popup menu and call the page builders, and only
 * then connects handlers through the wire functions, which need those widgets to exist. The window
 * is reachable through the global frmMain, which the destructor clears. Widgets are owned by their
 * Qt parents, while the progress object is deleted by hand.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "app/BuiltInPictures.h"
#include "app/Folderhelper.h"
#include "app/forms/DeferredIcon.h"
#include "app/frmHelperU.h"  // TfrmHelper: the constructor and ~TfrmMain destroy m_ownHelper
#include "app/forms/Controls.h"
#include "app/forms/DialogProgress.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/PopupMenu.h"
#include "app/forms/frmMainU.h"
#include "platform/ProgramTimer.h"

TfrmMain* frmMain = nullptr;

// The order of the calls matters: buildFrame creates the widgets, so it has to come before the
// progress object and the wiring that use them.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  // Qt tells the Ctrl modifier, not the right Ctrl key alone.
  ctrlKeyDown = [] {
    // queryKeyboardModifiers asks for the state of the keys at the moment of the call.
    // keyboardModifiers would give the state of the last event received, which can be out of date
    // inside a long operation.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  };
  // Stored as a function so that the folders are set up when it is called, not while the window is
  // being built.
  initFolders = [] { InitFolders(QCoreApplication::applicationDirPath()); };
  buildFrame();
  buildHiddenActions();
  // Takes the label and the bar as they are now, so both must already have been created by
  // buildFrame.
  m_progress = new DialogProgress(lblProgress, pbOperation);
  wireFrame();
  wireGridsAndMemos();
  wireSiteEditing();
  wireEnergyScanPage();
  wireLinkSurveyPage();
  wireVdsTool();
  wireCommissioning();
  wireDirectCommands();
  wireDiagnostics();
  resize(1360, 860);
  setMinimumSize(1180, 740);
  setWindowIcon(QIcon(QPixmap::fromImage(BuiltInPictures::appIcon(64))));
}

// FormDestroy runs while the progress object and the child widgets still exist; Qt deletes the
// children only later, in the base class destructor.
TfrmMain::~TfrmMain() {
  FormDestroy();
  delete m_progress;
  // The global is cleared only if it points to this window, so destroying another instance leaves
  // it alone.
  if (frmMain == this) frmMain = nullptr;
}

QIcon TfrmMain::toolGlyph(int index) {
  return QIcon(QPixmap::fromImage(BuiltInPictures::toolIcon(index)));
}

void TfrmMain::buildFrame() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlMainClient"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(0);

  QV_MAKE(pcMain, PageControl, false, central);
  QFont tabFont(QStringLiteral("Arial"));
  tabFont.setPixelSize(21);
  pcMain->ownerTabBar()->setFont(tabFont);
  QV_MAKE(tsSiteInfo, QWidget);
  QV_MAKE(tsConfiguration, QWidget);
  QV_MAKE(tsSurvey, QWidget);
  QV_MAKE(tsOther, QWidget);
  pcMain->addPage(tsSiteInfo, QStringLiteral(" SITE "));
  pcMain->addPage(tsConfiguration, QStringLiteral(" CONFIGURATION MANAGEMENT "));
  pcMain->addPage(tsSurvey, QStringLiteral(" AREA SURVEY "));
  pcMain->addPage(tsOther, QStringLiteral(" DEVICE DIRECT COMMAND "));
  layout->addWidget(pcMain, 1);

  QV_MAKE(pnlwhere, QWidget, central);
  pnlwhere->setFixedHeight(2);
  QV_MAKE(lblwhere, QLabel, pnlwhere);
  layout->addWidget(pnlwhere);

  // Bottom bar.
  auto* bar = new QWidget(central);
  bar->setObjectName(QStringLiteral("pnlBottom"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 6, 4, 6);
  row->setSpacing(6);
  QV_MAKE(btnAbout, QPushButton, bar);
  FormBuilder::styleGlyphButton(btnAbout, QString(), QStringLiteral("Information"),
                                DeferredStandardIcon(QStyle::SP_MessageBoxInformation));
  btnAbout->setFixedWidth(40);
  QV_MAKE(btnShortGuidePdf, QPushButton, bar);
  FormBuilder::styleGlyphButton(btnShortGuidePdf, QStringLiteral("Quick start guide"),
                                QStringLiteral("Quick start guide"),
                                DeferredStandardIcon(QStyle::SP_DialogHelpButton));
  // btnShortGuidePdfClick builds the file name of the guide from the tag of its sender, so this
  // value selects the document.
  setTag(btnShortGuidePdf, 0);
  QV_MAKE(btnDongleInfo, QPushButton, bar);
  FormBuilder::styleGlyphButton(btnDongleInfo, QString(), QStringLiteral("Open dongle manager"),
                                QIcon());
  btnDongleInfo->setFixedWidth(40);
  QV_MAKE(lblDongleStatus, QLabel, bar);
  lblDongleStatus->setMinimumWidth(260);
  QV_MAKE(lblProgress, QLabel, bar);
  lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblProgress->setMinimumWidth(160);
  QV_MAKE(pbOperation, QProgressBar, bar);
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  pbOperation->setTextVisible(false);
  pbOperation->setFixedSize(220, 18);
  QV_MAKE(btnSaveSite, QPushButton, bar);
  FormBuilder::styleGlyphButton(btnSaveSite, QStringLiteral("Save"),
                                QStringLiteral("Save current configuration"),
                                DeferredStandardIcon(QStyle::SP_DialogSaveButton));
  QV_MAKE(btnSaveAsSite, QPushButton, bar);
  FormBuilder::styleGlyphButton(btnSaveAsSite, QStringLiteral("Save as"),
                                QStringLiteral("Save current database project as..."),
                                DeferredStandardIcon(QStyle::SP_DriveFDIcon));
  row->addWidget(btnAbout);
  row->addWidget(btnShortGuidePdf);
  row->addWidget(btnDongleInfo);
  // The stretch factor gives spare width to the status label, which keeps the progress and save
  // controls at the right edge.
  row->addWidget(lblDongleStatus, 1);
  row->addWidget(lblProgress);
  row->addWidget(pbOperation);
  row->addSpacing(12);
  row->addWidget(btnSaveSite);
  row->addWidget(btnSaveAsSite);
  layout->addWidget(bar);
  setCentralWidget(central);

  // Timers, dialogs and menu of the window.
  QV_MAKE(tmrSplash, ProgramTimer, this);
  tmrSplash->setInterval(2500);
  tmrSplash->setSingleShot(false);
  QV_MAKE(tmrFilePolling, ProgramTimer, this);
  tmrFilePolling->setInterval(50);
  QV_MAKE(tmrslide, ProgramTimer, this);
  tmrslide->setInterval(25);
  QV_MAKE(tmrComRead, ProgramTimer, this);
  tmrComRead->setInterval(50);
  QV_MAKE(imgtmp, QLabel, this);
  // The label has no layout, so without this it would appear in the window's top left corner
  // together with its parent.
  imgtmp->setVisible(false);
  // od and sd stay empty: every file dialog is made when it is asked for
  // (WidgetUi), so none is built at start-up.
  QV_MAKE(PopupMenu1, PopupMenu, this);

  // The page builders come last, when the tab pages, timers and popup menu are already there.
  buildSitePage();
  buildConfigPage();
  buildDesignPage();
  buildCommissioningPage();
  buildDiagnosticPage();
  buildSurveyPages();
  buildDirectCommandPage();
}
