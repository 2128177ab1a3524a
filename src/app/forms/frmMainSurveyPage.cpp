// The AREA SURVEY page: RF energy scans and link-quality surveys of the
// selected area. Their measurements and records belong to the area survey.
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"

// Fills tsSurvey with the nested page control pcSurvey and its two pages, one for energy scans and
// one for link surveys. Both pages follow the same plan from top to bottom: a title with its help
// button, an add button, then a grid that takes the remaining height. The link page puts its grid
// in a splitter above a read-only notes memo. tsSurvey must exist beforehand, and this must run
// before FormCreate, whose layout step selects the scan page and gives both grids their columns.
void TfrmMain::buildSurveyPages() {
  using namespace FormBuilder;
  auto* page = new QVBoxLayout(tsSurvey);
  page->setContentsMargins(4, 4, 4, 4);
  QV_MAKE(pcSurvey, PageControl, true, tsSurvey);
  QFont sideFont(QStringLiteral("Arial"));
  // drawSideTab reads this font back from the tab bar. As it is set in pixels, the tab text is
  // drawn 19 pixels high without a conversion from points.
  sideFont.setPixelSize(19);
  pcSurvey->ownerTabBar()->setFont(sideFont);
  QV_MAKE(tsSurveyEnergyScan, QWidget);
  QV_MAKE(tsSurveyLinksQ, QWidget);
  pcSurvey->addPage(tsSurveyEnergyScan, QStringLiteral(" RF ENERGY SCAN  "));
  pcSurvey->addPage(tsSurveyLinksQ, QStringLiteral(" LINKS QUALITY "));
  page->addWidget(pcSurvey);

  auto* scan = new QVBoxLayout(tsSurveyEnergyScan);
  scan->setContentsMargins(6, 6, 6, 6);
  auto* scanTop = new QHBoxLayout;
  scanTop->addWidget(titleLabel(QStringLiteral("RF ENERGY SCANS OF THE AREA"), tsSurveyEnergyScan), 1);
  // Has no parent until scanTop is added to the page's layout, which moves the button to
  // tsSurveyEnergyScan.
  QV_MAKE(btnhelp7, QPushButton);
  styleHelpButton(btnhelp7, QStringLiteral("RF energy scan help"));
  setTag(btnhelp7, 7);
  scanTop->addWidget(btnhelp7);
  scan->addLayout(scanTop);
  QV_MAKE(btnEnergyScanAdd, QPushButton, tsSurveyEnergyScan);
  styleGlyphButton(btnEnergyScanAdd, QStringLiteral("New energy scan"),
                   QStringLiteral("New energy scan"),
                   DeferredStandardIcon(QStyle::SP_FileDialogNewFolder));
  auto* scanAdd = new QHBoxLayout;
  scanAdd->addWidget(btnEnergyScanAdd);
  scanAdd->addStretch(1);
  scan->addLayout(scanAdd);
  QV_MAKE(sgScanLocations, StringGrid, tsSurveyEnergyScan);
  scan->addWidget(sgScanLocations, 1);

  auto* links = new QVBoxLayout(tsSurveyLinksQ);
  links->setContentsMargins(6, 6, 6, 6);
  auto* linksTop = new QHBoxLayout;
  linksTop->addWidget(titleLabel(QStringLiteral("LINK QUALITY SURVEYS OF THE AREA"), tsSurveyLinksQ), 1);
  QV_MAKE(btnhelp8, QPushButton);
  styleHelpButton(btnhelp8, QStringLiteral("Links quality help"));
  setTag(btnhelp8, 8);
  linksTop->addWidget(btnhelp8);
  links->addLayout(linksTop);
  QV_MAKE(btnLocLinkQadd, QPushButton, tsSurveyLinksQ);
  styleGlyphButton(btnLocLinkQadd, QStringLiteral("New link survey"),
                   QStringLiteral("New link survey"),
                   DeferredStandardIcon(QStyle::SP_FileDialogNewFolder));
  auto* linksAdd = new QHBoxLayout;
  linksAdd->addWidget(btnLocLinkQadd);
  linksAdd->addStretch(1);
  links->addLayout(linksAdd);
  auto* split = new QSplitter(Qt::Vertical, tsSurveyLinksQ);
  QV_MAKE(sgLocLinkQ, StringGrid, split);
  auto* notesBox = new QWidget(split);
  auto* notes = new QVBoxLayout(notesBox);
  notes->setContentsMargins(0, 0, 0, 0);
  notes->addWidget(fieldLabel(QStringLiteral("Notes:"), notesBox));
  QV_MAKE(memLocLinkQ, QPlainTextEdit, notesBox);
  memLocLinkQ->setReadOnly(true);
  setDesignColour(memLocLinkQ, Look::kInputMarker);
  notes->addWidget(memLocLinkQ);
  // A QSplitter also takes in widgets created as its children. These two calls settle the order,
  // grid at index 0 and notes at index 1, which the stretch factors below depend on.
  split->addWidget(sgLocLinkQ);
  split->addWidget(notesBox);
  // When the splitter grows by 100 pixels, the grid gets about 80 and the notes about 20; the user
  // can still drag the handle.
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  links->addWidget(split, 1);
}
