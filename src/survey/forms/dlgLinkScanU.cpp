/*
 * Prepares the link-scan dialog for one pair of devices, starts the measurement and shows what
 * m_run holds. Init writes its arguments to the members and to the admin edits; the combo handlers
 * later change those edits, and the legend is drawn from them. The display methods keep no result
 * of their own, so m_run must be reset before showRunValues fills the panel. In automatic mode
 * Init also starts the survey and waits for its end, so the result is ready when it returns.
 */
#include "survey/forms/dlgLinkScanU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/AppGlobals.h"
#include "app/BuiltInPictures.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/CaptureRing.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapCanvas.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "survey/LinkSurveyGraph.h"
#include "app/forms/DialogProgress.h"
#include "survey/forms/ImageButtonGroup.h"
#include "app/frmHelperFormat.h"

namespace {

constexpr int kAutomaticWaitMs = 15000;
// Index of the third type entry, which Init appends only in VdS mode and only when the main
// window's type list has more than one entry.
constexpr int kRIndicatorEntry = 2;
constexpr int kLogHeightAdmin = 55;
constexpr int kLogHeight = 191;

QString pad3(int v) { return QString::fromLatin1(Pad3(v)); }

// Entry 0 gives kTypeMcp, 1 gives kTypePtir and 2 gives kTypeIndicator; an empty selection (-1)
// also ends as kTypePtir.
int typeOfEntry(int entry) {
  if (entry == kRIndicatorEntry) return kTypeIndicator;
  return entry == 0 ? kTypeMcp : kTypePtir;  // "Module" / "Sensor"
}

}  // namespace

TdlgLinkScan::TdlgLinkScan(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgLinkScan")) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The main window's images are used only when it holds at least 18; without a window, or with a
  // shorter list, the built-in icons are added instead.
  if (frmMain && frmMain->ilGrids.count() > 17) {
    m_icons = frmMain->ilGrids;
  } else {
    BuiltInPictures::addGridIcons(m_icons);
  }
  buildControls();
  m_progress = std::make_unique<DialogProgress>(lblProgress, pbOperation);
  m_run.start();
  // The capture flag belongs to the one listening feature that runs.
  StopCapture();
  FormCreate();
}

TdlgLinkScan::~TdlgLinkScan() {
  // Stops only a capture this dialog started, so closing an idle dialog leaves another feature's
  // listening alone.
  if (m_capturing) StopCapture();
}

// The signs of the addresses choose the mode, so address 0 cannot ask for one. The VdS tool passes
// -1 and 2: a close-only form for devices 1 and 2, not automatic.
void TdlgLinkScan::Init(int addr1, int addr2, int type1, int type2, int antenna, bool inverted,
                        int channel, int s1, int s2, int s3, const QString& title,
                        int commChannel, double power1, double power2, bool vdsMode) {
  setWindowTitle(title);
  m_autoCommissionAllowed = false;
  m_vds = vdsMode;
  if (m_vds && frmMain && frmMain->cboOtherDcVtype && frmMain->cboOtherDcVtype->count() > 1) {
    for (QComboBox* c : {cboType1, cboType2}) {
      c->addItem(gTypeShortName[kTypeIndicator]);
      c->setCurrentIndex(0);
    }
  }
  // Has to run before the next test, because it decides whether the design's devices replace the
  // arguments.
  if (m_vds) fillFromDesign();
  int a1 = addr1;
  int a2 = addr2;
  int t1 = type1;
  int t2 = type2;
  int comm = commChannel;
  if (m_autoCommissionAllowed) {
    // With two devices the pair is at indexes 0 and 1; with three it is at 1 and 2, and index 0 is
    // skipped.
    const int first = gDeviceCount == 2 ? 0 : 1;
    a1 = gDevAddress[first];
    t1 = gDevType[first];
    a2 = gDevAddress[first + 1];
    t2 = gDevType[first + 1];
    comm = 0;
  }
  m_type1 = t1;
  m_type2 = t2;
  m_power1 = power1;
  m_power2 = power2;
  cbolog->setToolTip(Translate(QStringLiteral("Log survey into file: ")) + SurveyLogPath(gUserDir));
  // m_vds is tested as well because a design address may have replaced the signed argument.
  // btnOkClick and reject later recognise this form by the hidden Cancel button.
  const bool closeOnly = a1 < 0 || m_vds;
  if (closeOnly) {
    btnCancel->setVisible(false);
    btnOk->setText(Translate(QStringLiteral("CLOSE")));
  }
  a1 = qAbs(a1);
  m_automatic = a2 < 0;
  a2 = qAbs(a2);
  m_addr1 = a1;
  m_addr2 = a2;
  m_channel = channel;
  m_commChannel = comm;
  m_sync[0] = s1;
  m_sync[1] = s2;
  m_sync[2] = s3;
  // Reset before showRunValues below, which would otherwise show the values of an earlier run.
  m_run.start();
  m_run.setResult(-1, 0);
  edtChComm->setText(QString::number(comm));
  showRunValues();
  edtTime->setText(QStringLiteral("0"));
  btnScanStop->setEnabled(false);
  btnScanStop->setVisible(false);
  pnlAdminInfo->setVisible(false);
  chkadmin->setVisible(cfgUSRLVL != 0);
  edtAdd1->setText(QString::number(a1));
  edtAdd2->setText(QString::number(a2));
  edtType1->setText(QString::number(SurveyKindOfType(t1)));
  edtType2->setText(QString::number(SurveyKindOfType(t2)));
  edtAnt1->setText(QString::number(antenna));
  edtSpd->setText(QStringLiteral("2"));
  edtSync->setText(QString::fromLatin1(SyncWordText(s1, s2, s3)));
  cboInverted->setChecked(inverted);
  edtCh->setText(QString::number(channel));
  // A channel without an entry leaves the selection as it is; passing it on would clear the combo.
  if (channel >= 0 && channel < cboch->count()) cboch->setCurrentIndex(channel);
  refreshLegend();
  if (m_vds) {
    cboAdd1->setCurrentIndex(qBound(0, a1, cboAdd1->count() - 1));
    cboAdd2->setCurrentIndex(qBound(0, a2, cboAdd2->count() - 1));
    // Falls back to entry 0 or 1 for an indicator when the third entry was not added.
    const auto entry = [this](int type) {
      if (type == kTypeIndicator && cboType1->count() > kRIndicatorEntry) return kRIndicatorEntry;
      return IsSensorType(type) ? 1 : 0;
    };
    cboType1->setCurrentIndex(entry(t1));
    cboType2->setCurrentIndex(entry(t2));
    // Called directly because Qt sends no change signal when the index stays the same. They also
    // narrow m_type1 and m_type2 to the three types the combos offer.
    cboType1Change();
    cboType2Change();
  }
  lblsync->setText(Translate(QStringLiteral("SYNC:")) + u' ' + edtSync->text() + u' ' +
                   Translate(QStringLiteral("Channel:")) + u' ' + edtCh->text());
  layoutForMode();
  if (!m_automatic) return;

  AutoFailed = false;
  tmrSilentTimeout->setInterval(kAutomaticWaitMs);
  // Started before the survey, since the wait loop below runs only while this timer is active.
  tmrSilentTimeout->start();
  btnScanStartClick();
  // A Stop of the caller (the abort flag) ends the measurement at once.
  while (tmrSilentTimeout->isActive() && !AutoFailed && !gUserAbort) Clock::waitMs(5);
  if (!AutoFailed && gUserAbort)
    failAutomatic(Translate(QStringLiteral("Operation interrupted by user")));
  // Running out of time is no failure in itself: the timer's handler only stops it, and the
  // quality held by then becomes the result.
  if (!AutoFailed) ResultText = QString::number(m_run.resultQuality());
  tmrSilentTimeout->stop();
  if (tmr->isActive() || tmrCapture->isActive()) StopSurvey();
}

// VdS mode with a locked configuration of two or three devices: the
// automatic operations are offered and the devices come from the design.
void TdlgLinkScan::fillFromDesign() {
  if (!frmMain || !frmMain->sgAreas || !frmMain->sgCfgs) return;
  if (!TfrmMain::GridRowHasData(frmMain->sgAreas) || !TfrmMain::GridRowHasData(frmMain->sgCfgs))
    return;
  // Init reads two consecutive devices from index 0 or 1, which fits just these counts. Each early
  // return leaves the flag false, so the caller's arguments stand.
  if (gDeviceCount != 2 && gDeviceCount != 3) return;
  if (frmMain->sgCfgs->cell(9, frmMain->sgCfgs->row()) == QLatin1String("0")) return;
  m_autoCommissionAllowed = true;
  cboch->addItem(frmMain->sgCfgs->cell(0, frmMain->sgCfgs->row()));
  cboch->setCurrentIndex(0);
}

void TdlgLinkScan::GetResult(int& rssi, int& quality) const {
  rssi = m_run.resultRssi();
  quality = m_run.resultQuality();
}

void TdlgLinkScan::AddLogLine(const QString& text) { memCfgCommLog->appendPlainText(text); }

// isVisible is false for a button whose dialog is not shown, as in automatic mode, so m_capturing
// has to cover that case.
bool TdlgLinkScan::running() const { return btnScanStop->isVisible() || m_capturing; }

void TdlgLinkScan::refreshLegend() {
  const int a1 = edtAdd1->text().toInt();
  const int a2 = edtAdd2->text().toInt();
  Label5->setText(u' ' + pad3(a1) + QStringLiteral(" <- ") + pad3(a2) + u' ');
  Label6->setText(u' ' + pad3(a2) + QStringLiteral(" <- ") + pad3(a1) + u' ');
}

void TdlgLinkScan::showRunValues() {
  edtRssiAtt->setText(m_run.attenuationText());
  edtRssi->setText(m_run.rssiText());
  ShowErrorRate(m_run.errorRateClass());
  // A quality of -1 (none) is shown as 0.
  ShowQuality(qMax(0, m_run.resultQuality()));
  ShowVdsStatus(-3);
}

void TdlgLinkScan::ShowQuality(int q) {
  bgquality->setItemIndex(q);
  if (!m_automatic || !m_qualityImage) return;
  if (q >= 0 && q <= 3) m_qualityImage->setPixmap(QPixmap::fromImage(BuiltInPictures::qualityPicture(q)));
  // Paints at once instead of waiting for the event loop, as Init is still busy in automatic mode.
  m_qualityImage->repaint();
}

void TdlgLinkScan::ShowErrorRate(int c) { bgerror->setItemIndex(c); }

// The panel shows the run's state; -3 only repaints it.
void TdlgLinkScan::ShowVdsStatus(int c) {
  if (c != -3) m_run.showVds(c);
  const VdsStatus& status = m_run.vds();
  QColor colour = palette().color(QPalette::Button);
  switch (status.look()) {
    case VdsStatus::Look::Black:
      colour = Qt::black;
      break;
    case VdsStatus::Look::Red:
      colour = Qt::red;
      break;
    case VdsStatus::Look::Lime:
      colour = QColor(0, 255, 0);
      break;
    case VdsStatus::Look::Face:
      break;
  }
  sh80p->setStyleSheet(QStringLiteral("background:%1; border:1px solid black; border-radius:14px;")
                           .arg(colour.name()));
  lbl80p->setText(status.text());
}

// SurveyStarted stays set even if the start fails; MeasureDeviceLinkQuality returns it when the
// dialog is cancelled.
void TdlgLinkScan::btnScanStartClick() {
  m_run.clearRestarts();
  SurveyStarted = true;
  StartSurvey();
}

void TdlgLinkScan::btnScanStopClick() { StopSurvey(); }

void TdlgLinkScan::btnOkClick() {
  // The close-only form is accepted without data. Otherwise both values are needed: RSSI 40 with
  // quality -1 gives the warning and keeps the dialog open.
  if (btnCancel->isHidden() ||
      (m_run.resultRssi() != -1 && m_run.resultQuality() != -1)) {
    acceptInput();
    return;
  }
  ShowWarning(QStringLiteral("No attenuation or quality data available!"));
}

void TdlgLinkScan::tmrTime() {
  // The edit itself is the counter: "0" from Init becomes "1" at the first tick.
  edtTime->setText(QString::number(edtTime->text().toInt() + 1));
}

// Stopping the timer is what ends the wait loop in Init.
void TdlgLinkScan::tmrSilentTimeoutTimer() { tmrSilentTimeout->stop(); }

void TdlgLinkScan::chkadminClick() {
  const bool admin = chkadmin->isChecked();
  pnlAdminInfo->setVisible(admin);
  memCfgCommLog->setFixedHeight(admin ? kLogHeightAdmin : kLogHeight);
}

void TdlgLinkScan::cboType1Change() {
  const int entry = cboType1->currentIndex();
  // Entry 0 gives code 1 and entry 1 gives code 0; entry 2 needs its own case, as 1 - 2 would give
  // -1.
  edtType1->setText(entry == kRIndicatorEntry ? QStringLiteral("1") : QString::number(1 - entry));
  m_type1 = typeOfEntry(entry);
}

void TdlgLinkScan::cboType2Change() {
  const int entry = cboType2->currentIndex();
  edtType2->setText(entry == kRIndicatorEntry ? QStringLiteral("1") : QString::number(1 - entry));
  m_type2 = typeOfEntry(entry);
}

void TdlgLinkScan::cboAdd1Change() {
  // The edit is set first because refreshLegend reads the addresses from it.
  edtAdd1->setText(cboAdd1->currentText());
  refreshLegend();
}

void TdlgLinkScan::cboAdd2Change() {
  edtAdd2->setText(cboAdd2->currentText());
  refreshLegend();
}

void TdlgLinkScan::pbPaint(QPainter& painter) {
  painter.fillRect(pb->rect(), Qt::white);
  MapIcons icons;
  icons.grids = &m_icons;
  MapCanvas canvas(painter, icons);
  LinkSurveyGraphView view;
  view.power1 = m_power1;
  view.power2 = m_power2;
  // Read at each paint, so changed thresholds show at the next repaint.
  view.thresholds[0] = cfgRSSITHRLS1;
  view.thresholds[1] = cfgRSSITHRLS2;
  view.thresholds[2] = cfgRSSITHRLS3;
  view.thresholds[3] = cfgRSSITHRLS4;
  PaintLinkSurveyGraph(canvas, pb->size(), m_run.graph(), view);
}

void TdlgLinkScan::closeEvent(QCloseEvent* event) {
  if (running() || !btnOk->isEnabled()) {
    event->ignore();
    return;
  }
  EditorDialog::closeEvent(event);
}

void TdlgLinkScan::reject() {
  // Escape reaches reject without a close event, so the guard of closeEvent is repeated here. In
  // the close-only form it does nothing, which leaves the CLOSE button.
  if (running() || !btnOk->isEnabled() || btnCancel->isHidden()) return;
  EditorDialog::reject();
}
