// The tools of the DESIGN page: selecting and deselecting a tool, the device
// palette and its pages, the Esc key, and enabling the design controls
// while a long operation runs.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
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

namespace {

constexpr int kPaletteIcon = 46;
constexpr int kPaletteIconTwoLines = 32;

// A palette button shows its type's short name whole: on one line under the
// picture when it fits, else broken at a blank or hyphen onto two lines under
// a smaller picture, and only cut when no break fits.
void showPaletteCaption(QToolButton* button, const QString& name) {
  const QFontMetrics fm(button->font());
  const int room = button->width() - 8;
  if (fm.horizontalAdvance(name) <= room) {
    button->setText(name);
    button->setIconSize(QSize(kPaletteIcon, kPaletteIcon));
    return;
  }
  int bestWidth = -1;
  QString best;
  for (int i = 1; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (c != u' ' && c != u'-') continue;
    const QString first = name.left(c == u'-' ? i + 1 : i).trimmed();
    const QString second = name.mid(i + 1).trimmed();
    if (first.isEmpty() || second.isEmpty()) continue;
    const int width = qMax(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
    if (width <= room && (bestWidth < 0 || width < bestWidth)) {
      bestWidth = width;
      best = first + u'\n' + second;
    }
  }
  if (best.isEmpty()) {
    button->setText(fm.elidedText(name, Qt::ElideRight, room));
    button->setIconSize(QSize(kPaletteIcon, kPaletteIcon));
    return;
  }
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
    const QString name = TfrmHelper::DeviceTypeShortName(t);
    labels[k]->setText(name);
    showPaletteCaption(slots[k]->button(), name);
    slots[k]->button()->setToolTip(Translate(QStringLiteral("Add device")) + QStringLiteral(": ") +
                                   name);
    slots[k]->setVisible(true);
  }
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
