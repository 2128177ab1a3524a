// The CONFIGURATION MANAGEMENT page: the configuration page control on the
// left, the map in the middle (floor plan, map paint box, guide panel) and the
// options panel with zoom, undo and the view switches on the right.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"
#include "design/frmHelperUndo.h"

// Builds a splitter with three panes side by side and all the widgets in them. It creates the
// three sheets of pcCfg and the map panel, which buildCommissioningPage and buildDiagnosticPage
// use as parents, so it must run before them. The panes join splCfg from left to right, and the
// stretch factors at the end address them by that position. Widgets for states that do not hold at
// start, such as the guide, the busy labels and the stop button, are made now but kept folded,
// hidden or disabled.
void TfrmMain::buildConfigPage() {
  using namespace FormBuilder;
  auto* page = new QHBoxLayout(tsConfiguration);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(0);
  QV_MAKE(splCfg, QSplitter, Qt::Horizontal, tsConfiguration);
  // Keeps the user from dragging a pane down to nothing, which would leave it seemingly lost.
  splCfg->setChildrenCollapsible(false);
  page->addWidget(splCfg);

  QV_MAKE(pcCfg, PageControl, true, splCfg);
  QFont sideFont(QStringLiteral("Arial"));
  sideFont.setPixelSize(19);
  pcCfg->ownerTabBar()->setFont(sideFont);
  QV_MAKE(tsCfgDesign, QWidget);
  QV_MAKE(tsCfgCommissioning, QWidget);
  QV_MAKE(tsCfgDiagnostic, QWidget);
  pcCfg->addPage(tsCfgDesign, QStringLiteral(" DESIGN "));
  pcCfg->addPage(tsCfgCommissioning, QStringLiteral(" COMMISSIONING "));
  pcCfg->addPage(tsCfgDiagnostic, QStringLiteral(" DIAGNOSTIC "));
  // The two limits bound how far the splitter handle can move: the page control is never dragged
  // narrower than kDesignPageWidth or wider than 470.
  pcCfg->setMinimumWidth(kDesignPageWidth);
  pcCfg->setMaximumWidth(470);
  splCfg->addWidget(pcCfg);

  // Map panel.
  QV_MAKE(pnlCfgMap, QWidget, splCfg);
  // The form sees this panel's events before the panel does. The busy labels and the stop button
  // made on the panel further down are in no layout, so a resize of the panel does not move them
  // by itself.
  pnlCfgMap->installEventFilter(this);
  auto* map = new QVBoxLayout(pnlCfgMap);
  map->setContentsMargins(0, 0, 0, 0);
  map->setSpacing(0);

  QV_MAKE(panGuide, QWidget, pnlCfgMap);
  // Height 0 folds the guide away while its widgets stay in place. To show it whole takes 96
  // pixels: 88 for the step buttons plus the margins of 4 above and below.
  panGuide->setFixedHeight(0);
  panGuide->setAutoFillBackground(true);
  setDesignColour(panGuide, Look::kPaleMarker);
  auto* guide = new QHBoxLayout(panGuide);
  guide->setContentsMargins(4, 4, 4, 4);
  QV_MAKE(btnGuidePrev, QPushButton, panGuide);
  btnGuidePrev->setText(QStringLiteral("<"));
  btnGuidePrev->setToolTip(QStringLiteral("Previous step"));
  btnGuidePrev->setFixedSize(32, 88);
  QV_MAKE(btnGuideNext, QPushButton, panGuide);
  btnGuideNext->setText(QStringLiteral(">"));
  btnGuideNext->setToolTip(QStringLiteral("Next step"));
  btnGuideNext->setFixedSize(32, 88);
  QV_MAKE(imgGuide, QLabel, panGuide);
  imgGuide->setFixedSize(64, 64);
  imgGuide->setAlignment(Qt::AlignCenter);
  auto* texts = new QVBoxLayout;
  QV_MAKE(lblGuide, QLabel, panGuide);
  QFont guideTitle = lblGuide->font();
  guideTitle.setBold(true);
  guideTitle.setUnderline(true);
  lblGuide->setFont(guideTitle);
  QV_MAKE(memGuide, QPlainTextEdit, panGuide);
  memGuide->setReadOnly(true);
  memGuide->setFrameShape(QFrame::NoFrame);
  memGuide->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  texts->addWidget(lblGuide);
  texts->addWidget(memGuide, 1);
  QV_MAKE(btnCloseGuide, QToolButton, panGuide);
  btnCloseGuide->setText(QStringLiteral("x"));
  btnCloseGuide->setToolTip(QStringLiteral("Close the guide"));
  btnCloseGuide->setFixedSize(20, 20);
  guide->addWidget(btnGuidePrev);
  guide->addWidget(btnGuideNext);
  guide->addWidget(imgGuide);
  guide->addLayout(texts, 1);
  guide->addWidget(btnCloseGuide, 0, Qt::AlignTop);
  // The cover is left out of the guide's layout, so its geometry has to be set by hand. Being
  // created last among the guide's widgets, it is stacked above them and can hide them when shown.
  QV_MAKE(pnlCoverGuide, QWidget, panGuide);
  pnlCoverGuide->setAutoFillBackground(true);
  pnlCoverGuide->setVisible(false);
  panGuide->installEventFilter(this);
  // This box is put in no layout and is hidden, so it starts as a checked state that the user does
  // not see.
  QV_MAKE(cboShowGuide, QCheckBox, QStringLiteral("Show step by step guide"), pnlCfgMap);
  cboShowGuide->setChecked(true);
  cboShowGuide->setVisible(false);
  map->addWidget(panGuide);

  QV_MAKE(sbCfg, QScrollArea, pnlCfgMap);
  // The scroll area leaves the canvas at its own size instead of fitting it to the view, so the
  // scroll bars range over the full 4096 by 4096 pixels.
  sbCfg->setWidgetResizable(false);
  sbCfg->setFrameShape(QFrame::Box);
  // Created without a parent, because setWidget below hands the canvas over to the scroll area,
  // which then owns it.
  QV_MAKE(mapCanvas, QWidget);
  mapCanvas->setFixedSize(4096, 4096);
  mapCanvas->setAutoFillBackground(true);
  QPalette white = mapCanvas->palette();
  white.setColor(QPalette::Window, Qt::white);
  mapCanvas->setPalette(white);
  QV_MAKE(imgCfgMap, QLabel, mapCanvas);
  imgCfgMap->setScaledContents(false);
  imgCfgMap->move(0, 0);
  // The paint box is created after the floor plan label and so lies above it; in the reverse order
  // the picture would cover what is painted. Both start at 0,0, so a point has the same
  // coordinates in each. The paint box has the size of the canvas, and the two sizes must be
  // changed together.
  QV_MAKE(pb, PaintBox, mapCanvas);
  pb->setGeometry(0, 0, 4096, 4096);
  sbCfg->setWidget(mapCanvas);
  map->addWidget(sbCfg, 1);

  QV_MAKE(lblLoadingMap, QLabel, QStringLiteral(" Loading... "), pnlCfgMap);
  lblLoadingMap->setAutoFillBackground(true);
  lblLoadingMap->setFrameShape(QFrame::Box);
  // No layout sizes this label, so it is fitted to its text here.
  lblLoadingMap->adjustSize();
  lblLoadingMap->setVisible(false);
  QV_MAKE(lblElaborating, QLabel, QStringLiteral("Computing..."), pnlCfgMap);
  QFont busy = lblElaborating->font();
  // The size follows the inherited font, so 9 points become 15. This relies on a font measured in
  // points, as pointSize gives -1 for one set in pixels. The font is applied before adjustSize,
  // which measures the text with it.
  busy.setPointSize(busy.pointSize() + 6);
  busy.setBold(true);
  lblElaborating->setFont(busy);
  lblElaborating->adjustSize();
  lblElaborating->setVisible(false);
  QV_MAKE(btnStopElaborating, QPushButton, pnlCfgMap);
  btnStopElaborating->setIcon(DeferredStandardIcon(QStyle::SP_BrowserStop));
  btnStopElaborating->setToolTip(QStringLiteral("Stop"));
  btnStopElaborating->setFixedSize(44, 44);
  btnStopElaborating->setVisible(false);
  btnStopElaborating->setEnabled(false);
  splCfg->addWidget(pnlCfgMap);

  // Options panel: zoom, undo and view switches.
  QV_MAKE(pnlAdvanced, QWidget, splCfg);
  auto* adv = new QVBoxLayout(pnlAdvanced);
  adv->setContentsMargins(4, 4, 4, 4);
  adv->setSpacing(6);
  QV_MAKE(btnAdvancedCfg, QToolButton, pnlAdvanced);
  styleToolButton(btnAdvancedCfg, QStringLiteral("Options"), toolGlyph(14), 38);
  QV_MAKE(btnDesignUndo, QToolButton, pnlAdvanced);
  styleToolButton(btnDesignUndo, QStringLiteral("Undo last action"), toolGlyph(11), 38);
  // There is no action to undo yet, so the button waits disabled.
  btnDesignUndo->setEnabled(false);
  QV_MAKE(btnzoom2, QToolButton, pnlAdvanced);
  btnzoom2->setText(QStringLiteral("+"));
  btnzoom2->setToolTip(QStringLiteral("Zoom in"));
  btnzoom2->setFixedSize(38, 30);
  QV_MAKE(tbCfgZoom, QSlider, Qt::Vertical, pnlAdvanced);
  // The start value 8 is the middle of the range, leaving seven steps each way.
  tbCfgZoom->setRange(1, 15);
  tbCfgZoom->setValue(8);
  tbCfgZoom->setToolTip(QStringLiteral("Graph zoom"));
  // An upright slider that is not inverted has its maximum at the top, which agrees with the plus
  // button placed above it and the minus button below.
  tbCfgZoom->setInvertedAppearance(false);
  tbCfgZoom->setTickPosition(QSlider::TicksRight);
  tbCfgZoom->setMinimumHeight(160);
  QV_MAKE(btnzoom1, QToolButton, pnlAdvanced);
  btnzoom1->setText(QStringLiteral("-"));
  btnzoom1->setToolTip(QStringLiteral("Zoom out"));
  btnzoom1->setFixedSize(38, 30);
  QV_MAKE(pnlAdvancedCfg, QWidget, pnlAdvanced);
  auto* views = new QVBoxLayout(pnlAdvancedCfg);
  views->setContentsMargins(2, 2, 2, 2);
  QV_MAKE(cboShowGrid, QCheckBox, QStringLiteral("Show grid"), pnlAdvancedCfg);
  QV_MAKE(cboShowMap, QCheckBox, QStringLiteral("Show picture"), pnlAdvancedCfg);
  QV_MAKE(cboDesignShowWalls, QCheckBox, QStringLiteral("Show walls"), pnlAdvancedCfg);
  QV_MAKE(cboShowWallsInfo, QCheckBox, QStringLiteral("Show walls information"), pnlAdvancedCfg);
  QV_MAKE(cboDesignShowLinks, QCheckBox, QStringLiteral("Show configuration links"),
          pnlAdvancedCfg);
  QV_MAKE(cboDesignLocLinksQ, QCheckBox, QStringLiteral("Show survey links Q"), pnlAdvancedCfg);
  QV_MAKE(cboShowNodesInfo, QCheckBox, QStringLiteral("Show devices information"),
          pnlAdvancedCfg);
  QV_MAKE(chkCommOnlyDeviceLink, QCheckBox, QStringLiteral("Show selected device links"),
          pnlAdvancedCfg);
  // The order of this list is the order of the boxes on the panel, from top to bottom.
  for (QCheckBox* box : {cboShowGrid, cboShowMap, cboDesignShowWalls, cboShowWallsInfo,
                         cboDesignShowLinks, cboDesignLocLinksQ, cboShowNodesInfo,
                         chkCommOnlyDeviceLink})
    views->addWidget(box);
  // The grid, the walls information and the selected device links are left out and start
  // unchecked. Handlers connected after this point are not told of these changes and have to read
  // the boxes for the first state.
  for (QCheckBox* on :
       {cboDesignShowWalls, cboDesignLocLinksQ, cboDesignShowLinks, cboShowMap, cboShowNodesInfo})
    on->setChecked(true);
  views->addStretch(1);
  adv->addWidget(btnAdvancedCfg, 0, Qt::AlignHCenter);
  adv->addWidget(btnDesignUndo, 0, Qt::AlignHCenter);
  adv->addSpacing(8);
  adv->addWidget(btnzoom2, 0, Qt::AlignHCenter);
  adv->addWidget(tbCfgZoom, 0, Qt::AlignHCenter);
  adv->addWidget(btnzoom1, 0, Qt::AlignHCenter);
  adv->addWidget(pnlAdvancedCfg, 1);
  adv->addStretch(0);
  // The width is just that of the 38 pixel buttons plus the margins of 4 on each side. The
  // captions of the view switches do not fit in it, so their panel starts hidden, and code that
  // shows it has to widen this one too.
  pnlAdvanced->setFixedWidth(46);
  pnlAdvancedCfg->setVisible(false);
  splCfg->addWidget(pnlAdvanced);
  // The positions are 0 for the page control, 1 for the map and 2 for the options. Only the map
  // has a stretch, so it takes the extra width when the window grows.
  splCfg->setStretchFactor(0, 0);
  splCfg->setStretchFactor(1, 1);
  splCfg->setStretchFactor(2, 0);
}
