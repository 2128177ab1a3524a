// The DESIGN page: the device palette and the design tools. The tools'
// handlers and the map editing belong to the floor-plan editing.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"

namespace {

constexpr int kPaletteSlots = 4;

QWidget* toolRow(const char* name, QWidget* parent, std::initializer_list<int> tools,
                 std::initializer_list<const char*> hints) {
  auto* row = new QWidget(parent);
  row->setObjectName(QLatin1String(name));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto hint = hints.begin();
  for (int tool : tools) {
    auto* button = new QToolButton(row);
    button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(tool));
    button->setProperty("toolIndex", tool);
    button->setToolTip(QLatin1String(*hint++));
    button->setFixedSize(38, 38);
    button->setIconSize(QSize(30, 30));
    layout->addWidget(button);
  }
  layout->addStretch(1);
  return row;
}

}  // namespace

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

  QV_MAKE(pnldevices, QWidget, tsCfgDesign);
  auto* devices = new QVBoxLayout(pnldevices);
  devices->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(shaddDevice, ShapeFrame, pnldevices);
  shaddDevice->setFixedHeight(190);
  pnldevices->setFixedHeight(190);
  devices->addWidget(shaddDevice);
  auto* paletteLayout = new QVBoxLayout(shaddDevice);
  paletteLayout->setContentsMargins(4, 4, 4, 4);
  paletteLayout->setSpacing(4);
  QV_MAKE(palette, QWidget, shaddDevice);
  auto* slots = new QGridLayout(palette);
  slots->setContentsMargins(0, 0, 0, 0);
  slots->setSpacing(4);
  for (int i = 0; i < kPaletteSlots; ++i) {
    auto* slot = new QToolButton(palette);
    slot->setObjectName(QStringLiteral("palette%1").arg(i));
    slot->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    slot->setIconSize(QSize(40, 40));
    slot->setFixedSize(80, 66);
    slot->setAutoRaise(true);
    slots->addWidget(slot, i / 2, i % 2);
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
  paging->addStretch(1);
  paging->addWidget(btnCfgDeviceInc);
  paletteLayout->addLayout(paging);
  page->addWidget(pnldevices);

  QV_MAKE(lblDesignTotDevices, QLabel, QStringLiteral("0 / 50"), tsCfgDesign);
  lblDesignTotDevices->setAlignment(Qt::AlignCenter);
  page->addWidget(lblDesignTotDevices);

  QV_MAKE(shdesignop, ShapeFrame, tsCfgDesign);
  auto* tools = new QVBoxLayout(shdesignop);
  tools->setContentsMargins(4, 4, 4, 4);
  tools->setSpacing(4);
  bgDesignNodes9 = toolRow("bgDesignNodes9", shdesignop, {0, 8, 7}, {"Select", "Move", "Delete"});
  bgDesignNodes10 =
      toolRow("bgDesignNodes10", shdesignop, {4, 6}, {"Add wall", "Add metric reference"});
  bgDesignNodes11 =
      toolRow("bgDesignNodes11", shdesignop, {9, 14}, {"Distance meter", "Device information"});
  bgDesignNodes12 = toolRow("bgDesignNodes12", shdesignop, {15}, {"Edit map"});
  for (QWidget* row : {bgDesignNodes9, bgDesignNodes10, bgDesignNodes11, bgDesignNodes12})
    tools->addWidget(row);
  QV_MAKE(btnadvtools, QToolButton, shdesignop);
  btnadvtools->setText(QStringLiteral("Advanced tools"));
  btnadvtools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnadvtools->setToolTip(QStringLiteral("Advanced tools"));
  tools->addWidget(btnadvtools);
  QV_MAKE(pnladvtools, QWidget, shdesignop);
  auto* advLayout = new QVBoxLayout(pnladvtools);
  advLayout->setContentsMargins(0, 0, 0, 0);
  advLayout->addWidget(toolRow("bgDesignLinks", pnladvtools, {2, 3, 5, 10},
                               {"Add primary link", "Add secondary link", "Add floor",
                                "Links focus"}));
  tools->addWidget(pnladvtools);
  page->addWidget(shdesignop);
  page->addStretch(1);
  wireDesignUndo();
}
