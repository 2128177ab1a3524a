// The SITE page: site information, the areas and the configurations of the
// open project. The project commands' handlers belong to the site editing.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"

namespace {

// Hands back the edit it was given, so a call can stand right inside addWidget, as the project
// fields below do.
QLineEdit* readOnlyField(QLineEdit* edit) {
  edit->setReadOnly(true);
  setDesignColour(edit, Look::kInputMarker);
  return edit;
}

// The height given is a floor, not a fixed size: a memo in a stretching layout cell still grows
// past it.
QPlainTextEdit* notesMemo(QPlainTextEdit* memo, int minHeight) {
  memo->setReadOnly(true);
  memo->setMinimumHeight(minHeight);
  setDesignColour(memo, Look::kInputMarker);
  return memo;
}

// The row starts without an owner, so the caller must pass it to addLayout, which takes it over
// together with its widgets. The title's stretch of 1 pushes the help button to the right edge.
QHBoxLayout* titleRow(QLabel* title, QWidget* help) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  row->addWidget(title, 1);
  row->addWidget(help);
  return row;
}

}  // namespace

// Lays out tsSiteInfo in three columns from left to right: site information, areas,
// configurations. tsSiteInfo must exist before the call, and the call must come before FormCreate,
// which uses the help buttons, btnVDS and the area and configuration parts without a null check.
// The two grids are made bare here; setUpGridColumns gives them their columns during start-up.
void TfrmMain::buildSitePage() {
  using namespace FormBuilder;
  auto* page = new QHBoxLayout(tsSiteInfo);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(10);

  // Site information.
  QV_MAKE(pnlSiteInfo, ShapeFrame, tsSiteInfo);
  // The fixed width keeps this column out of the sharing: a wider window gives its extra width to
  // the areas and configurations.
  pnlSiteInfo->setFixedWidth(380);
  auto* info = new QVBoxLayout(pnlSiteInfo);
  info->setContentsMargins(8, 8, 8, 8);
  info->setSpacing(6);
  // Made without a parent: it gets pnlSiteInfo as its parent when the title row is added to the
  // info layout, because a Qt layout moves its widgets to the widget it is installed on. The other
  // two help buttons of this page rely on the same thing.
  QV_MAKE(btnhelp1, QPushButton);
  styleHelpButton(btnhelp1, QStringLiteral("Site help"));
  setTag(btnhelp1, 1);
  info->addLayout(titleRow(titleLabel(QStringLiteral("SITE INFORMATION"), pnlSiteInfo), btnhelp1));
  auto* commands = new QHBoxLayout;
  QV_MAKE(btnNewSite, QPushButton, pnlSiteInfo);
  styleGlyphButton(btnNewSite, QStringLiteral("New"), QStringLiteral("New database project"),
                   DeferredStandardIcon(QStyle::SP_FileIcon));
  QV_MAKE(btnOpenSite, QPushButton, pnlSiteInfo);
  styleGlyphButton(btnOpenSite, QStringLiteral("Open"), QStringLiteral("Open database project"),
                   DeferredStandardIcon(QStyle::SP_DialogOpenButton));
  commands->addWidget(btnNewSite);
  commands->addWidget(btnOpenSite);
  // The stretch takes up the spare width, so the two buttons stay at the left in their own size.
  commands->addStretch(1);
  info->addLayout(commands);
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(8);
  QV_MAKE(edtSiteProject, QLineEdit, pnlSiteInfo);
  QV_MAKE(edtDateProject, QLineEdit, pnlSiteInfo);
  QV_MAKE(edtModifiedProject, QLineEdit, pnlSiteInfo);
  fields->addWidget(fieldLabel(QStringLiteral("Project:"), pnlSiteInfo), 0, 0);
  fields->addWidget(readOnlyField(edtSiteProject), 0, 1);
  fields->addWidget(fieldLabel(QStringLiteral("Created:"), pnlSiteInfo), 1, 0);
  fields->addWidget(readOnlyField(edtDateProject), 1, 1);
  fields->addWidget(fieldLabel(QStringLiteral("Modified:"), pnlSiteInfo), 2, 0);
  fields->addWidget(readOnlyField(edtModifiedProject), 2, 1);
  info->addLayout(fields);
  info->addWidget(fieldLabel(QStringLiteral("Site notes:"), pnlSiteInfo));
  QV_MAKE(memSiteDetails, QPlainTextEdit, pnlSiteInfo);
  // This is the only item of the panel with a stretch factor, so the notes take the height the
  // other rows leave, but at least 120 pixels.
  info->addWidget(notesMemo(memSiteDetails, 120), 1);
  page->addWidget(pnlSiteInfo);

  // Areas.
  QV_MAKE(pnlSiteAreas, QWidget, tsSiteInfo);
  // The panel holds nothing but the frame shareas, and the zero margins let the frame fill it.
  // applyLayoutStep hides the panel, the frame and the title one by one, so showing the panel
  // alone does not bring back its contents.
  auto* areasOuter = new QVBoxLayout(pnlSiteAreas);
  areasOuter->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(shareas, ShapeFrame, pnlSiteAreas);
  areasOuter->addWidget(shareas);
  auto* areas = new QVBoxLayout(shareas);
  areas->setContentsMargins(8, 8, 8, 8);
  areas->setSpacing(6);
  QV_MAKE(lblareas, QLabel, QStringLiteral("SITE AREAS"), shareas);
  styleTitleLabel(lblareas);
  QV_MAKE(btnhelp2, QPushButton);
  styleHelpButton(btnhelp2, QStringLiteral("Area help"));
  setTag(btnhelp2, 2);
  areas->addLayout(titleRow(lblareas, btnhelp2));
  QV_MAKE(btnAddArea, QPushButton, shareas);
  styleGlyphButton(btnAddArea, QStringLiteral("Add area"), QStringLiteral("New area"),
                   DeferredStandardIcon(QStyle::SP_FileDialogNewFolder));
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(btnAddArea);
  addRow->addStretch(1);
  areas->addLayout(addRow);
  QV_MAKE(sgAreas, StringGrid, shareas);
  // Spare height is shared 3 to 1 to 1 between the grid, the area notes and the surveyors: of 500
  // pixels the grid gets about 300 and the two frames about 100 each, as far as their minimum
  // heights allow.
  areas->addWidget(sgAreas, 3);
  QV_MAKE(sharea1, ShapeFrame, shareas);
  auto* areaNotes = new QVBoxLayout(sharea1);
  areaNotes->setContentsMargins(6, 4, 6, 6);
  areaNotes->addWidget(fieldLabel(QStringLiteral("Area notes:"), sharea1));
  QV_MAKE(memAreaDetails, QPlainTextEdit, sharea1);
  areaNotes->addWidget(notesMemo(memAreaDetails, 60));
  areas->addWidget(sharea1, 1);
  QV_MAKE(sharea2, ShapeFrame, shareas);
  auto* surveyors = new QVBoxLayout(sharea2);
  surveyors->setContentsMargins(6, 4, 6, 6);
  surveyors->addWidget(fieldLabel(QStringLiteral("Surveyors:"), sharea2));
  QV_MAKE(memAreaSurveyors, QPlainTextEdit, sharea2);
  surveyors->addWidget(notesMemo(memAreaSurveyors, 44));
  areas->addWidget(sharea2, 1);
  // The configurations have more columns than the areas: they get the larger share.
  page->addWidget(pnlSiteAreas, 2);

  // Configurations of the selected area.
  QV_MAKE(pnlSiteCfg, QWidget, tsSiteInfo);
  // Same nesting as in the areas column: an outer panel without margins and a frame that fills it,
  // each hidden separately at start-up.
  auto* cfgOuter = new QVBoxLayout(pnlSiteCfg);
  cfgOuter->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(shcfgs, ShapeFrame, pnlSiteCfg);
  cfgOuter->addWidget(shcfgs);
  auto* cfgs = new QVBoxLayout(shcfgs);
  cfgs->setContentsMargins(8, 8, 8, 8);
  cfgs->setSpacing(6);
  QV_MAKE(lblcfgs, QLabel, QStringLiteral("AREA CONFIGURATIONS"), shcfgs);
  styleTitleLabel(lblcfgs);
  QV_MAKE(btnhelp3, QPushButton);
  styleHelpButton(btnhelp3, QStringLiteral("Configuration help"));
  setTag(btnhelp3, 3);
  cfgs->addLayout(titleRow(lblcfgs, btnhelp3));
  QV_MAKE(btnAddCfg, QPushButton, shcfgs);
  styleGlyphButton(btnAddCfg, QStringLiteral("Add configuration"),
                   QStringLiteral("Add configuration"),
                   DeferredStandardIcon(QStyle::SP_FileDialogNewFolder));
  // The VdS tool works on the selected configuration: its button stands on
  // the configurations' panel (shown as the setting VDSTOO says).
  QV_MAKE(btnVDS, QPushButton, shcfgs);
  styleGlyphButton(btnVDS, QStringLiteral(" VDS TOOL"), QStringLiteral("VdS tool"), QIcon());
  // Hidden until applyLayoutStep sets it from cfgVDSTOO. While hidden it takes no room in the row.
  btnVDS->setVisible(false);
  auto* addCfgRow = new QHBoxLayout;
  addCfgRow->addWidget(btnAddCfg);
  addCfgRow->addStretch(1);
  // Added after the stretch, so that it stands at the right edge, away from btnAddCfg.
  addCfgRow->addWidget(btnVDS);
  cfgs->addLayout(addCfgRow);
  QV_MAKE(sgCfgs, StringGrid, shcfgs);
  cfgs->addWidget(sgCfgs, 3);
  QV_MAKE(shcfg1, ShapeFrame, shcfgs);
  auto* radio = new QGridLayout(shcfg1);
  radio->setContentsMargins(6, 4, 6, 6);
  radio->setHorizontalSpacing(8);
  QV_MAKE(edtCfgChannel, QLineEdit, shcfg1);
  QV_MAKE(edtCfgBkChannel, QLineEdit, shcfg1);
  QV_MAKE(edtcfgch, QLineEdit, shcfg1);
  QV_MAKE(edtCfgSuperframeType, QLineEdit, shcfg1);
  QV_MAKE(edtCfgSync1, QLineEdit, shcfg1);
  QV_MAKE(edtCfgSync2, QLineEdit, shcfg1);
  QV_MAKE(edtCfgSync3, QLineEdit, shcfg1);
  // readOnlyField is called here for its effect alone. The two fields hidden below are included,
  // so they stay read-only even if something shows them.
  for (QLineEdit* e : {edtCfgChannel, edtCfgBkChannel, edtcfgch, edtCfgSuperframeType, edtCfgSync1,
                       edtCfgSync2, edtCfgSync3})
    readOnlyField(e);
  for (QLineEdit* e : {edtCfgSync1, edtCfgSync2, edtCfgSync3}) e->setFixedWidth(44);
  // edtCfgChannel and edtCfgBkChannel hold the stored values that other
  // features read back; edtcfgch shows the channels to the user.
  edtCfgChannel->setVisible(false);
  edtCfgBkChannel->setVisible(false);
  radio->addWidget(fieldLabel(QStringLiteral("Channels:"), shcfg1), 0, 0);
  // Spans columns 1 to 4 and so reaches into the stretching column 4, which lets the channel text
  // grow with the panel.
  radio->addWidget(edtcfgch, 0, 1, 1, 4);
  // The two hidden fields keep cells of their own. Hidden widgets take no space in a grid layout,
  // so columns 5 and 6 collapse, and a field made visible would not cover another one.
  radio->addWidget(edtCfgChannel, 0, 5);
  radio->addWidget(edtCfgBkChannel, 0, 6);
  radio->addWidget(fieldLabel(QStringLiteral("Sync word:"), shcfg1), 1, 0);
  radio->addWidget(edtCfgSync1, 1, 1);
  radio->addWidget(edtCfgSync2, 1, 2);
  radio->addWidget(edtCfgSync3, 1, 3);
  radio->addWidget(fieldLabel(QStringLiteral("Superframe:"), shcfg1), 2, 0);
  // Spans columns 1 to 3, which lines it up under the three sync word fields.
  radio->addWidget(edtCfgSuperframeType, 2, 1, 1, 3);
  // Column 4 takes the extra width; without it the columns of the narrow sync word fields would be
  // pulled apart.
  radio->setColumnStretch(4, 1);
  // Added without stretch: the frame keeps its preferred height, and the grid and the notes frame
  // share the rest 3 to 1.
  cfgs->addWidget(shcfg1);
  QV_MAKE(shcfg2, ShapeFrame, shcfgs);
  auto* cfgNotes = new QVBoxLayout(shcfg2);
  cfgNotes->setContentsMargins(6, 4, 6, 6);
  cfgNotes->addWidget(fieldLabel(QStringLiteral("Configuration notes:"), shcfg2));
  QV_MAKE(memCfgDetails, QPlainTextEdit, shcfg2);
  cfgNotes->addWidget(notesMemo(memCfgDetails, 60));
  cfgs->addWidget(shcfg2, 1);
  // With the areas' factor of 2 this splits the width beside the fixed panel 2 to 3: of 1000
  // pixels the areas get about 400 and the configurations about 600.
  page->addWidget(pnlSiteCfg, 3);
  // Takes the width only while the area and configuration parts are hidden.
  page->addStretch(0);
}
