// The DESIGN page: the device palette with its paging buttons, the device
// count, and the design tools (Move, Delete, Add wall, Set metric reference
// and, behind "Advanced tools", Add floor, Links focus and the two link
// tools); the design options beside the map.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"
#include "editor/forms/ToolGroup.h"
#include "editor/map/MapEditRules.h"

namespace {

// Side passed to every ToolGroup made by tool(), for palette slots and editing tools alike. The
// fixed palette height set in buildDesignPage has to leave room for two rows of it.
constexpr int kToolSide = 74;

// The built-in tool picture of each tool (app/BuiltInPictures.h).
enum ToolPicture { kMovePicture = 8, kDeletePicture = 7, kWallPicture = 4, kRulerPicture = 6,
                   kFloorPicture = 5, kFocusPicture = 10, kPrimaryPicture = 2,
                   kSecondaryPicture = 3 };

// The tag identifies the tool and the picture is a separate number, so the two must not be
// swapped. A negative picture leaves the toolIndex property unset, as the palette slots need
// because they have no fixed picture.
ToolGroup* tool(const char* name, int tag, const char* hint, int picture, QWidget* parent) {
  auto* group = new ToolGroup(QLatin1String(name), tag, QLatin1String(hint), kToolSide, parent);
  if (picture >= 0) group->button()->setProperty("toolIndex", picture);
  return group;
}

// Adding an item to the layout makes the new row widget its parent, so the parent given to tool()
// is replaced here. The closing stretch keeps the items together at the left.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> items) {
  auto* r = new QWidget(parent);
  auto* layout = new QHBoxLayout(r);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  for (QWidget* w : items) layout->addWidget(w);
  layout->addStretch(1);
  return r;
}

}  // namespace

// Builds the page from top to bottom. pnlAdvancedCfg and cboDesignShowWalls must exist before this
// runs, because the design options are inserted into that panel's layout near the end.
void TfrmMain::buildDesignPage() {
  using namespace FormBuilder;
  auto* page = new QVBoxLayout(tsCfgDesign);
  page->setContentsMargins(6, 6, 6, 6);
  page->setSpacing(6);

  auto* top = new QHBoxLayout;
  top->addWidget(fieldLabel(QStringLiteral("Devices"), tsCfgDesign), 1);
  QV_MAKE(btnhelp4, QPushButton);
  styleHelpButton(btnhelp4, QStringLiteral("Design help"));
  setTag(btnhelp4, 4);
  top->addWidget(btnhelp4);
  page->addLayout(top);

  // The palette: four "Add device" tools in two rows and the paging buttons.
  QV_MAKE(pnldevices, QWidget, tsCfgDesign);
  auto* devices = new QVBoxLayout(pnldevices);
  devices->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(shaddDevice, ShapeFrame, pnldevices);
  // Two rows of palette tools and the paging buttons; start-up shrinks it
  // to one row when the brand offers fewer than three types.
  shaddDevice->setFixedHeight(192);
  // The panel repeats the height of the frame inside it, since its layout has no margins. With
  // sides of 74, two rows and their gap take 74 + 6 + 74 = 154; margins of 8 and a spacing of 4
  // bring that to 166, which leaves 26 for the paging buttons. Change both heights together.
  pnldevices->setFixedHeight(192);
  devices->addWidget(shaddDevice);
  auto* paletteLayout = new QVBoxLayout(shaddDevice);
  paletteLayout->setContentsMargins(4, 4, 4, 4);
  paletteLayout->setSpacing(4);
  QV_MAKE(palette, QWidget, shaddDevice);
  auto* slots = new QGridLayout(palette);
  slots->setContentsMargins(0, 0, 0, 0);
  slots->setSpacing(6);
  // The palette tools carry their slot number, 0 to 3, as tag, while the editing tools below carry
  // kTool constants.
  bgDesignNodes = tool("bgDesignNodes", 0, "Add device", -1, palette);
  bgDesignNodes2 = tool("bgDesignNodes2", 1, "Add device", -1, palette);
  bgDesignNodes3 = tool("bgDesignNodes3", 2, "Add device", -1, palette);
  bgDesignNodes4 = tool("bgDesignNodes4", 3, "Add device", -1, palette);
  // The array order fixes the place on the grid, and the array must hold at least kPaletteSlots
  // entries for the loop below.
  ToolGroup* paletteTools[] = {bgDesignNodes, bgDesignNodes2, bgDesignNodes3, bgDesignNodes4};
  for (int k = 0; k < kPaletteSlots; ++k) {
    ToolGroup* group = paletteTools[k];
    group->button()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    group->button()->setIconSize(QSize(46, 46));
    // Fills two columns row by row: slot 1 goes to row 0, column 1, and slot 2 to row 1, column 0.
    slots->addWidget(group, k / 2, k % 2);
  }
  paletteLayout->addWidget(palette, 1);
  auto* paging = new QHBoxLayout;
  QV_MAKE(btnCfgDeviceDec, QToolButton, shaddDevice);
  btnCfgDeviceDec->setArrowType(Qt::LeftArrow);
  btnCfgDeviceDec->setToolTip(QStringLiteral("Previous devices"));
  QV_MAKE(btnCfgDeviceInc, QToolButton, shaddDevice);
  btnCfgDeviceInc->setArrowType(Qt::RightArrow);
  btnCfgDeviceInc->setToolTip(QStringLiteral("Next devices"));
  paging->addWidget(btnCfgDeviceDec);
  // The stretch between the two arrows pushes them to opposite edges of the frame.
  paging->addStretch(1);
  paging->addWidget(btnCfgDeviceInc);
  paletteLayout->addLayout(paging);
  page->addWidget(pnldevices);
  // The short names of the palette's types, kept beside the buttons.
  QLabel** labels[] = {&lblDesignNodes0, &lblDesignNodes1, &lblDesignNodes2, &lblDesignNodes3};
  // The array holds the addresses of the label members, so the loop can set the members
  // themselves. The labels are in no layout and stay hidden; the palette widget owns them.
  for (int k = 0; k < kPaletteSlots; ++k) {
    *labels[k] = new QLabel(palette);
    (*labels[k])->setObjectName(QStringLiteral("lblDesignNodes%1").arg(k));
    (*labels[k])->setVisible(false);
  }

  QV_MAKE(lblDesignTotDevices, QLabel, QStringLiteral("0 / 50"), tsCfgDesign);
  lblDesignTotDevices->setAlignment(Qt::AlignCenter);
  page->addWidget(lblDesignTotDevices);

  // The editing tools.
  QV_MAKE(shdesignop, ShapeFrame, tsCfgDesign);
  auto* tools = new QVBoxLayout(shdesignop);
  tools->setContentsMargins(4, 4, 4, 4);
  tools->setSpacing(6);
  bgDesignNodes9 = tool("bgDesignNodes9", kToolMove, "Move", kMovePicture, shdesignop);
  bgDesignNodes10 = tool("bgDesignNodes10", kToolDelete, "Delete", kDeletePicture, shdesignop);
  bgDesignNodes11 = tool("bgDesignNodes11", kToolWall, "Add wall", kWallPicture, shdesignop);
  bgDesignNodes12 = tool("bgDesignNodes12", kToolMetricReference, "Set metric reference",
                         kRulerPicture, shdesignop);
  // Screen order comes from these row calls and not from the numbers in the names: tools 13 and 14
  // stand above 7 and 8.
  tools->addWidget(row(shdesignop, {bgDesignNodes9, bgDesignNodes10}));
  tools->addWidget(row(shdesignop, {bgDesignNodes11, bgDesignNodes12}));
  QV_MAKE(btnadvtools, QToolButton, shdesignop);
  btnadvtools->setText(QStringLiteral("Advanced tools"));
  btnadvtools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnadvtools->setToolTip(QStringLiteral("Advanced tools"));
  tools->addWidget(btnadvtools);
  QV_MAKE(pnladvtools, QWidget, shdesignop);
  auto* advLayout = new QVBoxLayout(pnladvtools);
  advLayout->setContentsMargins(0, 0, 0, 0);
  advLayout->setSpacing(6);
  bgDesignNodes13 = tool("bgDesignNodes13", kToolFloor, "Add floor", kFloorPicture, pnladvtools);
  bgDesignNodes14 =
      tool("bgDesignNodes14", kToolLinksFocus, "Links focus", kFocusPicture, pnladvtools);
  bgDesignNodes7 = tool("bgDesignNodes7", kToolPrimaryLink, "Add primary link", kPrimaryPicture,
                        pnladvtools);
  bgDesignNodes8 = tool("bgDesignNodes8", kToolSecondaryLink, "Add secondary link",
                        kSecondaryPicture, pnladvtools);
  advLayout->addWidget(row(pnladvtools, {bgDesignNodes13, bgDesignNodes14}));
  advLayout->addWidget(row(pnladvtools, {bgDesignNodes7, bgDesignNodes8}));
  // A hidden widget takes no room in its layout, so the frame starts at the height of the basic
  // tools and the "Advanced tools" button.
  pnladvtools->setVisible(false);
  tools->addWidget(pnladvtools);
  page->addWidget(shdesignop);
  // Takes up the spare height, so the groups stay at the top when the page grows.
  page->addStretch(1);

  // The design's own options beside the map, after "Show walls".
  QV_MAKE(cboDesignAlignWalls, QCheckBox, QStringLiteral("Auto align walls / reference"),
          pnlAdvancedCfg);
  cboDesignAlignWalls->setChecked(true);
  QV_MAKE(cboDesignEnableMeas, QCheckBox, QStringLiteral("Enable distance meter"), pnlAdvancedCfg);
  // If the panel has another kind of layout the cast gives null, and the two checkboxes exist but
  // are not placed by it.
  if (auto* views = qobject_cast<QVBoxLayout*>(pnlAdvancedCfg->layout())) {
    // With "Show walls" at index 3 the new boxes land at 4 and 5. Were it not in the layout,
    // indexOf would give -1 and they would go to 0 and 1, the top of the list.
    const int after = views->indexOf(cboDesignShowWalls);
    views->insertWidget(after + 1, cboDesignAlignWalls);
    views->insertWidget(after + 2, cboDesignEnableMeas);
  }
  wireDesignUndo();
}

// The twelve groups, palette slots first and then the tools by the number in their names, which is
// not their order on screen. Call it only after buildDesignPage, which creates them. A new tool
// has to be added here as well to be part of the list.
QList<ToolGroup*> TfrmMain::designToolGroups() const {
  return {bgDesignNodes,   bgDesignNodes2,  bgDesignNodes3,  bgDesignNodes4,
          bgDesignNodes7,  bgDesignNodes8,  bgDesignNodes9,  bgDesignNodes10,
          bgDesignNodes11, bgDesignNodes12, bgDesignNodes13, bgDesignNodes14};
}
