// The hidden panel of record-action buttons. They are never shown: the
// context menu is built from them (caption = hint, picture = glyph, action =
// the handler bound with bindAction), and a few hidden buttons only hold
// glyphs that other controls borrow.
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"

namespace {

// Fills a hidden panel with buttons that serve as stores of a glyph, an object name and, for the
// record actions, a hint. Two tables drive two loops: each row holds the address of a form member,
// and the loop makes the button and writes it through that address. plugGlyph paints the two plug
// pictures of the second table. The function ends by lending one of those glyphs to btnDongleInfo,
// which must therefore exist before the call. PreparePictures reads the arrow glyphs held here, so
// it has to run afterwards.
QIcon plugGlyph(bool connected) {
  QImage image(24, 24, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared first; without this the area around the
  // plug could show noise instead of being transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline is derived from the body colour: darker(130) divides the brightness by 1.3, so the
  // grey of 150 gets an edge of about 115.
  const QColor body = connected ? QColor(0, 150, 0) : QColor(150, 150, 150);
  p.setPen(QPen(body.darker(130), 1));
  p.setBrush(body);
  // The body covers 13 pixels from x 3, so the two prongs start at x 16, where it ends. Both
  // prongs lie within the body's height, which runs from y 7 to 16.
  p.drawRoundedRect(QRect(3, 7, 13, 10), 2, 2);
  p.drawRect(16, 9, 5, 2);
  p.drawRect(16, 13, 5, 2);
  // The red stroke is painted last so that it lies over the plug; drawn earlier, the body would
  // cover its middle.
  if (!connected) {
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(2, 21, 22, 3);
  }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// Each button is a child of Panel3, and Panel3 of the form, so Qt deletes them with the form; the
// members are plain pointers and nothing has to free them.
void TfrmMain::buildHiddenActions() {
  QV_MAKE(Panel3, QWidget, this);
  // Qt shows a child only while its parent is visible, so hiding the panel keeps the buttons out
  // of sight without a call for each one.
  Panel3->setVisible(false);
  // QIcon shares its data between copies, so a glyph used by several rows is made once here and
  // copied into them cheaply.
  const QIcon edit = DeferredStandardIcon(QStyle::SP_FileDialogDetailedView);
  const QIcon del = DeferredStandardIcon(QStyle::SP_TrashIcon);
  const QIcon picture = toolGlyph(15);
  const QIcon report = DeferredStandardIcon(QStyle::SP_FileDialogContentsView);
  const QIcon tool = DeferredStandardIcon(QStyle::SP_ComputerIcon);
  const QIcon device = DeferredStandardIcon(QStyle::SP_DriveNetIcon);
  const QIcon log = DeferredStandardIcon(QStyle::SP_DialogSaveButton);
  // The row keeps a pointer to the member, not the member's value, because the button does not
  // exist yet when the table is written. The name and the hint point to string literals, which
  // live as long as the program.
  struct Action {
    QPushButton** member;
    const char* name;
    const char* hint;
    QIcon icon;
  };
  // A new action needs a member of type QPushButton* and one row here. The order of the rows is
  // the order in which the buttons become children of Panel3.
  const Action actions[] = {
      {&btnEditSite, "btnEditSite", "Edit notes", edit},
      {&btnEditArea, "btnEditArea", "Edit area", edit},
      {&btnAddImageArea, "btnAddImageArea", "Choose image for the area", picture},
      {&btnDelImageArea, "btnDelImageArea", "Delete image area", del},
      {&btnCadConverter, "btnCadConverter", "Open CAD converter", tool},
      {&btnDelArea, "btnDelArea", "Delete area", del},
      {&btnCfgEdit, "btnCfgEdit", "Edit configuration", edit},
      {&btnCfgImages, "btnCfgImages", "Open configuration images manager", picture},
      {&btnCfgReport, "btnCfgReport", "Open configuration report", report},
      {&btnCfgStore, "btnCfgStore", "Lock configuration", DeferredStandardIcon(QStyle::SP_DialogApplyButton)},
      {&btnCfgBack, "btnCfgBack", "Copy configuration", DeferredStandardIcon(QStyle::SP_FileLinkIcon)},
      {&btnCfgDel, "btnCfgDel", "Delete configuration", del},
      {&btnEditDiag, "btnEditDiag", "Edit diagnostic", edit},
      {&btnDelDiag, "btnDelDiag", "Delete diagnostic", del},
      {&btnDiagReport, "btnDiagReport", "Open diagnostic report", report},
      {&btnDelDiagAll, "btnDelDiagAll", "Delete all diagnostics", del},
      {&btnEnergyScanEdit, "btnEnergyScanEdit", "Edit energy scan", edit},
      {&btnEnergyScanDel, "btnEnergyScanDel", "Delete energy scan", del},
      {&btnLocLinkQedit, "btnLocLinkQedit", "Edit link survey", edit},
      {&btnLocLinkQdel, "btnLocLinkQdel", "Delete link survey", del},
      {&btnLocLinkQcopy, "btnLocLinkQcopy", "Copy link survey", DeferredStandardIcon(QStyle::SP_FileLinkIcon)},
      {&btnLocLinkQdelAll, "btnLocLinkQdelAll", "Delete all link surveys", del},
      {&btnCfgAutoLinks, "btnCfgAutoLinks", "Open mesh generator tool", toolGlyph(2)},
      {&btnCfgDelLinks, "btnCfgDelLinks", "Clear all configuration links", toolGlyph(7)},
      {&btnCfgDelLinksNoRem, "btnCfgDelLinksNoRem",
       "Clear all configuration links (keep remote indicators)", toolGlyph(7)},
      {&btnCfgExportToSurvey, "btnCfgExportToSurvey", "Open survey links generator tool", toolGlyph(3)},
      {&btnCfgMapOptions, "btnCfgMapOptions", "Edit map", picture},
      {&btnCfgScreenshot, "btnCfgScreenshot", "Add current screen to configuration images", picture},
      {&btnCfgScreenshotDiag, "btnCfgScreenshotDiag", "Add current screen to diagnostic", picture},
      {&btnOtherDcSetAsUnc, "btnOtherDcSetAsUnc", "Un-commission device", device},
      {&btnOtherDcPing, "btnOtherDcPing", "Ping device", device},
      {&btnUncTool, "btnUncTool", "Un-commissioning tool", tool},
      {&btnOtherDcRestartDev, "btnOtherDcRestartDev", "Restart device", DeferredStandardIcon(QStyle::SP_BrowserReload)},
      {&btnOtherDcClone, "btnOtherDcClone", "Clone mesh device", DeferredStandardIcon(QStyle::SP_FileLinkIcon)},
      {&btnOtherDcModuleMng, "btnOtherDcModuleMng", "Configure module", device},
      {&btnOtherDcSounderMng, "btnOtherDcSounderMng", "Configure sounder", device},
      {&btnOtherDcSounderStrobeMng, "btnOtherDcSounderStrobeMng", "Configure sounder strobe", device},
      {&btnOtherDcRestoreWiz, "btnOtherDcRestoreWiz", "Open retrieve project from gateway wizard", tool},
      {&btnOtherDcLogWiz, "btnOtherDcLogWiz", "Open retrieve log from gateway wizard", tool},
      {&btnOtherDcLinkSurvey, "btnOtherDcLinkSurvey", "Open survey tool", tool},
      {&btnOtherDcLinkSurveyWiz, "btnOtherDcLinkSurveyWiz", "Open survey wizard", tool},
      {&btnOtherDcExe, "btnOtherDcExe", "Dongle command", DeferredStandardIcon(QStyle::SP_CommandLink)},
      {&btnSaveOtherLog, "btnSaveOtherLog", "Save log", log},
      {&btnOtherDcGetInfo, "btnOtherDcGetInfo", "Get device information", device},
      {&btnOtherSniffer, "btnOtherSniffer", "Open sensing tool", tool},
      {&btnOtherSnifferCfg, "btnOtherSnifferCfg", "Open sensing tool (cfg channels)", tool},
      {&btnOtherDcInfoSegment2, "btnOtherDcInfoSegment2", "Info segment", edit},
      {&btnOtherDcSendDot2, "btnOtherDcSendDot2", "\" . \"", DeferredStandardIcon(QStyle::SP_ArrowRight)},
      {&btnOtherDcChamber, "btnOtherDcChamber", "btnOtherDcChamber", device},
  };
  // For the first row this makes a button named "btnEditSite" with the hint "Edit notes" and
  // stores it in btnEditSite. Until its row has been handled, a member must not be used.
  for (const Action& a : actions) {
    auto* button = new QPushButton(Panel3);
    button->setObjectName(QLatin1String(a.name));
    // QLatin1String takes each byte as one character, so a hint with characters outside Latin-1
    // would come out garbled.
    button->setToolTip(QLatin1String(a.hint));
    button->setIcon(a.icon);
    *a.member = button;
  }
  // A second row type is needed because these members are QToolButton pointers, whose address
  // cannot be stored as a QPushButton**.
  struct Holder {
    QToolButton** member;
    const char* name;
    QIcon icon;
  };
  const Holder holders[] = {
      {&btnup1, "btnup1", DeferredStandardIcon(QStyle::SP_ArrowUp)},
      {&btndown1, "btndown1", DeferredStandardIcon(QStyle::SP_ArrowDown)},
      {&btntmpconn, "btntmpconn", plugGlyph(true)},
      {&btntmpdisc, "btntmpdisc", plugGlyph(false)},
      {&btnTmp1, "btnTmp1", DeferredStandardIcon(QStyle::SP_ArrowRight)},
      {&btnTmp2, "btnTmp2", DeferredStandardIcon(QStyle::SP_ArrowLeft)},
  };
  // The holders get no tooltip: their rows carry only a name and a glyph.
  for (const Holder& h : holders) {
    auto* button = new QToolButton(Panel3);
    button->setObjectName(QLatin1String(h.name));
    button->setIcon(h.icon);
    *h.member = button;
  }
  // The dongle button starts with the disconnected plug. This must follow the loop above, which is
  // what sets btntmpdisc.
  btnDongleInfo->setIcon(btntmpdisc->icon());
}
