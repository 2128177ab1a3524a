// The tools of the DESIGN page: selecting and deselecting a tool, the device
// palette and its pages, the Esc key, and enabling the design controls
// while a long operation runs.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/forms/ToolGroup.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGlobals.h"
#include "platform/FileNames.h"
#include "project/ProjectGlobals.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

constexpr int kPaletteIcon = 46;
constexpr int kPaletteIconTwoLines = 32;

// A palette button shows its type's short name whole: on one line under the
// picture when the button, `width` wide, holds it so, else broken at a blank
// or hyphen onto two lines (the narrowest such break) under a smaller
// picture. In a font where even that is wider, the palette's buttons are
// made wider (TfrmMain::FitDevicePalette), never the name cut.
void showPaletteCaption(QToolButton* button, const QString& name, int width) {
  button->setText(name);
  button->setIconSize(QSize(kPaletteIcon, kPaletteIcon));
  if (button->sizeHint().width() <= width) return;
  const QFontMetrics fm(button->font());
  int bestWidth = -1;
  QString best;
  for (int i = 1; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (c != u' ' && c != u'-') continue;
    const QString first = name.left(c == u'-' ? i + 1 : i).trimmed();
    const QString second = name.mid(i + 1).trimmed();
    if (first.isEmpty() || second.isEmpty()) continue;
    const int lines = qMax(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
    if (bestWidth < 0 || lines < bestWidth) {
      bestWidth = lines;
      best = first + u'\n' + second;
    }
  }
  if (best.isEmpty()) return;
  button->setText(best);
  button->setIconSize(QSize(kPaletteIconTwoLines, kPaletteIconTwoLines));
}

// Every pick and anchor of a two-click action cleared (the focus device stays).
void clearPicks() {
  gToolStep = 0;
  gPickDevice = gPickItem = gPickX = gPickY = -1;
  resetMapToolAnchors();
}

}  // namespace

void TfrmMain::clearMapFocus() { gFocusDevice = -1; }

void TfrmMain::clearMapMarks() { gMapMarkX = gMapMarkY = gDragX = gDragY = -1; }

void TfrmMain::resetMapTool() {
  gPickDevice = gPickItem = gPickX = gPickY = gDesignTool = -1;
  gToolStep = 0;
  gMapMarkX = gMapMarkY = gFocusDevice = -1;
}

void TfrmMain::repaintMap() {
  pb->update();
  pb->repaint();
  QApplication::processEvents();
}

void TfrmMain::bgDesignNodesButtonClicked(ToolGroup* group, int index) {
  if (gBusy) return;
  for (ToolGroup* g : designToolGroups()) g->setItemSelected(g == group);
  const int tool = index + group->tag();
  gDesignTool = tool == gDesignTool ? kToolNone : tool;
  clearPicks();
  repaintMap();
}

void TfrmMain::pnlDesignClick(QObject*) {
  for (ToolGroup* g : designToolGroups()) g->setItemSelected(false);
  gDesignTool = kToolNone;
  clearPicks();
  repaintMap();
}

bool TfrmMain::FormKeyPress(int key) {
  if (key != Qt::Key_Escape || pcMain->activePage() != tsConfiguration ||
      pcCfg->activePage() != tsCfgDesign || gDesignTool == kToolNone)
    return false;
  pnlDesignClick(nullptr);
  return true;
}

void TfrmMain::btnCfgDeviceIncClick(QObject* sender) {
  if (sender) {
    if (gPaletteFirst >= PaletteLastPage(gOfferedTypeCount)) return;
    gPaletteFirst += kPaletteSlots;
  }
  btnCfgDeviceDec->setEnabled(PalettePreviousEnabled(gPaletteFirst));
  btnCfgDeviceInc->setEnabled(PaletteNextEnabled(gPaletteFirst, gOfferedTypeCount));
  if (sender) RefreshDevicePalette();
}

void TfrmMain::btnCfgDeviceDecClick(QObject* sender) {
  if (sender) {
    if (gPaletteFirst < kPaletteSlots) return;
    gPaletteFirst -= kPaletteSlots;
  }
  btnCfgDeviceDec->setEnabled(PalettePreviousEnabled(gPaletteFirst));
  btnCfgDeviceInc->setEnabled(PaletteNextEnabled(gPaletteFirst, gOfferedTypeCount));
  RefreshDevicePalette();
}

void TfrmMain::RefreshDevicePalette() {
  pnlDesignClick(nullptr);
  ToolGroup* slots[] = {bgDesignNodes, bgDesignNodes2, bgDesignNodes3, bgDesignNodes4};
  QLabel* labels[] = {lblDesignNodes0, lblDesignNodes1, lblDesignNodes2, lblDesignNodes3};
  const bool large = cboShowNodesInfo->isChecked();
  for (int k = 0; k < kPaletteSlots; ++k) {
    slots[k]->setVisible(false);
    labels[k]->setVisible(false);
    const int s = gPaletteFirst + k;
    if (s >= gOfferedTypeCount) continue;
    const int t = gOfferedTypes[s];
    if (t < 0 || t >= kDeviceTypeCount) continue;
    const QString file = cfgPREBMP + (large ? QStringLiteral("_type") : QStringLiteral("_stype")) +
                         QString::number(t) + QStringLiteral(".bmp");
    const QString path = FileNames::find(gResDir, file);
    const QImage brand = path.isEmpty() ? QImage() : QImage(path);
    QPixmap picture;
    if (!brand.isNull()) {
      picture = QPixmap::fromImage(PalettePicture(brand, large));
      picture.setMask(picture.createMaskFromColor(QColor(0, 255, 0), Qt::MaskInColor));
    } else {
      // Without a brand picture the palette shows the program's own one.
      picture = large ? ilCfgDevices.pixmap(t) : ilCfgDevicesSmall.pixmap(t);
    }
    slots[k]->button()->setIcon(QIcon(picture));
    const QString name = DeviceTypeShortName(t);
    labels[k]->setText(name);
    showPaletteCaption(slots[k]->button(), name, slots[k]->button()->width());
    slots[k]->button()->setToolTip(Translate(QStringLiteral("Add device")) + QStringLiteral(": ") +
                                   name);
    slots[k]->setVisible(true);
  }
}

void TfrmMain::FitDevicePalette() {
  ToolGroup* slots[] = {bgDesignNodes, bgDesignNodes2, bgDesignNodes3, bgDesignNodes4};
  QToolButton* probe = slots[0]->button();
  const int side = bgDesignNodes9->button()->width();
  // A button without a picture is measured as text alone: measure with one.
  const QIcon picture = probe->icon();
  if (picture.isNull()) {
    QPixmap blank(1, 1);
    blank.fill(Qt::transparent);
    probe->setIcon(QIcon(blank));
  }
  QSize need(side, side);
  for (int s = 0; s < gOfferedTypeCount; ++s) {
    const int t = gOfferedTypes[s];
    if (t < 0 || t >= kDeviceTypeCount) continue;
    showPaletteCaption(probe, DeviceTypeShortName(t), side);
    need = need.expandedTo(probe->sizeHint());
  }
  probe->setIcon(picture);
  const int grow = need.height() - probe->height();
  for (ToolGroup* g : slots) g->button()->setFixedSize(need);
  const int rows = gOfferedTypeCount < 3 ? 1 : 2;
  shaddDevice->setFixedHeight(shaddDevice->height() + rows * grow);
  pnldevices->setFixedHeight(pnldevices->height() + rows * grow);
}

int TfrmMain::DesignPageWidth() const {
  // Two palette buttons side by side; the rest of the page is of fixed size.
  return kDesignPageWidth + 2 * (bgDesignNodes->button()->width() - bgDesignNodes9->button()->width());
}

void TfrmMain::EnableDesignControls(bool enable) {
  pnlDesignClick(nullptr);
  for (ToolGroup* g : designToolGroups()) g->setEnabled(enable);
  for (QWidget* w : std::initializer_list<QWidget*>{btnCfgAutoLinks, btnCfgDelLinks,
                                                    btnCfgExportToSurvey, btnCfgScreenshot,
                                                    btnAbout, btnShortGuidePdf, btnDongleInfo,
                                                    btnhelp4})
    w->setEnabled(enable);
  // Save and undo offer only what there is: unsaved changes, a snapshot.
  btnSaveSite->setEnabled(enable && gProjectModified);
  // Saving under another name while a run has the links removed would keep
  // a configuration without its links.
  btnSaveAsSite->setEnabled(enable);
  btnDesignUndo->setEnabled(enable && gUndoOffered);
  btnStopPreComm->setEnabled(!enable);
  btnStopPreComm->setVisible(!enable);
  btnCfgDeviceDec->setEnabled(enable && PalettePreviousEnabled(gPaletteFirst));
  btnCfgDeviceInc->setEnabled(enable && PaletteNextEnabled(gPaletteFirst, gOfferedTypeCount));
  gBusy = !enable;
}
